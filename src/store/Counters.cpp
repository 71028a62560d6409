#include "Counters.h"

#include "ChapterPrefix.h"
#include "JetSql.h"
#include "SqlLists.h"

#include <algorithm>
#include <set>

namespace tessaro::store {

namespace {

constexpr int kFirstPointColumn = 3;
constexpr int kLastPointColumn = 12;

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

std::vector<std::string> distinct(const std::vector<std::string>& values) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& value : values)
        if (!value.empty() && seen.insert(value).second)
            out.push_back(value);
    return out;
}

} // namespace

std::vector<std::string> Counters::chapterAndParents(std::string_view chapter) {
    std::vector<std::string> codes;
    for (std::size_t length = chapter.size(); length >= 1; --length)
        codes.emplace_back(chapter.substr(0, length));
    return codes;
}

std::vector<std::string> Counters::entriesOfPoints(const std::vector<std::string>& points) {
    std::vector<std::string> entries;
    for (std::size_t length : {2, 4, 6})
        for (const auto& point : points)
            if (point.size() >= length)
                entries.push_back(point.substr(0, length));
    return distinct(entries);
}

void Counters::addQuestion(std::string_view chapter, const std::vector<std::string>& points) {
    addQuestions({{std::string(chapter), points}});
}

void Counters::addQuestions(const std::vector<NewKeys>& questions) {
    std::map<std::string, std::int64_t> chapters, pointRaise, entryRaise;
    for (const auto& q : questions) {
        if (!q.chapter.empty())
            for (const auto& code : chapterAndParents(q.chapter))
                ++chapters[code];
        for (const auto& point : q.points)
            if (!point.empty())
                ++pointRaise[point];
        for (const auto& entry : entriesOfPoints(q.points))
            ++entryRaise[entry];
    }
    Statement kmmc = m_db.prepare("update tab_kmmc set C3 = C3 + ?1 where C1 = ?2");
    for (const auto& [code, count] : chapters)
        kmmc.bind(1, count).bind(2, code).run();
    Statement rule = m_db.prepare("update tab_rule set q = q + ?1 where ftid = ?2");
    for (const auto& [point, count] : pointRaise)
        rule.bind(1, count).bind(2, point).run();
    Statement fgmc = m_db.prepare("update tab_fgmc set q = q + ?1 where id = ?2");
    for (const auto& [entry, count] : entryRaise)
        fgmc.bind(1, count).bind(2, entry).run();
}

std::int64_t Counters::countChapter(std::string_view code) {
    Statement st = m_db.prepare(
        jet::translate("select count(*) from tab_answ where " + chapterPrefix("A10", "?1", "?2")));
    st.bind(1, static_cast<std::int64_t>(characters(code))).bind(2, code);
    return st.step() ? st.integer(0) : 0;
}

void Counters::recountChapters(const std::vector<std::string>& codes) {
    Statement count = m_db.prepare(
        jet::translate("select count(*) from tab_answ where " + chapterPrefix("A10", "?1", "?2")));
    Statement set = m_db.prepare("update tab_kmmc set C3 = ?1 where C1 = ?2");
    for (const auto& code : distinct(codes)) {
        count.reset();
        count.bind(1, static_cast<std::int64_t>(characters(code))).bind(2, code);
        const std::int64_t questions = count.step() ? count.integer(0) : 0;
        set.bind(1, questions).bind(2, code).run();
    }
}

void Counters::countPoints(std::map<std::string, std::int64_t>& points,
                           std::map<std::string, std::int64_t>& entries) {
    // A point counts its namings: one lookup per point column, each through that column's
    // index. An entry counts the questions naming one of its points: one condition per column,
    // a range on each, so each column's index serves its part.
    std::string namings, namesEntry;
    for (int k = kFirstPointColumn; k <= kLastPointColumn; ++k) {
        const std::string column = "K" + std::to_string(k);
        namings += std::string(k == kFirstPointColumn ? "" : " + ") +
                   "(select count(*) from tab_answ where " + column + " = ?1)";
        namesEntry += (k == kFirstPointColumn ? "" : " or ") + chapterPrefix(column, "?1", "?2");
    }
    Statement point = m_db.prepare("select " + namings);
    for (auto& [id, count] : points) {
        point.reset();
        count = point.bind(1, id).step() ? point.integer(0) : 0;
    }
    Statement entry =
        m_db.prepare(jet::translate("select count(*) from tab_answ where " + namesEntry));
    for (auto& [id, count] : entries) {
        entry.reset();
        entry.bind(1, static_cast<std::int64_t>(characters(id))).bind(2, id);
        count = entry.step() ? entry.integer(0) : 0;
    }
}

void Counters::recountPoints(const std::vector<std::string>& points,
                             const std::vector<std::string>& entries) {
    std::map<std::string, std::int64_t> pointCounts, entryCounts;
    for (const auto& point : points)
        if (!point.empty())
            pointCounts[point] = 0;
    for (const auto& entry : entries)
        if (!entry.empty())
            entryCounts[entry] = 0;
    if (pointCounts.empty() && entryCounts.empty())
        return;
    countPoints(pointCounts, entryCounts);
    Statement rule = m_db.prepare("update tab_rule set q = ?1 where ftid = ?2");
    for (const auto& [id, count] : pointCounts)
        rule.bind(1, count).bind(2, id).run();
    Statement fgmc = m_db.prepare("update tab_fgmc set q = ?1 where id = ?2");
    for (const auto& [id, count] : entryCounts)
        fgmc.bind(1, count).bind(2, id).run();
}

} // namespace tessaro::store
