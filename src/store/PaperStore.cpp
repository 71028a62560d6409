#include "PaperStore.h"

#include "DataModule.h"
#include "JetSql.h"
#include "PlanSettingsStore.h"
#include "QuestionStore.h"
#include "Schema.h"
#include "Text.h"

#include <map>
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
    if (!st.isNull(6))
        record.kind = static_cast<int>(st.integer(6));
    return record;
}

constexpr const char* kRecordColumns = "A1, A3, A3_1, D1, A6, D2, PaperKind";

std::optional<Blob> optionalBlob(const Statement& st, int column) {
    if (st.isNull(column))
        return std::nullopt;
    Blob blob = st.blob(column);
    if (blob.empty())
        return std::nullopt;
    return blob;
}

/// K3 of the export columns; K3..K12 follow it.
constexpr int kFirstPointColumn = 4;

/// A paper row read in the order of the question rows of practice, explanation flag last.
constexpr const char* kPaperRowColumns =
    "a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,e4,f1,0 as xx,csbs,"
    "0 as ecount,jx is not null";

} // namespace

PaperNumbering PaperStore::nextPaper() {
    Statement st = db().prepare("select A1, A3_1 from tab_cj order by A3_1 desc limit 1");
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
    Statement st =
        db().prepare("insert into tab_cj (A1, A3, A3_1, D1, PaperKind) values (?, ?, ?, ?, ?)");
    st.bind(1, record.table).bind(2, record.title).bind(3, record.number).bind(4, record.day);
    if (record.kind)
        st.bind(5, *record.kind);
    st.run();
}

std::vector<PaperRecord> PaperStore::records() {
    std::vector<PaperRecord> out;
    Statement st =
        db().prepare(std::string("select ") + kRecordColumns + " from tab_cj order by A3_1 desc");
    while (st.step())
        out.push_back(readRecord(st));
    return out;
}

std::string PaperStore::title(std::string_view table) {
    Statement& st = m_module.cached("select A3 from tab_cj where A1 = ?");
    st.bind(1, table);
    std::string found = st.step() ? st.text(0) : std::string();
    st.reset();
    return found;
}

bool PaperStore::recordScore(std::string_view table, double score, std::string_view timeUsed) {
    db().prepare("update tab_cj set A6 = ?, D2 = ? where A1 = ?")
        .bind(1, score)
        .bind(2, timeUsed)
        .bind(3, table)
        .run();
    return db().changes() > 0;
}

void PaperStore::deleteRecord(std::string_view table) {
    db().prepare("delete from tab_cj where A1 = ?").bind(1, table).run();
}

void PaperStore::setKind(std::string_view table, int kind) {
    db().prepare("update tab_cj set PaperKind = ? where A1 = ?").bind(1, kind).bind(2, table).run();
}

std::optional<double> PaperStore::averageScore() {
    Statement st = db().prepare("select avg(A6) as avg_fs from tab_cj");
    if (!st.step() || st.isNull(0))
        return std::nullopt;
    return st.real(0);
}

void PaperStore::createPaperTable(std::string_view table) {
    const std::string name = paperTable(table);
    if (db().hasTable(name))
        db().exec("drop table \"" + name + "\"");
    schema::createPaperTable(db(), name);
}

bool PaperStore::hasPaperTable(std::string_view table) {
    return schema::isPaperTableName(table) && db().hasTable(table);
}

void PaperStore::insertQuestions(std::string_view table, const std::vector<std::string>& ids) {
    if (ids.empty())
        return;
    const std::string name = paperTable(table);
    Statement st = db().prepare("insert into " + name + " (" + kPaperCopyColumns + ") values " +
                                placeholders(kPaperCopyColumnCount));
    for (const PaperCopy& row : QuestionStore(m_module).paperCopies(ids)) {
        for (int column = 0; column < kPaperCopyColumnCount; ++column)
            st.bindValue(column + 1, row[static_cast<std::size_t>(column)]);
        st.run();
    }
}

void PaperStore::clearAnswers(std::string_view table) {
    db().exec(jet::translate("Update " + paperTable(table) + " set E2_1= ''"));
}

Statement PaperStore::paperRows(std::string_view table) {
    return db().prepare(std::string("select ") + kPaperRowColumns + " from " + paperTable(table) +
                        " order by A13,A1");
}

