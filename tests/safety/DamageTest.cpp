// A bank damaged where the opening does not look: the whole check beside the window finds it,
// and any call that meets the damage stops every later write and reports it once.
#include "PageDamage.h"
#include "SafetySupport.h"
#include "store/Backups.h"
#include "store/BankIntegrity.h"
#include "store/SearchIndex.h"

#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessaro::safety {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// A copy of the demo bank with today's snapshot taken, so that opening it reads only the small
/// tables, and the root page of its question texts spoilt.
class DamagedQuestions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(store::backups::takeOfFile(m_copy.bank(), m_copy.dir() / "backups").error, "");
        testing::spoilRootPage(m_copy.bank(), "tab_exer");
    }
    DemoCopy m_copy;
};

TEST_F(DamagedQuestions, OpensButTheWholeCheckBesideTheWindowFindsIt) {
    store::DataModule module(m_copy.bank());
    ASSERT_TRUE(module.Connected()) << module.connectError();
    std::promise<store::integrity::Verdict> found;
    store::integrity::BackgroundCheck check(
        m_copy.bank(), [&](const store::integrity::Verdict& verdict) { found.set_value(verdict); });
    EXPECT_THAT(found.get_future().get().bank, HasSubstr("damaged"));
}

TEST_F(DamagedQuestions, ACallThatMeetsTheDamageStopsEveryWriteAndReportsItOnce) {
    store::DataModule module(m_copy.bank());
    ASSERT_TRUE(module.Connected()) << module.connectError();
    std::vector<std::string> reported;
    module.onDamage([&](const std::string& what) { reported.push_back(what); });
    EXPECT_FALSE(module.damaged());
    const char* readTexts = "select sum(length(A15)) from tab_exer";
    EXPECT_THROW(module.db().scalarInt(readTexts), store::DbError);
    EXPECT_TRUE(module.damaged());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], HasSubstr("malformed"));
    EXPECT_THROW(module.settings().setText(store::Setting::ProductName, "Probe"), store::DbError);
    EXPECT_THROW(module.db().scalarInt(readTexts), store::DbError);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_NE(module.settings().text(store::Setting::ProductName), "Probe");
}

TEST(WholeCheckTest, ASoundBankPassesAndAStoppedCheckSaysNothing) {
    DemoCopy copy;
    EXPECT_EQ(store::integrity::problemOfFile(copy.bank()), "");
    EXPECT_THAT(store::integrity::problemOfFile(copy.dir() / "missing.sqlite"),
                HasSubstr("no file"));
    bool called = false;
    {
        store::integrity::BackgroundCheck check(
            copy.bank(), [&](const store::integrity::Verdict&) { called = true; });
        // Destroyed at once: the check is stopped and its thread joined.
    }
    SUCCEED() << (called ? "finished before the stop" : "stopped");
}

TEST(WholeCheckTest, FindsADamagedFullTextIndexInASoundBank) {
    DemoCopy copy;
    {
        store::Database db(copy.bank().string(), store::Database::Mode::ReadWrite);
        store::SearchIndex(db).build();
        db.exec("delete from search_text_data where id > 10");
    }
    store::DataModule module(copy.bank()); // the program's connection, open meanwhile
    ASSERT_TRUE(module.Connected());
    std::promise<store::integrity::Verdict> found;
    store::integrity::BackgroundCheck check(
        copy.bank(), [&](const store::integrity::Verdict& verdict) { found.set_value(verdict); });
    const auto verdict = found.get_future().get();
    EXPECT_EQ(verdict.bank, "");
    EXPECT_THAT(verdict.searchIndex, HasSubstr("malformed"));
    // The check of a derived index never counts as damage to the bank.
    EXPECT_EQ(store::SearchIndex(module.db()).integrityProblem().empty(), false);
    EXPECT_FALSE(module.damaged());
}

} // namespace
} // namespace tessaro::safety
