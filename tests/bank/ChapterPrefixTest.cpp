// The chapter lists through the index give exactly the rows the plain Left test gives, on the
// demo bank and on a generated one, for every syllabus row and every list.
#include "BankBuilder.h"
#include "BankTestSupport.h"
#include "SourceReader.h"
#include "SyntheticBank.h"
#include "store/DataModule.h"
#include "store/JetSql.h"
#include "store/QuestionStore.h"

#include <gtest/gtest.h>
#include <random>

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

/// The statement as it read before the range was added beside the Left test.
std::string plainForm(std::string sql) {
    const auto from = sql.find("(left(A10,?1) = ?2");
    const auto to = sql.find("char(1114111))", from);
    return sql.replace(from, to + 14 - from, "(left(A10,?1) = ?2)");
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

    const auto query = questions.chapterList(ChapterList::Review, codes.back());
    std::string plan;
    for (auto st = module.db().prepare("explain query plan " + store::jet::translate(query.sql));
         st.step();)
        plan += st.text(3) + "\n";
    // The unbound statement's plan: the range on the chapter code index, no table scan.
    EXPECT_NE(plan.find("ix_answ_a10"), std::string::npos) << plan;
    plan.clear();
    for (auto st =
             module.db().prepare("explain query plan update tab_answ set E2_1= '' where E2_1 > ''");
         st.step();)
        plan += st.text(3) + "\n";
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