void PaperStore::saveAnswer(std::string_view table, std::string_view id, std::string_view answer,
                            std::string_view day) {
    db().prepare("update " + paperTable(table) + " set E2_1 = ?1, E2 = ?1, E1 = ?2 where A1 = ?3")
        .bind(1, answer)
        .bind(2, day)
        .bind(3, id)
        .run();
}

void PaperStore::clearAnswer(std::string_view table, std::string_view id) {
    db().prepare("update " + paperTable(table) + " set E2_1 = '' where A1 = ?").bind(1, id).run();
}

void PaperStore::setVoided(std::string_view table, std::string_view id, bool voided) {
    const std::string sql =
        voided ? " set F1 = 1, E2 = 'zero' where A1 = ?" : " set F1 = 0, E2 = '' where A1 = ?";
    db().prepare("update " + paperTable(table) + sql).bind(1, id).run();
}

void PaperStore::saveNote(std::string_view table, std::string_view id, std::string_view note) {
    db().prepare("update " + paperTable(table) + " set A14 = ? where A1 = ?")
        .bind(1, note)
        .bind(2, id)
        .run();
}

std::optional<Blob> PaperStore::explanation(std::string_view table, std::string_view id) {
    Statement st = db().prepare("select jx from " + paperTable(table) + " where A1 = ?");
    st.bind(1, id);
    if (!st.step() || st.isNull(0))
        return std::nullopt;
    return st.blob(0);
}

int PaperStore::unansweredCount(std::string_view table) {
    Statement st = db().prepare("select count(*) from " + paperTable(table) +
                                " where E2_1 = '' or E2_1 is null");
    return st.step() ? static_cast<int>(st.integer(0)) : 0;
}

double PaperStore::score(std::string_view table, int paperKind) {
    Statement st = db().prepare("select A13, count(*) from " + paperTable(table) +
                                " where A13 is not null and is_right(E2_1, A2) group by A13");
    std::map<std::int64_t, std::int64_t> rightByType;
    while (st.step())
        rightByType[st.integer(0)] = st.integer(1);
    double total = 0;
    for (const PlanSettingsStore::PaperType& type :
         PlanSettingsStore(m_module).paperTypes(paperKind))
        if (const auto right = rightByType.find(type.code); right != rightByType.end())
            total += static_cast<double>(right->second) * type.marks;
    return total;
}

std::vector<ExportQuestion> PaperStore::exportQuestions(std::string_view table) {
    Statement st = db().prepare("select A1, A13, A2, jx, K3, K4, K5, K6, K7, K8, K9, K10, K11, "
                                "K12 from " +
                                paperTable(table) + " order by A13, A1");
    std::vector<ExportQuestion> rows;
    while (st.step()) {
        ExportQuestion& question = rows.emplace_back();
        question.id = st.text(0);
        question.type = static_cast<int>(st.integer(1));
        question.answer = st.text(2);
        question.explanation = optionalBlob(st, 3);
        question.hasPoints = !isBlank(st.text(kFirstPointColumn));
        if (question.hasPoints)
            for (int column = kFirstPointColumn; column < kFirstPointColumn + 10; ++column)
                if (const std::string id = trimBlanks(st.text(column)); !id.empty())
                    question.points.push_back({id, {}, std::nullopt, {}});
    }
    return rows;
}

std::vector<std::pair<int, std::string>> PaperStore::typesAndChapters(std::string_view table) {
    Statement st = db().prepare("select distinct A13, A10 from " + paperTable(table));
    std::vector<std::pair<int, std::string>> out;
    while (st.step())
        out.emplace_back(static_cast<int>(st.integer(0)), st.text(1));
    return out;
}

Database& PaperStore::db() {
    return m_module.db();
}

void PaperStore::dropPaper(std::string_view tableName) {
    if (!schema::isPaperTableName(tableName))
        return;
    try {
        Transaction tx(db());
        if (db().hasTable(tableName))
            db().exec("drop table \"" + std::string(tableName) + "\"");
        Statement st(db(), "delete from tab_cj where A1 = ?");
        st.bind(1, tableName).run();
        tx.commit();
    } catch (const DbError&) {
        // A paper that cannot be removed stays as it was; callers carry on.
    }
}

} // namespace tessaro::store
