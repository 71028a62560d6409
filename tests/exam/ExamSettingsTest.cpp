#include "exam/ExamSettings.h"

#include "ExamFixture.h"

namespace tessaro::exam {
namespace {

class ExamSettingsTest : public ExamFixture {
protected:
    /// Kind 2 of the fixture has full marks 60 (6 × 10); this makes them 150.
    void fullMarks150() { db().exec("update tab_tx2 set B2 = 15 where A1 = 71"); }
};

TEST_F(ExamSettingsTest, ShowsMinutesOfTheStoredSeconds) {
    setPlan(60, 5400);
    ExamSettings settings(*module, 1);
    EXPECT_FALSE(settings.load());
    EXPECT_EQ(settings.leastMarkText(), "60");
    EXPECT_EQ(settings.minutesText(), "90");
    EXPECT_EQ(settings.totalMarks(), 110);
}

TEST_F(ExamSettingsTest, EachKindKeepsItsOwnPassMark) {
    // The shared pass mark of 120 is more than kind 2's 60 marks: that kind starts from its
    // full marks, kind 1 (110 marks) from 110; a mark saved for one kind leaves the other alone.
    setPlan(120, 5400);
    store::PlanSettingsStore plan(*module);
    EXPECT_EQ(plan.passMark(2), 60);
    EXPECT_EQ(plan.passMark(1), 110);
    ExamSettings kind2(*module, 2);
    EXPECT_FALSE(kind2.load());
    EXPECT_EQ(kind2.leastMarkText(), "60");
    kind2.setLeastMarkText("36");
    ASSERT_TRUE(kind2.save());
    EXPECT_EQ(plan.passMark(2), 36);
    EXPECT_EQ(plan.passMark(1), 110);
    ExamSettings kind1(*module, 1);
    kind1.load();
    EXPECT_EQ(kind1.leastMarkText(), "110");
}

struct EditCase {
    const char* typed;
    const char* shown;
    bool cutBack;
};

class PassMarkEditTest : public ExamSettingsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PassMarkEditTest, NeverAboveFullMarks) {
    ExamSettings settings(*module, 1); // full marks 110
    settings.load();
    EXPECT_EQ(settings.setLeastMarkText(GetParam().typed), GetParam().cutBack);
    EXPECT_EQ(settings.leastMarkText(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, PassMarkEditTest,
                         ::testing::Values(EditCase{"", "0", false}, EditCase{"110", "110", false},
                                           EditCase{"111", "110", true},
                                           EditCase{"999", "110", true},
                                           EditCase{"75", "75", false},
                                           EditCase{"075", "75", false},
                                           EditCase{"1234", "110", true}));

TEST_F(ExamSettingsTest, DefaultsAreHalfTheMarksAndTwoHours) {
    fullMarks150();
    setPlan(10, 600);
    ExamSettings settings(*module, 2);
    settings.load();
    EXPECT_FALSE(ExamSettings::defaultsEnabled(false, false));
    EXPECT_TRUE(ExamSettings::defaultsEnabled(false, true));
    settings.applyDefaults(true, false);
    EXPECT_EQ(settings.leastMarkText(), "75");
    EXPECT_EQ(settings.minutesText(), "10");
    settings.applyDefaults(false, true);
    EXPECT_EQ(settings.minutesText(), "120");
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(textAt("select ExamTime from tab_plan"), "7200");
    EXPECT_EQ(store::PlanSettingsStore(*module).passMark(2), 75);
}

TEST_F(ExamSettingsTest, UnsavedChangesStayOutOfTheBank) {
    setPlan(60, 9000);
    {
        ExamSettings settings(*module, 1);
        settings.load();
        settings.setLeastMarkText("80");
        settings.setMinutesText("45");
    }
    EXPECT_EQ(textAt("select LeastMark || '|' || ExamTime from tab_plan"), "60|9000");
}

TEST_F(ExamSettingsTest, FailedSaveIsReported) {
    ExamSettings settings(*module, 1);
    settings.load();
    db().exec("delete from tab_plan");
    EXPECT_FALSE(settings.save());
}

} // namespace
} // namespace tessaro::exam
