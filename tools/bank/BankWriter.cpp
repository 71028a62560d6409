#include "BankWriter.h"

#include <map>
#include <set>

namespace tessaro::bank {

namespace {

using store::Blob;
using store::Statement;

void bindOptional(Statement& st, int index, const std::optional<Blob>& blob) {
    if (blob)
        st.bind(index, *blob);
    else
        st.bindNull(index);
}

} // namespace

BankWriter::BankWriter(store::Database& db)
    : m_db(db),
      m_answer(db, "insert into tab_answ (A1, A2, A2_1, K3, K4, K5, K6, K7, K8, K9, K10, K11, "
                   "K12, A10, A13, A14, E1, E2, E2_1, E3, E4, F1, xx, csbs, ecount) values (?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', null, '', '', 0, 0, 0, ?, '', 0)"),
      m_content(db, "insert into tab_exer (A1, A15, jx) values (?, ?, ?)") {}

void BankWriter::question(const AnswerRow& row, const ContentRow& content) {
    m_answer.bind(1, row.id).bind(2, row.answer).bind(3, row.optionCount);
    for (int k = 0; k < 10; ++k)
        m_answer.bind(4 + k, k < static_cast<int>(row.points.size()) ? row.points[k] : "");
    m_answer.bind(14, row.chapter).bind(15, row.type).bind(16, row.order).run();
    m_content.bind(1, content.id).bind(2, content.text);
    bindOptional(m_content, 3, content.explanation);
    m_content.run();

    for (size_t length : {1, 2, 4, 6})
        if (row.chapter.size() >= length)
            ++m_chapterCounts[row.chapter.substr(0, length)];
    std::set<std::string> entries;
    for (const auto& point : row.points) {
        ++m_pointCounts[point];
        for (size_t length : {2, 4, 6})
            entries.insert(point.substr(0, length));
    }
    for (const auto& entry : entries)
        ++m_entryCounts[entry];
}

void BankWriter::stem(const std::string& groupId, const store::Blob& stem) {
    if (!m_stem)
        m_stem.emplace(m_db, "insert into tab_title (A1, A15) values (?, ?)");
    m_stem->bind(1, groupId).bind(2, stem).run();
}

void BankWriter::syllabus(const BankRows& rows, bool withReservedRow) {
    Statement st = m_db.prepare("insert into tab_kmmc (C1, C1_1, C2, C3, C4, D1, D2, C6, C7, "
                                "jx, bh) values (?, ?, ?, ?, 0, 0, 0, '0', ?, ?, ?)");
    if (withReservedRow)
        st.bind(1, "xx")
            .bind(2, "")
            .bind(3, "xx")
            .bind(4, 0)
            .bind(5, "1")
            .bindNull(6)
            .bind(7, 0)
            .run();
    for (const auto& row : rows.chapters) {
        st.bind(1, row.code)
            .bind(2, row.label)
            .bind(3, row.name)
            .bind(4, m_chapterCounts[row.code]);
        st.bind(5, row.charted ? "0" : "1");
        bindOptional(st, 6, row.guidance);
        st.bind(7, row.order).run();
    }
}

void BankWriter::catalogue(const BankRows& rows) {
    Statement rule = m_db.prepare("insert into tab_rule (ftid, id, sn, n, q, q1, q2, q4) "
                                  "values (?, ?, ?, ?, ?, 0, 0, 0)");
    for (const auto& row : rows.points) {
        rule.bind(1, row.id).bind(2, row.section).bind(3, row.label);
        bindOptional(rule, 4, row.text);
        rule.bind(5, m_pointCounts[row.id]).run();
    }
    Statement entry = m_db.prepare("insert into tab_fgmc (id, n, bh, q, q1, q2, q4) values "
                                   "(?, ?, ?, ?, 0, 0, 0)");
    for (const auto& row : rows.entries)
        entry.bind(1, row.id)
            .bind(2, row.name)
            .bind(3, row.order)
            .bind(4, m_entryCounts[row.id])
            .run();
}

void BankWriter::identity(const BankSource& source) {
    m_db.prepare("insert into tab_sj (sjbs, cpbs) values (?, ?)")
        .bind(1, source.release)
        .bind(2, source.productId)
        .run();
}

void BankWriter::settings(const BankSource& source) {
    const Plan& plan = *source.plan;
    m_db.prepare("insert into tab_plan (PlanMark, PlanAmount, PlanTime, ExamDate, LeastMark, "
                 "ExamTime) values (?, ?, ?, ?, ?, ?)")
        .bind(1, plan.planMark)
        .bind(2, plan.planAmount)
        .bind(3, plan.planTime)
        .bind(4, plan.examDate)
        .bind(5, plan.leastMark)
        .bind(6, plan.examTime)
        .run();
    std::map<std::string, std::string> values = source.settings;
    values["ProductName"] = source.productName;
    for (const auto& paper : source.papers) {
        values["PaperTitle" + std::to_string(paper.kind)] = paper.title;
        Statement st = m_db.prepare("insert into tab_tx" + std::to_string(paper.kind) +
                                    " (A1, B1, B2, B3, time) values (?, ?, ?, ?, ?)");
        for (const auto& type : paper.types)
            st.bind(1, type.code)
                .bind(2, type.name)
                .bind(3, type.count)
                .bind(4, type.marks)
                .bind(5, type.minutes)
                .run();
    }
    Statement st = m_db.prepare("insert into tab_setting (name, value) values (?, ?)");
    for (const auto& [name, value] : values)
        st.bind(1, name).bind(2, value).run();
}

} // namespace tessaro::bank
