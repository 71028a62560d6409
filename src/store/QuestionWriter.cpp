#include "QuestionWriter.h"

#include "Counters.h"
#include "DataModule.h"
#include "PlanSettingsStore.h"
#include "QuestionStore.h"
#include "SearchIndex.h"
#include "Text.h"

#include <algorithm>

namespace tessaro::store {

namespace {

std::vector<std::string> distinct(std::vector<std::string> values) {
    std::vector<std::string> out;
    for (auto& value : values)
        if (!value.empty() && std::find(out.begin(), out.end(), value) == out.end())
            out.push_back(std::move(value));
    return out;
}

} // namespace

std::vector<TypeEntry> QuestionWriter::typeList(int paperKind) {
    std::vector<TypeEntry> types;
    for (const auto& row : PlanSettingsStore(m_module).typesByCode(paperKind))
        types.push_back({row.code, trimBlanks(row.name)});
    return types;
}

int QuestionWriter::maxLearnerNumber() {
    return QuestionStore(m_module).maxLearnerNumber();
}

bool QuestionWriter::questionExists(const std::string& id) {
    return QuestionStore(m_module).exists(id);
}

void QuestionWriter::insertQuestion(const NewQuestion& question) {
    const auto points = distinct(question.points);
    Transaction tx(m_module.db());
    QuestionStore(m_module).insertQuestion(question);
    SearchIndex(m_module.db()).questionChanged(question.id);
    Counters(m_module.db()).addQuestion(question.chapter, points);
    tx.commit();
}

std::optional<EditableQuestion> QuestionWriter::loadQuestion(const std::string& id) {
    return QuestionStore(m_module).editable(id);
}

void QuestionWriter::saveEdit(const EditableQuestion& question) {
    Transaction tx(m_module.db());
    QuestionStore questions(m_module);
    auto touched = questions.pointsOf(question.id);
    questions.saveCorrection(question);
    SearchIndex index(m_module.db());
    index.questionChanged(question.id);
    if (question.grouped() && question.stem)
        index.stemChanged(question.groupId());
    touched.insert(touched.end(), question.points.begin(), question.points.end());
    touched = distinct(std::move(touched));
    recount(touched, Counters::entriesOfPoints(touched));
    tx.commit();
}

void QuestionWriter::RecountPoint(const std::string& ftid) {
    recount({ftid}, {});
}

void QuestionWriter::recountEntry(const std::string& entryId) {
    recount({}, {entryId});
}

void QuestionWriter::recount(const std::vector<std::string>& points,
                             const std::vector<std::string>& entries) {
    Counters(m_module.db()).recountPoints(points, entries);
}

} // namespace tessaro::store
