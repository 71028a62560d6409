// The chapter lists and the mock papers' pools through the index give exactly the rows the plain
// Left test gives, and the knowledge-point reference counts through the point indexes the counts
// of a plain pass over every question, on the demo bank and on a generated one, for every
// syllabus row, list, point and catalogue entry.
#include "store/ChapterPrefix.h"

#include "BankBuilder.h"
#include "BankTestSupport.h"
#include "SourceReader.h"
#include "SyntheticBank.h"
#include "store/Counters.h"
#include "store/DataModule.h"
#include "store/JetSql.h"
#include "store/QuestionStore.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <regex>
#include <set>

namespace tessaro::bank {
namespace {

using store::ChapterList;

std::vector<std::string> rowsOf(store::Database& db, const std::string& sql,
                                const std::vector<std::string>& params) {
    auto st = db.prepare(store::jet::translate(sql));
    for (std::size_t i = 0; i < params.size(); ++i)
        st.bind(static_cast<int>(i) + 1, params[i]);
    std::vector<std::string> ids;
    while (st.step())
        ids.push_back(st.text(0));
    return ids;
}

/// The statement as it read before the ranges were added beside the Left tests.
std::string plainForm(const std::string& sql) {
    static const std::regex range(R"( and (\w+) >= (\?\d+) and \1 < \2 \|\| char\(1114111\))");
    std::string plain = std::regex_replace(sql, range, "");
    EXPECT_NE(plain, sql) << "no range in " << sql;
    EXPECT_EQ(plain.find(">="), std::string::npos) << plain;
    return plain;
}

std::string planOf(store::Database& db, const std::string& sql) {
    std::string plan;
    for (auto st = db.prepare("explain query plan " + store::jet::translate(sql)); st.step();)
        plan += st.text(3) + "\n";
    return plan;
}

/// Gives the bank a learner's history: answered, wrong and voided questions.
void answerSome(store::Database& db) {
    std::mt19937 random(9);
    std::vector<std::string> ids;
    for (auto st = db.prepare("select A1 from tab_answ"); st.step();)
        ids.push_back(st.text(0));
    auto update = db.prepare("update tab_answ set E2 = ?, E3 = ?, E4 = ?, F1 = ? where A1 = ?");
    for (const auto& id : ids) {
        const int kind = static_cast<int>(random() % 5);
        if (kind == 0)
            continue;
        update.bind(1, kind == 4 ? "zero" : "A")
            .bind(2, static_cast<int>(random() % 4) + 1)
            .bind(3, kind == 2 ? -2 : 0)
            .bind(4, kind == 4 ? 1 : 0)
            .bind(5, id)
            .run();
    }
}

/// The reference counts as a pass over every question's K3..K12 finds them: a question once
/// per point it names and once per entry one of its points begins with.
void countByScan(store::Database& db, std::map<std::string, std::int64_t>& points,
                 std::map<std::string, std::int64_t>& entries) {
    for (auto st = db.prepare("select K3,K4,K5,K6,K7,K8,K9,K10,K11,K12 from tab_answ");
         st.step();) {
        std::set<std::string> named, below;
        for (int k = 0; k < 10; ++k) {
            const std::string value = st.isNull(k) ? "" : st.text(k);
            if (value.empty())
                continue;
            if (points.count(value))
                named.insert(value);
            for (const auto& [entry, count] : entries)
                if (value.starts_with(entry))
                    below.insert(entry);
        }
        for (const auto& point : named)
            ++points[point];
        for (const auto& entry : below)
            ++entries[entry];
    }
}

void expectSameReferenceCounts(store::DataModule& module) {
    std::map<std::string, std::int64_t> points, entries;
    for (auto st = module.db().prepare("select ftid from tab_rule"); st.step();)
        points[st.text(0)] = 0;
    for (auto st = module.db().prepare("select id from tab_fgmc"); st.step();)
        entries[st.text(0)] = 0;
    ASSERT_GT(points.size(), 5u);
    auto scannedPoints = points, scannedEntries = entries;
    countByScan(module.db(), scannedPoints, scannedEntries);
    store::Counters(module.db()).countPoints(points, entries);
    EXPECT_EQ(points, scannedPoints);
    EXPECT_EQ(entries, scannedEntries);
    std::int64_t referred = 0;
    for (const auto& [entry, count] : entries)
        referred += count;
    EXPECT_GT(referred, 0);
}

void expectSameRows(const std::filesystem::path& bank) {
    store::DataModule module(bank);
    ASSERT_TRUE(module.Connected()) << module.connectError();
    answerSome(module.db());
    store::QuestionStore questions(module);
    std::vector<std::string> codes;
    for (auto st = module.db().prepare("select C1 from tab_kmmc where C1 <> 'xx'"); st.step();)
        codes.push_back(st.text(0));
    ASSERT_GT(codes.size(), 20u);
    std::size_t listed = 0;
    for (const auto& code : codes)
        for (auto list : {ChapterList::New, ChapterList::NewInChapterOrder, ChapterList::Wrong,
                          ChapterList::Review}) {
            const auto query = questions.chapterList(list, code);
            const auto indexed = rowsOf(module.db(), query.sql, query.params);
            EXPECT_EQ(indexed, rowsOf(module.db(), plainForm(query.sql), query.params))
                << "chapter " << code << ", list " << static_cast<int>(list);
            listed += indexed.size();
        }
    EXPECT_GT(listed, 100u);

    // The pools of the paper kinds, of every syllabus row alone and of rows taken together.
    std::vector<std::vector<std::string>> pools = {
        {"3"}, {"4"}, {"10", "11", "05", "08", "07", "04"}, {"05"}};
    for (std::size_t i = 0; i < codes.size(); ++i)
        pools.push_back({codes[i]});
    for (std::size_t i = 0; i + 2 < codes.size(); i += 3)
        pools.push_back({codes[i], codes[i + 1], codes[i + 2]});
    std::size_t pooled = 0;
    for (const auto& prefixes : pools) {
        const auto query = store::QuestionStore::examPoolQuery(prefixes);
        const auto indexed = rowsOf(module.db(), query.sql, query.params);
        EXPECT_EQ(indexed, rowsOf(module.db(), plainForm(query.sql), query.params))
            << "pool of " << prefixes.front() << " and " << prefixes.size() - 1 << " more";
        pooled += indexed.size();
    }
    EXPECT_GT(pooled, 100u);

    // A paper's draw reads its candidates alone: the pool's rows of its type and prefix, in the
    // pool's order, for the kinds' pools and a chapter within each.
    std::vector<int> types;
    for (auto st = module.db().prepare("select distinct A13 from tab_answ"); st.step();)
        types.push_back(static_cast<int>(st.integer(0)));
    std::size_t candidates = 0;
    for (std::size_t p = 0; p < 4; ++p) {
        const auto pool = questions.examPool(pools[p]);
        std::vector<std::string> draws = pools[p];
        for (const auto& code : codes)
            if (code.size() > 2 && code.starts_with(pools[p].front())) {
                draws.push_back(code);
                break;
            }
        for (const std::string& draw : draws)
            for (int type : types) {
                std::vector<std::string> expected;
                for (const auto& question : pool)
                    if (question.type == type && question.chapter.starts_with(draw))
                        expected.push_back(question.id);
                EXPECT_EQ(questions.drawCandidates(pools[p], type, draw), expected)
                    << "pool of " << pools[p].front() << ", type " << type << ", draw " << draw;
                candidates += expected.size();
            }
        EXPECT_EQ(questions.hasExamPool(pools[p]), !pool.empty());
    }
    EXPECT_GT(candidates, 100u);
    const std::string drawPlan = planOf(
        module.db(), store::QuestionStore::drawCandidatesQuery({"10", "11", "05"}, 70, "10").sql);
    EXPECT_NE(drawPlan.find("ix_answ_a13_a10"), std::string::npos) << drawPlan;

    // The unbound statements' plans: ranges on the chapter code index, no table scan.
    for (const auto& query : {questions.chapterList(ChapterList::Review, codes.back()),
                              store::QuestionStore::examPoolQuery({"3"}),
                              store::QuestionStore::examPoolQuery({"10", "11", "05"})}) {
        const std::string plan = planOf(module.db(), query.sql);
        EXPECT_NE(plan.find("ix_answ_a10"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN tab_answ\n"), std::string::npos) << plan;
    }
    const std::string plan = planOf(module.db(), "update tab_answ set E2_1= '' where E2_1 > ''");
    EXPECT_NE(plan.find("ix_answ_e2_1"), std::string::npos) << plan;

    expectSameReferenceCounts(module);
    std::string condition;
    for (int k = 3; k <= 12; ++k)
        condition +=
            (k == 3 ? "" : " or ") + store::chapterPrefix("K" + std::to_string(k), "?1", "?2");
    const std::string entryPlan =
        planOf(module.db(), "select count(*) from tab_answ where " + condition);
    EXPECT_NE(entryPlan.find("ix_answ_k12"), std::string::npos) << entryPlan;
    EXPECT_EQ(entryPlan.find("SCAN tab_answ\n"), std::string::npos) << entryPlan;
}

TEST(ChapterPrefixTest, DemoBankListsAreTheSameThroughTheIndex) {
    test::TempDir dir;
    buildBank(readSource(test::demoSource()), dir.file("demo.sqlite"));
    expectSameRows(dir.file("demo.sqlite"));
}

TEST(ChapterPrefixTest, GeneratedBankListsAreTheSameThroughTheIndex) {
    test::TempDir dir;
    SyntheticOptions options;
    options.questions = 4000;
    options.chapterRows = 300;
    options.points = 800;
    generateSyntheticBank(dir.file("generated.sqlite"), options);
    expectSameRows(dir.file("generated.sqlite"));
}

} // namespace
} // namespace tessaro::bank
