#include "QuestionWriter.h"

#include "Schema.h"
#include "Text.h"

#include <algorithm>
#include <map>
#include <set>

namespace tessaro::store {

namespace {

constexpr const char* kPointColumns = "K3,K4,K5,K6,K7,K8,K9,K10,K11,K12";

std::string placeholders(std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += i ? ",?" : "?";
    return list;
}

std::string pointColumns(std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += ",K" + std::to_string(i + 3);
    return list;
}

void bindOptional(Statement& st, int index, const std::optional<Blob>& blob) {
    if (blob)
        st.bind(index, *blob);
    else
        st.bindNull(index);
}

std::vector<std::string> distinct(std::vector<std::string> values) {
    std::vector<std::string> out;
    for (auto& value : values)
        if (!value.empty() && std::find(out.begin(), out.end(), value) == out.end())
            out.push_back(std::move(value));
    return out;
}

} // namespace

std::vector<std::string> entriesOfPoints(const std::vector<std::string>& points) {
    std::vector<std::string> entries;
    for (std::size_t length : {2, 4, 6})
        for (const auto& point : points)
            if (point.size() >= length)
                entries.push_back(point.substr(0, length));
    return distinct(std::move(entries));
}

std::vector<TypeEntry> QuestionWriter::typeList(int paperKind) {
    std::vector<TypeEntry> types;
    Statement st(m_db, "select A1, B1 from " + schema::typeTableName(paperKind) + " order by A1");
    while (st.step())
        types.push_back({static_cast<int>(st.integer(0)), trimBlanks(st.text(1))});
    return types;
}

int QuestionWriter::maxLearnerNumber() {
    Statement st(m_db, "select max(cast(substr(A1, -4) as integer)) from tab_answ "
                       "where A1 like 'U%' and substr(A1, -4) glob '[0-9][0-9][0-9][0-9]'");
    return st.step() && !st.isNull(0) ? static_cast<int>(st.integer(0)) : 0;
}

bool QuestionWriter::questionExists(const std::string& id) {
    Statement st(m_db, "select 1 from tab_answ where A1 = ?");
    st.bind(1, id);
    return st.step();
}

void QuestionWriter::insertQuestion(const NewQuestion& q) {
    const auto points = distinct(q.points);
    Transaction tx(m_db);
    Statement answ(m_db, "insert into tab_answ (A1,A2,A2_1,A10,A13,F1" +
                             pointColumns(q.points.size()) + ") values (?,?,?,?,?,2" +
                             (q.points.empty() ? "" : "," + placeholders(q.points.size())) + ")");
    answ.bind(1, q.id).bind(2, q.answer).bind(3, q.optionCount).bind(4, q.chapter).bind(5, q.type);
    for (std::size_t i = 0; i < q.points.size(); ++i)
        answ.bind(6 + static_cast<int>(i), q.points[i]);
    answ.run();
    Statement exer(m_db, "insert into tab_exer (A1, A15, jx) values (?, ?, ?)");
    exer.bind(1, q.id).bind(2, q.content);
    bindOptional(exer, 3, q.explanation);
    exer.run();
    raiseChapter(q.chapter);
    raisePoints(points);
    tx.commit();
}

void QuestionWriter::raiseChapter(const std::string& chapter) {
    std::vector<std::string> codes;
    for (std::size_t length = 1; length <= chapter.size(); ++length)
        codes.push_back(chapter.substr(0, length));
    Statement st(m_db,
                 "update tab_kmmc set C3=C3+1 where C1 in (" + placeholders(codes.size()) + ")");
    for (std::size_t i = 0; i < codes.size(); ++i)
        st.bind(1 + static_cast<int>(i), codes[i]);
    st.run();
}

void QuestionWriter::raisePoints(const std::vector<std::string>& points) {
    if (points.empty())
        return;
    const auto raise = [this](const char* sql, const std::vector<std::string>& keys) {
        Statement st(m_db, std::string(sql) + "(" + placeholders(keys.size()) + ")");
        for (std::size_t i = 0; i < keys.size(); ++i)
            st.bind(1 + static_cast<int>(i), keys[i]);
        st.run();
    };
    raise("update tab_rule set q=q+1 where ftid in ", points);
    raise("update tab_fgmc set q=q+1 where id in ", entriesOfPoints(points));
}

std::vector<std::string> QuestionWriter::pointsOf(const std::string& id) {
    Statement st(m_db, std::string("select ") + kPointColumns + " from tab_answ where A1 = ?");
    st.bind(1, id);
    std::vector<std::string> points;
    if (st.step())
        for (int k = 0; k < kMaxPoints; ++k)
            if (auto value = st.optionalText(k); value && !isBlank(*value))
                points.push_back(trimBlanks(*value));
    return points;
}

std::optional<EditableQuestion> QuestionWriter::loadQuestion(const std::string& id) {
    Statement answ(m_db, "select A1, A2, A2_1, A13, ecount from tab_answ where A1 = ?");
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
    Statement exer(m_db, "select A15, jx from tab_exer where A1 = ?");
    exer.bind(1, q.id);
    if (exer.step()) {
        q.content = exer.isNull(0) ? Blob{} : exer.blob(0);
        if (!exer.isNull(1))
            q.explanation = exer.blob(1);
    }
    if (q.grouped()) {
        Statement title(m_db, "select A15 from tab_title where A1 = ?");
        title.bind(1, q.groupId());
        q.stem = title.step() && !title.isNull(0) ? title.blob(0) : Blob{};
    }
    return q;
}

void QuestionWriter::saveEdit(const EditableQuestion& q) {
    Transaction tx(m_db);
    auto touched = pointsOf(q.id);
    Statement answ(m_db, "update tab_answ set A2=?, A2_1=?, A13=?, K3=?, K4=?, K5=?, K6=?, K7=?, "
                         "K8=?, K9=?, K10=?, K11=?, K12=?, ecount=ecount+1 where A1=?");
    answ.bind(1, q.answer).bind(2, q.optionCount).bind(3, q.type);
    for (int k = 0; k < kMaxPoints; ++k)
        answ.bind(4 + k, k < static_cast<int>(q.points.size()) ? q.points[k] : std::string());
    answ.bind(14, q.id).run();
    if (m_db.changes() != 1)
        throw DbError("question " + q.id + " is not in the bank");
    Statement exer(m_db, "insert into tab_exer (A1, A15, jx) values (?, ?, ?) on conflict(A1) "
                         "do update set A15 = excluded.A15, jx = excluded.jx");
    exer.bind(1, q.id).bind(2, q.content);
    bindOptional(exer, 3, q.explanation);
    exer.run();
    if (q.grouped() && q.stem) {
        Statement title(m_db, "insert into tab_title (A1, A15) values (?, ?) on conflict(A1) "
                              "do update set A15 = excluded.A15");
        title.bind(1, q.groupId()).bind(2, *q.stem).run();
    }
    touched.insert(touched.end(), q.points.begin(), q.points.end());
    touched = distinct(std::move(touched));
    recount(touched, entriesOfPoints(touched));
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
    // One pass over the questions counts every key at once; a question counts once per key.
    std::map<std::string, std::int64_t> pointCounts, entryCounts;
    for (const auto& point : points)
        pointCounts[point] = 0;
    for (const auto& entry : entries)
        entryCounts[entry] = 0;
    Statement st(m_db, std::string("select ") + kPointColumns + " from tab_answ");
    std::set<std::string> seenPoints, seenEntries;
    while (st.step()) {
        seenPoints.clear();
        seenEntries.clear();
        for (int k = 0; k < kMaxPoints; ++k) {
            if (st.isNull(k))
                continue;
            const std::string value = st.text(k);
            if (value.empty())
                continue;
            if (pointCounts.count(value) && seenPoints.insert(value).second)
                ++pointCounts[value];
            for (auto& [entry, count] : entryCounts)
                if (value.compare(0, entry.size(), entry) == 0 && seenEntries.insert(entry).second)
                    ++count;
        }
    }
    Statement rule(m_db, "update tab_rule set q = ? where ftid = ?");
    for (const auto& [point, count] : pointCounts)
        rule.bind(1, count).bind(2, point).run();
    Statement fgmc(m_db, "update tab_fgmc set q = ? where id = ?");
    for (const auto& [entry, count] : entryCounts)
        fgmc.bind(1, count).bind(2, entry).run();
}

} // namespace tessaro::store
