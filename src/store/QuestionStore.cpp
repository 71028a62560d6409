#include "QuestionStore.h"

#include "BookmarkStore.h"
#include "ChapterPrefix.h"
#include "DataModule.h"
#include "JetSql.h"
#include "SearchIndex.h"
#include "SqlLists.h"
#include "Text.h"

#include <algorithm>
#include <set>

namespace tessaro::store {

std::optional<QuestionStore::Text> QuestionStore::questionText(std::string_view id) {
    Statement& st = m_module.cached("select A15, jx from tab_exer where a1 = ?");
    st.bind(1, id);
    std::optional<Text> found;
    if (st.step()) {
        found.emplace();
        found->text = st.blob(0);
        if (!st.isNull(1))
            found->explanation = st.blob(1);
    }
    st.reset();
    return found;
}

std::optional<Blob> QuestionStore::groupStem(std::string_view groupId) {
    Statement& st = m_module.cached("select A15 from tab_title where A1=:A1");
    st.bind(1, groupId);
    std::optional<Blob> stem;
    if (st.step())
        stem = st.blob(0);
    st.reset();
    return stem;
}

namespace {

std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

QuestionListQuery QuestionStore::chapterList(ChapterList list, const std::string& chapterCode) {
    const std::string head = std::string("select ") + kQuestionColumns + " from tab_answ where " +
                             chapterPrefix("A10", "?1", "?2") + " ";
    std::string sql;
    switch (list) {
    case ChapterList::New:
        sql = head + "and (E2 = '' or E2 is null)  and (f1<>1)  order by a13,a10,xx,a1";
        break;
    case ChapterList::NewInChapterOrder:
        sql = head + "and (E2 = '' or E2 is null)  and (f1<>1)  order by a13,a10,xx";
        break;
    case ChapterList::Wrong:
        sql = head + "and (E4 < 0)  and (f1<>1) order by a13,e3,e4,e1,xx,a1";
        break;
    case ChapterList::Review:
        // Answered questions only: E2 must hold an answer (or "zero" for a voided one).
        sql = head + "and (E2 <> '' and E2 is not null) order by a13,e3,e4,e1,xx,a1";
        break;
    }
    return {sql, {std::to_string(characterCount(chapterCode)), chapterCode}};
}

QuestionListQuery QuestionStore::pointList(const std::string& pointId) {
    // One equality per column, so that each column's index serves its part.
    std::string where;
    for (int k = 3; k <= 12; ++k)
        where += (k == 3 ? "k" : " or k") + std::to_string(k) + " = ?1";
    return {std::string("select ") + kQuestionColumns + " from tab_answ where " + where +
                " order by a1",
            {pointId}};
}

std::vector<PaperCopy> QuestionStore::paperCopies(const std::vector<std::string>& ids) {
    std::vector<PaperCopy> rows;
    if (ids.empty())
        return rows;
    Statement st = m_module.db().prepare(
        "select a.a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,e4,"
        "b.jx,a.csbs,a.f1 from tab_answ a,tab_exer b where a.a1=b.a1 and a.a1 in " +
        sql::placeholders(ids.size()));
    sql::bindAll(st, 1, ids);
    while (st.step()) {
        PaperCopy& row = rows.emplace_back();
        for (int column = 0; column < kPaperCopyColumnCount; ++column)
            row.push_back(st.value(column));
    }
    return rows;
}

QuestionListQuery QuestionStore::idList(const std::vector<std::string>& ids) {
    if (ids.empty())
        return {std::string("select ") + kQuestionColumns + " from tab_answ where 0", {}};
    // Each id comes with its place, so the list keeps the order it was given in.
    std::string rows;
    for (std::size_t i = 1; i <= ids.size(); ++i)
        rows += (i == 1 ? "(" : ", (") + std::to_string(i) + ", ?" + std::to_string(i) + ")";
    return {"with wanted (n, id) as (values " + rows + ") select " + kQuestionColumns +
                " from wanted join tab_answ on tab_answ.A1 = wanted.id order by wanted.n",
            ids};
}

std::optional<QuestionPoints> QuestionStore::questionPoints(const std::string& questionId) {
    auto st =
        m_module.db().prepare("select k3,k4,k5,k6,k7,k8,k9,k10,k11,k12 from tab_answ where a1 = ?");
    st.bind(1, questionId);
    if (!st.step())
        return std::nullopt;
    QuestionPoints points;
    for (int i = 0; i < 10; ++i)
        points[i] = st.optionalText(i);
    return points;
}

void QuestionStore::readList(const QuestionListQuery& query,
                             const std::function<void(const Statement&)>& readRow) {
    auto list = m_module.db().prepare(jet::translate(query.sql));
    for (std::size_t i = 0; i < query.params.size(); ++i)
        list.bind(static_cast<int>(i) + 1, query.params[i]);
    while (list.step())
        readRow(list);
}

bool QuestionStore::readQuestion(std::string_view id,
                                 const std::function<void(const Statement&)>& readRow) {
    Statement& st =
        m_module.cached(std::string("select ") + kQuestionColumns + " from tab_answ where A1 = ?");
    st.bind(1, id);
    const bool found = st.step();
    if (found)
        readRow(st);
    st.reset();
    return found;
}

namespace {

/// Left(A10, n) = prefix for any of the prefixes, each with the range on A10 that lets an index
/// on the chapter find the rows; the values go to the query's parameters.
std::string anyChapterPrefix(const std::vector<std::string>& chapterPrefixes,
                             QuestionListQuery& query) {
    std::string condition;
    for (const std::string& prefix : chapterPrefixes) {
        const std::string length = "?" + std::to_string(query.params.size() + 1);
        const std::string code = "?" + std::to_string(query.params.size() + 2);
        condition += (condition.empty() ? "" : " or ") + chapterPrefix("A10", length, code);
        query.params.push_back(std::to_string(characterCount(prefix)));
        query.params.push_back(prefix);
    }
    return "(" + condition + ")";
}

} // namespace

QuestionListQuery QuestionStore::examPoolQuery(const std::vector<std::string>& chapterPrefixes) {
    QuestionListQuery query;
    const std::string pool = anyChapterPrefix(chapterPrefixes, query);
    query.sql =
        "select A1, A13, A10 from tab_answ where " + pool + " and (f1 <> 1) order by E3, A1";
    return query;
}

std::vector<PoolQuestion> QuestionStore::examPool(const std::vector<std::string>& chapterPrefixes) {
    std::vector<PoolQuestion> out;
    if (chapterPrefixes.empty())
        return out;
    readList(examPoolQuery(chapterPrefixes), [&out](const Statement& st) {
        out.push_back({st.text(0), static_cast<int>(st.integer(1)), st.text(2)});
    });
    return out;
}

bool QuestionStore::hasExamPool(const std::vector<std::string>& chapterPrefixes) {
    if (chapterPrefixes.empty())
        return false;
    QuestionListQuery query;
    const std::string pool = anyChapterPrefix(chapterPrefixes, query);
    query.sql = "select 1 from tab_answ where " + pool + " and (f1 <> 1) limit 1";
    bool found = false;
    readList(query, [&found](const Statement&) { found = true; });
    return found;
}

QuestionListQuery
QuestionStore::drawCandidatesQuery(const std::vector<std::string>& chapterPrefixes, int typeCode,
                                   const std::string& drawPrefix) {
    // The type and the draw's prefix lead, so that the index on both finds the draw's rows
    // alone; the pool's condition then only confirms them.
    QuestionListQuery query;
    query.params.push_back(std::to_string(typeCode));
    const std::string draw = anyChapterPrefix({drawPrefix}, query);
    const std::string pool = anyChapterPrefix(chapterPrefixes, query);
    query.sql = "select A1 from tab_answ where A13 = ?1 and " + draw + " and " + pool +
                " and (f1 <> 1) order by E3, A1";
    return query;
}

std::vector<std::string>
QuestionStore::drawCandidates(const std::vector<std::string>& chapterPrefixes, int typeCode,
                              const std::string& drawPrefix) {
    std::vector<std::string> ids;
    if (chapterPrefixes.empty())
        return ids;
    readList(drawCandidatesQuery(chapterPrefixes, typeCode, drawPrefix),
             [&ids](const Statement& st) { ids.push_back(st.text(0)); });
    return ids;
}

void QuestionStore::clearRunAnswers() {
    // Only rows holding an answer need clearing (NULL means "not answered" just as '' does);
    // the index of answered rows finds them without visiting the others.
    m_module.db().exec("Update tab_answ set E2_1= '' where E2_1 > ''");
}

void QuestionStore::storeAnswer(std::string_view id, const History& history) {
    m_module
        .cached("update tab_answ set E2_1 = ?1, E2 = ?2, E1 = ?3, E3 = ?4, E4 = ?5 where A1 = ?6")
        .bind(1, history.E2_1)
        .bind(2, history.E2)
        .bind(3, history.E1)
        .bind(4, history.E3)
        .bind(5, history.E4)
        .bind(6, id)
        .run();
}

void QuestionStore::clearRunAnswer(std::string_view id) {
    m_module.cached("update tab_answ set E2_1 = '' where A1 = ?").bind(1, id).run();
}

void QuestionStore::setVoided(std::string_view id, bool voided) {
    if (voided)
        m_module.cached("update tab_answ set F1 = 1, E2 = 'zero' where A1 = ?").bind(1, id).run();
    else
        // A question never answered (E3 = 0) goes back among the new ones.
        m_module
            .cached("update tab_answ set F1 = 0, E2 = case when coalesce(E3, 0) = 0 then null "
                    "else E2 end where A1 = ?")
            .bind(1, id)
            .run();
}

void QuestionStore::saveNote(std::string_view id, std::string_view note) {
    Transaction tx(m_module.db());
    m_module.cached("update tab_answ set A14 = ? where A1 = ?").bind(1, note).bind(2, id).run();
    SearchIndex(m_module.db()).noteChanged(id);
    tx.commit();
}

void QuestionStore::markTimeUp(std::string_view id) {
    m_module.cached("update tab_answ set csbs = 'Y' where A1 = ?").bind(1, id).run();
}

namespace {

constexpr const char* kPointColumns = "K3,K4,K5,K6,K7,K8,K9,K10,K11,K12";
constexpr int kPointCount = 10;

void bindOptional(Statement& st, int index, const std::optional<Blob>& blob) {
    if (blob)
        st.bind(index, *blob);
    else
        st.bindNull(index);
}

} // namespace

int QuestionStore::maxLearnerNumber() {
    Statement st(m_module.db(), "select max(cast(substr(A1, -4) as integer)) from tab_answ "
                                "where A1 like 'U%' and substr(A1, -4) glob '[0-9][0-9][0-9][0-9]' "
                                "and A1 not glob 'USI[0-9]*'");
    return st.step() && !st.isNull(0) ? static_cast<int>(st.integer(0)) : 0;
}

std::vector<ExportRow> QuestionStore::exportRows(const ExportFilter& filter) {
    std::string sql = std::string("select a.A1, a.A2, a.A10, coalesce(k.C2, ''), a.A13, a.A2_1, "
                                  "a.E4, e.A15, e.jx, ") +
                      kPointColumns +
                      " from tab_answ a join tab_exer e on e.A1 = a.A1 "
                      "left join tab_kmmc k on k.C1 = a.A10 "
                      "where a.A10 >= ?1 and a.A10 < ?1 || char(1114111)";
    switch (filter.kind) {
    case ExportFilter::Kind::Wrong:
        sql += " and a.E4 < 0 and a.F1 <> 1 and a.E4 <= ?2 and coalesce(a.E1, '') >= ?3";
        break;
    case ExportFilter::Kind::Own:
        sql += " and a.F1 = 2";
        break;
    case ExportFilter::Kind::Bookmarks:
        sql += std::string(" and a.A1 in (") + BookmarkStore::kMarkedIds + ")";
        break;
    case ExportFilter::Kind::Chapter:
        break;
    }
    sql += " order by a.A10, a.xx, a.A1";
    Statement st(m_module.db(), sql);
    st.bind(1, filter.chapterPrefix);
    if (filter.kind == ExportFilter::Kind::Wrong)
        st.bind(2, filter.worstMastery).bind(3, filter.since);
    std::vector<ExportRow> rows;
    while (st.step()) {
        ExportRow row;
        row.id = st.text(0);
        row.key = st.isNull(1) ? "" : st.text(1);
        row.chapter = st.isNull(2) ? "" : st.text(2);
        row.chapterName = st.text(3);
        row.type = static_cast<int>(st.integer(4));
        row.optionCount = static_cast<int>(st.integer(5));
        row.mastery = static_cast<int>(st.integer(6));
        row.content = st.isNull(7) ? Blob{} : st.blob(7);
        if (!st.isNull(8))
            row.explanation = st.blob(8);
        for (int k = 0; k < kPointCount; ++k)
            if (auto value = st.optionalText(9 + k); value && !isBlank(*value))
                row.points.push_back(trimBlanks(*value));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int64_t QuestionStore::maxImportNumber() {
    Statement st(m_module.db(), "select max(cast(substr(A1, 4) as integer)) from tab_answ "
                                "where A1 glob 'USI[0-9]*'");
    return st.step() && !st.isNull(0) ? st.integer(0) : 0;
}

std::vector<std::pair<std::string, Blob>>
QuestionStore::chapterKeysAndTexts(std::string_view chapter) {
    Statement st(m_module.db(), "select a.A2, e.A15 from tab_answ a join tab_exer e on e.A1 = "
                                "a.A1 where a.A10 = ?1");
    st.bind(1, chapter);
    std::vector<std::pair<std::string, Blob>> out;
    while (st.step())
        out.emplace_back(st.isNull(0) ? std::string() : st.text(0),
                         st.isNull(1) ? Blob{} : st.blob(1));
    return out;
}

bool QuestionStore::exists(std::string_view id) {
    Statement& st = m_module.cached("select 1 from tab_answ where A1 = ?");
    st.bind(1, id);
    const bool found = st.step();
    st.reset();
    return found;
}

void QuestionStore::insertQuestion(const NewQuestion& q) {
    std::string columns;
    for (std::size_t i = 0; i < q.points.size(); ++i)
        columns += ",K" + std::to_string(i + 3);
    const std::string values = sql::placeholders(5 + q.points.size());
    Statement answ(m_module.db(), "insert into tab_answ (A1,A2,A2_1,A10,A13" + columns +
                                      ",F1) values " + values.substr(0, values.size() - 1) + ",2)");
    answ.bind(1, q.id).bind(2, q.answer).bind(3, q.optionCount).bind(4, q.chapter).bind(5, q.type);
    sql::bindAll(answ, 6, q.points);
    answ.run();
    Statement exer(m_module.db(), "insert into tab_exer (A1, A15, jx) values (?, ?, ?)");
    exer.bind(1, q.id).bind(2, q.content);
    bindOptional(exer, 3, q.explanation);
    exer.run();
}

std::vector<std::string> QuestionStore::pointsOf(std::string_view id) {
    Statement st(m_module.db(),
                 std::string("select ") + kPointColumns + " from tab_answ where A1 = ?");
    st.bind(1, id);
    std::vector<std::string> points;
    if (st.step())
        for (int k = 0; k < kPointCount; ++k)
            if (auto value = st.optionalText(k); value && !isBlank(*value))
                points.push_back(trimBlanks(*value));
    return points;
}

std::optional<EditableQuestion> QuestionStore::editable(std::string_view id) {
    Statement answ(m_module.db(), "select A1, A2, A2_1, A13, ecount from tab_answ where A1 = ?");
    answ.bind(1, id);
    if (!answ.step())
        return std::nullopt;
    EditableQuestion q;
    q.id = answ.text(0);
    q.answer = answ.isNull(1) ? "" : answ.text(1);
    q.optionCount = static_cast<int>(answ.integer(2));
    q.type = static_cast<int>(answ.integer(3));
    q.ecount = static_cast<int>(answ.integer(4));
    q.points = pointsOf(q.id);
    if (auto text = questionText(q.id)) {
        q.content = std::move(text->text);
        q.explanation = std::move(text->explanation);
    }
    if (q.grouped())
        q.stem = groupStem(q.groupId()).value_or(Blob{});
    return q;
}

void QuestionStore::saveCorrection(const EditableQuestion& q) {
    Statement answ(m_module.db(), "update tab_answ set A2=?, A2_1=?, A13=?, K3=?, K4=?, K5=?, "
                                  "K6=?, K7=?, K8=?, K9=?, K10=?, K11=?, K12=?, "
                                  "ecount=ecount+1 where A1=?");
    answ.bind(1, q.answer).bind(2, q.optionCount).bind(3, q.type);
    for (int k = 0; k < kPointCount; ++k)
        answ.bind(4 + k, k < static_cast<int>(q.points.size()) ? q.points[k] : std::string());
    answ.bind(14, q.id).run();
    if (m_module.db().changes() != 1)
        throw DbError("question " + q.id + " is not in the bank");
    Statement exer(m_module.db(), "insert into tab_exer (A1, A15, jx) values (?, ?, ?) "
                                  "on conflict(A1) do update set A15 = excluded.A15, "
                                  "jx = excluded.jx");
    exer.bind(1, q.id).bind(2, q.content);
    bindOptional(exer, 3, q.explanation);
    exer.run();
    if (q.grouped() && q.stem) {
        Statement title(m_module.db(), "insert into tab_title (A1, A15) values (?, ?) "
                                       "on conflict(A1) do update set A15 = excluded.A15");
        title.bind(1, q.groupId()).bind(2, *q.stem).run();
    }
}

} // namespace tessaro::store
