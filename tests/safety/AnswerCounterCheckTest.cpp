// The bank check against a bank that was really practised: clean after practice over several
// days, and every broken answer counter or an emptied daily log is named.
#include "SafetySupport.h"
#include "store/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessaro::safety {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

class AnsweredBank : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_copy = new DemoCopy;
        store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 18);
        store::ScopedClock scope(clock);
        std::mt19937 random(20260518);
        store::DataModule module(s_copy->bank());
        ASSERT_TRUE(module.Connected()) << module.connectError();
        practiseEveryChapter(module, 1, random, 0.4);
        practiseEveryChapter(module, 3, random, 0.3); // the same day: changed answers count
        clock.advance(std::chrono::hours(24));
        practiseEveryChapter(module, 2, random, 0.3);
        clock.advance(std::chrono::hours(48));
        practiseEveryChapter(module, 3, random, 0.2);
    }
    static void TearDownTestSuite() { delete s_copy; }

    /// A copy of the practised bank with one statement applied.
    fs::path spoiled(const std::string& sql) {
        const fs::path file = s_copy->dir() / "spoiled.sqlite";
        fs::copy_file(s_copy->bank(), file, fs::copy_options::overwrite_existing);
        store::Database db(file.string(), store::Database::Mode::ReadWrite);
        db.exec(sql);
        return file;
    }

    static DemoCopy* s_copy;
};

DemoCopy* AnsweredBank::s_copy = nullptr;

TEST_F(AnsweredBank, PractiseOverSeveralDaysLeavesNoProblem) {
    store::Database db(s_copy->bank().string(), store::Database::Mode::ReadOnly);
    ASSERT_GT(db.scalarInt("select sum(E3) from tab_answ").value_or(0), 300);
    ASSERT_GT(db.scalarInt("select count(*) from tab_answ where E4 < 0").value_or(0), 10);
    ASSERT_EQ(db.scalarInt("select count(*) from tab_rz").value_or(0), 3);
    EXPECT_THAT(bankProblems(s_copy->bank()), IsEmpty());
}

struct Spoil {
    const char* name;
    const char* sql;
    const char* named; ///< a problem line must start with this
};

class BrokenCounter : public AnsweredBank, public ::testing::WithParamInterface<Spoil> {};

TEST_P(BrokenCounter, IsNamed) {
    const auto problems = bankProblems(spoiled(GetParam().sql));
    std::string all;
    bool named = false;
    for (const auto& line : problems) {
        all += line + "\n";
        named = named || line.starts_with(GetParam().named);
    }
    EXPECT_TRUE(named) << "listed:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Counters, BrokenCounter,
    ::testing::Values(
        Spoil{"chapter_answers_lost", "update tab_kmmc set D1 = D1 - 1 where C1 = '1'",
              "tab_kmmc [1]: D1"},
        Spoil{"chapter_answered_inflated", "update tab_kmmc set C4 = C3 + 1 where C1 = '2'",
              "tab_kmmc [2]: C4"},
        Spoil{"chapter_wrong_beyond_answers", "update tab_kmmc set D2 = D1 + 1 where C1 = '3'",
              "tab_kmmc [3]: D2"},
        Spoil{"chapter_wrong_forgotten", "update tab_kmmc set D2 = 0 where C1 = '1'",
              "tab_kmmc [1]: D2"},
        Spoil{"point_answers_added",
              "update tab_rule set q2 = q2 + 1 where ftid = (select K3 from tab_answ where K3 <> "
              "'' order by A1 limit 1)",
              "tab_rule ["},
        Spoil{"point_wrong_beyond_answers", "update tab_rule set q4 = q2 + 1 where q2 > 0",
              "tab_rule ["},
        Spoil{"point_answered_inflated", "update tab_rule set q1 = q + 1 where q > 0",
              "tab_rule ["},
        Spoil{"top_entry_answers_lost",
              "update tab_fgmc set q2 = q2 - 1 where length(id) = 2 "
              "and q2 > 0",
              "tab_fgmc ["},
        Spoil{"section_answers_lost", "update tab_fgmc set q2 = 0 where length(id) = 6",
              "tab_fgmc ["},
        Spoil{"day_answers_lost", "update tab_rz set A2 = A2 - 1 where A1 = '2026-05-19'",
              "tab_rz: the days' answers"},
        Spoil{"day_wrong_questions_beyond", "update tab_rz set B2 = B1 + 1", "tab_rz ["},
        Spoil{"daily_log_emptied", "delete from tab_rz", "tab_rz: the days' answers"},
        Spoil{"question_history_changed",
              "update tab_answ set E3 = E3 + 1 where A1 = (select A1 from tab_answ where E3 > 0 "
              "order by A1 limit 1)",
              "tab_kmmc ["}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tessaro::safety
