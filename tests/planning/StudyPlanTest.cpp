#include "planning/StudyPlan.h"

#include "BankFixture.h"
#include "store/PlanSettingsStore.h"

namespace tessaro::testing {
namespace {

using planning::PlanEntry;
using planning::StudyPlan;

class StudyPlanTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        db().exec("insert into tab_plan values (0, 50, 60, '2026-06-19', 60, 7200)");
    }
    std::string planRow() {
        return textAt("select PlanMark || '|' || PlanAmount || '|' || PlanTime || '|' || "
                      "coalesce(ExamDate, '') || '|' || LeastMark || '|' || ExamTime "
                      "from tab_plan");
    }
};

TEST_F(StudyPlanTest, ShowsTheStoredPlanAndCountdown) {
    StudyPlan plan(*module);
    plan.load();
    EXPECT_EQ(plan.entry().mark, 0);
    EXPECT_EQ(plan.entry().amount, "50");
    EXPECT_EQ(plan.entry().minutes, "60");
    EXPECT_EQ(plan.entry().examDate, "2026-06-19");
    EXPECT_EQ(plan.daysLeft(), 30);
    EXPECT_EQ(plan.countdown().number, "30");
    EXPECT_EQ(plan.buttonCaption(), "设定");
    EXPECT_TRUE(plan.amountEnabled());
    EXPECT_FALSE(plan.minutesEnabled());
}

TEST_F(StudyPlanTest, WritesOnlyOnSaveAndKeepsTheExamSettings) {
    StudyPlan plan(*module);
    plan.load();
    const std::string before = planRow();
    const PlanEntry typed{1, "50", "90", "2026-05-25"};
    plan.press(typed);
    EXPECT_TRUE(plan.editing());
    EXPECT_EQ(plan.buttonCaption(), "保存");
    EXPECT_EQ(planRow(), before) << "设定 stores nothing";
    plan.press(typed);
    EXPECT_FALSE(plan.editing());
    EXPECT_EQ(plan.buttonCaption(), "设定");
    EXPECT_EQ(planRow(), "1|50|90|2026-05-25|60|7200");
    EXPECT_EQ(plan.countdown().number, "5");
    EXPECT_TRUE(plan.minutesEnabled());
}

TEST_F(StudyPlanTest, EditingDiscardedWhenTheWindowClosesWithoutSaving) {
    const std::string before = planRow();
    {
        StudyPlan plan(*module);
        plan.load();
        plan.press({1, "1", "2", "2027-01-01"});
    }
    EXPECT_EQ(planRow(), before);
}

TEST_F(StudyPlanTest, AnEmptyPlanTableReceivesItsRow) {
    db().exec("delete from tab_plan");
    StudyPlan plan(*module);
    plan.load();
    EXPECT_EQ(plan.entry().amount, "0");
    EXPECT_FALSE(plan.daysLeft());
    plan.press({});
    plan.press({0, "30", "", "2026-05-20"});
    EXPECT_EQ(intAt("select count(*) from tab_plan"), 1);
    EXPECT_EQ(textAt("select PlanAmount || '|' || PlanTime || '|' || ExamDate from tab_plan"),
              "30|0|2026-05-20");
    EXPECT_EQ(plan.countdown().heading, "祝考试成功！");
}

TEST_F(StudyPlanTest, AStoredDayThatIsNoDateOpensWithoutCountdown) {
    for (const char* stored : {"", "next spring", "2026-02-30"}) {
        db().prepare("update tab_plan set ExamDate = ?").bind(1, stored).run();
        StudyPlan plan(*module);
        plan.load();
        EXPECT_EQ(plan.entry().examDate, "") << stored;
        EXPECT_FALSE(plan.countdown().numberShown) << stored;
        plan.press(plan.entry());
        plan.press({0, "50", "60", "2026-05-21"});
        EXPECT_EQ(plan.countdown().number, "1") << stored;
    }
}

TEST(ExamDayTest, TakesDatesWithOrWithoutLeadingZerosAndNothingElse) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"2027-06-01", "2027-06-01"},
        {"2027-6-1", "2027-06-01"},
        {" 2027-12-9 ", "2027-12-09"},
        {"", ""},
        {"  ", ""},
        {"2027-13-1", std::nullopt},
        {"2027-2-30", std::nullopt},
        {"2027-6", std::nullopt},
        {"27-6-1", std::nullopt},
        {"2027-6-1-", std::nullopt},
        {"2027-006-1", std::nullopt},
        {"2027-6-", std::nullopt},
        {"2027--1", std::nullopt},
        {"2027-6-1x", std::nullopt}};
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(StudyPlan::examDay(typed), expected) << "\"" << typed << "\"";
}

TEST_F(StudyPlanTest, AMistypedDayIsRefusedAndTheStoredDayKept) {
    StudyPlan plan(*module);
    plan.load();
    const std::string before = planRow();
    plan.press(plan.entry());
    EXPECT_EQ(plan.press({0, "40", "60", "2027-6-31"}), StudyPlan::kBadExamDate);
    EXPECT_TRUE(plan.editing()) << "the learner can correct the day";
    EXPECT_EQ(planRow(), before);
    EXPECT_EQ(plan.daysLeft(), 30);
    EXPECT_EQ(plan.press({0, "40", "60", "2026-6-29"}), "");
    EXPECT_EQ(planRow(), "0|40|60|2026-06-29|60|7200");
    EXPECT_EQ(plan.entry().examDate, "2026-06-29");
    EXPECT_EQ(plan.daysLeft(), 40);
}

TEST(FieldNumberTest, TakesAtMostThreeDigits) {
    EXPECT_EQ(StudyPlan::fieldNumber(""), 0);
    EXPECT_EQ(StudyPlan::fieldNumber("90"), 90);
    EXPECT_EQ(StudyPlan::fieldNumber("999"), 999);
    EXPECT_EQ(StudyPlan::fieldNumber("1234"), 123);
    EXPECT_EQ(StudyPlan::fieldNumber("12a"), 12);
}

TEST_F(StudyPlanTest, TheStoreWritesThePlanIntoTheFirstRowOnly) {
    db().exec("insert into tab_plan values (1, 1, 1, '2030-01-01', 1, 1)");
    store::PlanSettingsStore(*module).writeStudyPlan({1, 20, 45}, "");
    EXPECT_EQ(textAt("select group_concat(PlanMark || '|' || PlanAmount || '|' || PlanTime || '|' "
                     "|| coalesce(ExamDate, '-') || '|' || ExamTime, ' ') from tab_plan"),
              "1|20|45|-|7200 1|1|1|2030-01-01|1");
}

} // namespace
} // namespace tessaro::testing
