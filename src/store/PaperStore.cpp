#include "PaperStore.h"

#include "JetSql.h"
#include "Schema.h"
#include "Text.h"

#include <stdexcept>

namespace tessaro::store {

namespace {

/// Paper table names go into SQL text, so only names of the one paper form pass.
std::string paperTable(std::string_view table) {
    if (!schema::isPaperTableName(table))
        throw std::invalid_argument("not a paper table name: " + std::string(table));
    return std::string(table);
}

std::string placeholders(std::size_t count) {
    std::string list = "(";
    for (std::size_t i = 0; i < count; ++i)
        list += i ? ",?" : "?";
    return list + ")";
}

PaperRecord readRecord(const Statement& st) {
    PaperRecord record;
    record.table = st.text(0);
    record.title = st.text(1);
    record.number = static_cast<int>(st.integer(2));
    record.day = st.text(3);
    if (!st.isNull(4))
        record.score = st.real(4);
    record.timeUsed = st.optionalText(5);
    return record;
}

constexpr const char* kRecordColumns = "A1, A3, A3_1, D1, A6, D2";

/// The bank columns a paper carries, and where each comes from.
constexpr const char* kPaperInsertColumns =
    "(a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,E3,E4,JX,CSBS,F1)";
constexpr const char* kPaperSelectColumns =
    " Select a.a1 as a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,e4,"
    "b.jx as jx,a.csbs as csbs,a.f1 as f1 ";

/// A paper row read in the order of the question rows of practice, explanation flag last.
constexpr const char* kPaperRowColumns =
    "a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,e4,f1,0 as xx,csbs,"
    "0 as ecount,jx is not null";

} // namespace

PaperNumbering PaperStore::nextPaper() {
    Statement st = m_db.prepare("select A1, A3_1 from tab_cj order by A3_1 desc limit 1");
    PaperNumbering next;
    if (!st.step())
        return next;
    next.number = static_cast<int>(st.integer(1)) + 1;
    // The table number is what follows "tab_exam" in the newest record's name.
    const std::string name = trimBlanks(st.text(0));
    int tableNumber = 0;
    try {
        tableNumber = name.size() > 8 ? std::stoi(name.substr(8)) : 0;
    } catch (const std::exception&) {
        tableNumber = next.number - 1;
    }
    next.table = "tab_exam" + std::to_string(tableNumber + 1);
    return next;
}

void PaperStore::addRecord(const PaperRecord& record) {
    m_db.prepare("insert into tab_cj (A1, A3, A3_1, D1) values (?, ?, ?, ?)")
        .bind(1, record.table)
        .bind(2, record.title)
        .bind(3, record.number)
        .bind(4, record.day)
        .run();
}

std::vector<PaperRecord> PaperStore::records() {
    std::vector<PaperRecord> out;
    Statement st =
        m_db.prepare(std::string("select ") + kRecordColumns + " from tab_cj order by A3_1 desc");
    while (st.step())
        out.push_back(readRecord(st));
    return out;
}

std::optional<PaperRecord> PaperStore::record(std::string_view table) {
    Statement st =
        m_db.prepare(std::string("select ") + kRecordColumns + " from tab_cj where A1 = ?");
    st.bind(1, table);
    if (!st.step())
        return std::nullopt;
    return readRecord(st);
}

bool PaperStore::recordScore(std::string_view table, double score, std::string_view timeUsed) {
    m_db.prepare("update tab_cj set A6 = ?, D2 = ? where A1 = ?")
        .bind(1, score)
        .bind(2, timeUsed)
        .bind(3, table)
        .run();
    return m_db.changes() > 0;
}

void PaperStore::deleteRecord(std::string_view table) {
    m_db.prepare("delete from tab_cj where A1 = ?").bind(1, table).run();
}

int PaperStore::countScoringAtLeast(int marks) {
    Statement st = m_db.prepare("select count(*) from tab_cj where A6 >= ?");
    st.bind(1, marks);
    return st.step() ? static_cast<int>(st.integer(0)) : 0;
}

std::optional<double> PaperStore::averageScore() {
    Statement st = m_db.prepare("select avg(A6) as avg_fs from tab_cj");
    if (!st.step() || st.isNull(0))
        return std::nullopt;
    return st.real(0);
}

void PaperStore::createPaperTable(std::string_view table) {
    const std::string name = paperTable(table);
    if (m_db.hasTable(name))
        m_db.exec("drop table \"" + name + "\"");
    schema::createPaperTable(m_db, name);
}

bool PaperStore::hasPaperTable(std::string_view table) {
    return schema::isPaperTableName(table) && m_db.hasTable(table);
}

void PaperStore::insertQuestions(std::string_view table, const std::vector<std::string>& ids) {
    if (ids.empty())
        return;
    Statement st = m_db.prepare(
        "insert into " + paperTable(table) + kPaperInsertColumns + kPaperSelectColumns +
        " from tab_answ a,tab_exer b where a.a1=b.a1 and a.a1 in " + placeholders(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i)
        st.bind(static_cast<int>(i) + 1, ids[i]);
    st.run();
}

void PaperStore::clearAnswers(std::string_view table) {
    m_db.exec(jet::translate("Update " + paperTable(table) + " set E2_1= ''"));
}

Statement PaperStore::paperRows(std::string_view table) {
    return m_db.prepare(std::string("select ") + kPaperRowColumns + " from " + paperTable(table) +
                        " order by A13,A1");
}

void PaperStore::saveAnswer(std::string_view table, std::string_view id, std::string_view answer,
                            std::string_view day) {
    m_db.prepare("update " + paperTable(table) + " set E2_1 = ?1, E2 = ?1, E1 = ?2 where A1 = ?3")
        .bind(1, answer)
        .bind(2, day)
        .bind(3, id)
        .run();
}

void PaperStore::clearAnswer(std::string_view table, std::string_view id) {
    m_db.prepare("update " + paperTable(table) + " set E2_1 = '' where A1 = ?").bind(1, id).run();
}

void PaperStore::setVoided(std::string_view table, std::string_view id, bool voided) {
    const std::string sql =
        voided ? " set F1 = 1, E2 = 'zero' where A1 = ?" : " set F1 = 0, E2 = '' where A1 = ?";
    m_db.prepare("update " + paperTable(table) + sql).bind(1, id).run();
}

void PaperStore::saveNote(std::string_view table, std::string_view id, std::string_view note) {
    m_db.prepare("update " + paperTable(table) + " set A14 = ? where A1 = ?")
        .bind(1, note)
        .bind(2, id)
        .run();
}

std::optional<Blob> PaperStore::explanation(std::string_view table, std::string_view id) {
    Statement st = m_db.prepare("select jx from " + paperTable(table) + " where A1 = ?");
    st.bind(1, id);
    if (!st.step() || st.isNull(0))
        return std::nullopt;
    return st.blob(0);
}

int PaperStore::unansweredCount(std::string_view table) {
    Statement st = m_db.prepare("select count(*) from " + paperTable(table) +
                                " where E2_1 = '' or E2_1 is null");
    return st.step() ? static_cast<int>(st.integer(0)) : 0;
}

double PaperStore::score(std::string_view table, int paperKind) {
    const std::string t = paperTable(table);
    const std::string tx = schema::typeTableName(paperKind);
    // Both answer columns compare without regard to letter case, so "a" matches "A".
    Statement st =
        m_db.prepare("select sum(" + tx + ".B3) as ZFS from " + t + "," + tx + " where " + t +
                     ".A13 = " + tx + ".A1 and " + t + ".A2 = " + t + ".E2_1");
    return st.step() && !st.isNull(0) ? st.real(0) : 0.0;
}

std::vector<PaperTypeRow> PaperStore::paperTypes(int paperKind) {
    std::vector<PaperTypeRow> out;
    Statement st = m_db.prepare("select A1, B1, B2, B3 from " + schema::typeTableName(paperKind) +
                                " order by rowid");
    while (st.step())
        out.push_back({static_cast<int>(st.integer(0)), trimBlanks(st.text(1)),
                       static_cast<int>(st.integer(2)), static_cast<int>(st.integer(3))});
    return out;
}

std::vector<PoolQuestion> PaperStore::pool(const std::vector<std::string>& chapterPrefixes) {
    std::vector<PoolQuestion> out;
    if (chapterPrefixes.empty())
        return out;
    // A prefix LIKE on the case-blind chapter column can use its index.
    std::string condition;
    for (std::size_t i = 0; i < chapterPrefixes.size(); ++i)
        condition += i ? " or A10 like ?" : "A10 like ?";
    Statement st = m_db.prepare("select A1, A13, A10 from tab_answ where (" + condition +
                                ") and (F1 <> 1) order by E3, A1");
    for (std::size_t i = 0; i < chapterPrefixes.size(); ++i)
        st.bind(static_cast<int>(i) + 1, jet::likePattern(chapterPrefixes[i] + "*"));
    while (st.step())
        out.push_back({st.text(0), static_cast<int>(st.integer(1)), st.text(2)});
    return out;
}

PaperStore::Content PaperStore::content(std::string_view id, bool grouped) {
    Content content;
    Statement st = m_db.prepare("select A15, jx from tab_exer where A1 = ?");
    st.bind(1, id);
    if (!st.step())
        return content;
    content.found = true;
    content.text = st.blob(0);
    if (!st.isNull(1))
        content.jx = st.blob(1);
    if (grouped) {
        Statement heading = m_db.prepare("select A15 from tab_title where A1 = ?");
        heading.bind(1, id.substr(0, 16));
        if (heading.step())
            content.heading = heading.blob(0);
    }
    return content;
}

ExamLimits PaperStore::limits() {
    Statement st = m_db.prepare("select LeastMark, ExamTime from tab_plan order by rowid limit 1");
    ExamLimits limits;
    if (st.step()) {
        limits.leastMark = static_cast<int>(st.integer(0));
        limits.examTime = static_cast<int>(st.integer(1));
    }
    return limits;
}

void PaperStore::saveLimits(const ExamLimits& limits) {
    m_db.prepare("update tab_plan set LeastMark = ?, ExamTime = ? "
                 "where rowid = (select min(rowid) from tab_plan)")
        .bind(1, limits.leastMark)
        .bind(2, limits.examTime)
        .run();
    if (m_db.changes() == 0)
        throw DbError("tab_plan holds no row");
}

} // namespace tessaro::store
