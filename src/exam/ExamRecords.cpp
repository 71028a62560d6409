#include "ExamRecords.h"

#include "PaperComposition.h"
#include "store/DataModule.h"
#include "store/PlanSettingsStore.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace tessaro::exam {

ExamRecords::ExamRecords(store::DataModule& module, int paperKind)
    : m_module(module), m_store(module), m_kind(paperKind) {}

void ExamRecords::refresh() {
    m_figures = RecordFigures{};
    m_tip = "[提示]：成绩少于 " +
            std::to_string(store::PlanSettingsStore(m_module).passMark(m_kind)) +
            " 分的试卷，不被保留。";
    m_rows = m_store.records();
    if (m_rows.empty())
        return;
    recogniseKinds();
    m_figures.taken = static_cast<int>(m_rows.size());
    std::map<int, int> passScores;
    for (const store::PaperRecord& record : m_rows) {
        const int kind = kindOf(record);
        if (!passScores.count(kind))
            passScores[kind] = passScore(m_module.TotalMarks(kind));
        if (record.score && *record.score >= passScores[kind])
            ++m_figures.passed;
    }
    if (const auto average = m_store.averageScore())
        m_figures.average = roundHalfEven(*average);
}

void ExamRecords::recogniseKinds() {
    for (store::PaperRecord& record : m_rows) {
        if (record.kind || !m_store.hasPaperTable(record.table))
            continue;
        record.kind = PaperComposition::kindOfContents(m_store.typesAndChapters(record.table));
        if (record.kind)
            m_store.setKind(record.table, *record.kind);
    }
}

std::string ExamRecords::kindText(int index) const {
    const auto& kind = m_rows.at(index).kind;
    return kind ? paperKindTitle(m_module, *kind) : std::string();
}

std::string ExamRecords::scoreText(int index) const {
    const auto& score = m_rows.at(index).score;
    if (!score)
        return {};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", *score);
    return buffer;
}

std::string ExamRecords::timeText(int index) const {
    return m_rows.at(index).timeUsed.value_or("");
}

void ExamRecords::remove(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const std::string table = m_rows[index].table;
    m_module.DropPaperTable(table);
    // The record goes even when its table was already missing.
    m_store.deleteRecord(table);
    m_rows.erase(m_rows.begin() + index);
}

int ExamRecords::roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace tessaro::exam
