// The chapter lists and the mock papers' pools through the index give exactly the rows the plain
// Left test gives, on the demo bank and on a generated one, for every syllabus row and every list.
#include "BankBuilder.h"
#include "BankTestSupport.h"
#include "SourceReader.h"
#include "SyntheticBank.h"
#include "store/DataModule.h"
#include "store/JetSql.h"
#include "store/QuestionStore.h"

#include <gtest/gtest.h>
#include <random>
#include <regex>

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
