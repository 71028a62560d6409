/*
 * Tests for three planning settings helpers. AnswerTimes reads and saves the per-type answer
 * minutes of one paper kind and the timer intervals the module derives from them. MusicSettings
 * drives a player callback from an on/off switch and a chosen tune. DisplaySettings keeps the look
 * and the speech rate in tab_setting. The answer-time tests seed tab_tx1 and tab_tx2 before each
 * test. The music tests record each player call as "on" or "off" followed by the file.
 */
#include "BankFixture.h"
#include "planning/AnswerTimes.h"
#include "planning/DisplaySettings.h"
#include "planning/MusicSettings.h"

namespace tessaro::testing {
namespace {

using planning::AnswerTimes;
using planning::MusicSettings;

class AnswerTimesTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        // One type is seeded for kind 1 and three for kind 2. The name of type 61 carries spaces
        // around it and is read back trimmed.
        db().exec("insert into tab_tx1 (A1, B1, time) values (61, '单选', 1.0);"
                  "insert into tab_tx2 (A1, B1, time) values (61, ' 单项选择题 ', 1.0), "
                  "(66, '多项选择题', 2.0), (71, '简答题', 5.0)");
    }
};

TEST_F(AnswerTimesTest, ListsTheTypesOfTheKindItIsGiven) {
    AnswerTimes times(*module, 2);
    const auto rows = times.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, 61);
    EXPECT_EQ(rows[0].name, "单项选择题");
    EXPECT_DOUBLE_EQ(rows[2].minutes, 5.0);
}

TEST_F(AnswerTimesTest, EachKindListsItsOwnTypes) {
    EXPECT_EQ(AnswerTimes(*module, 1).rows().size(), 1u);
    EXPECT_EQ(AnswerTimes(*module, 2).rows().size(), 3u);
    EXPECT_EQ(AnswerTimes(*module, 2).paperKind(), 2);
}

TEST_F(AnswerTimesTest, SavesMinutesAndGaugeIntervals) {
    AnswerTimes times(*module, 2);
    auto rows = times.rows();
    // 0.05 is raised to 0.1 and 45 is lowered to 30 on save. Each interval is minutes times 600,
    // for example 1.5 gives 900.
    rows[0].minutes = 1.5;
    rows[1].minutes = 0.05;
    rows[2].minutes = 45;
    ASSERT_TRUE(times.save(rows));
    EXPECT_EQ(textAt("select group_concat(time, ' ') from tab_tx2"), "1.5 0.1 30.0");
    const store::AnswerTimeTable read = module->answerTimes(2);
    EXPECT_EQ(read.typeCodes, (std::vector<int>{61, 66, 71}));
    EXPECT_EQ(read.intervals, (std::vector<int>{900, 60, 18000}));
    EXPECT_EQ(textAt("select group_concat(time, ' ') from tab_tx1"), "1.0") << "other kinds";
}

TEST_F(AnswerTimesTest, AFailingWriteStoresNothingAndTheTimesFollowTheTable) {
    AnswerTimes times(*module, 2);
    auto rows = times.rows();
    for (auto& row : rows)
        row.minutes = 3.0;
    // The trigger refuses only the update of type 71. Yet types 61 and 66 also keep their times,
    // so the save is all or nothing, and the intervals still follow the table: 1.0, 2.0 and 5.0
    // give 600, 1200 and 3000.
    db().exec("create trigger refuse before update on tab_tx2 when new.A1 = 71 "
              "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(times.save(rows));
    EXPECT_EQ(textAt("select group_concat(time, ' ') from tab_tx2"), "1.0 2.0 5.0");
    EXPECT_EQ(module->answerTimes(2).intervals, (std::vector<int>{600, 1200, 3000}));
}

TEST(AnswerTimeRulesTest, LimitsAndIntervals) {
    // limit keeps minutes within 0.1 to 30 and rounds to one decimal: 0.14 gives 0.1 and 1.46
    // gives 1.5.
    EXPECT_DOUBLE_EQ(AnswerTimes::limit(0.0), 0.1);
    EXPECT_DOUBLE_EQ(AnswerTimes::limit(0.14), 0.1);
    EXPECT_DOUBLE_EQ(AnswerTimes::limit(1.46), 1.5);
    EXPECT_DOUBLE_EQ(AnswerTimes::limit(31), 30.0);
    // Every tenth from 0.1 to 30 must map exactly to tenths times 60, so no floating-point
    // rounding loses a step.
    for (int tenths = 1; tenths <= 300; ++tenths)
        ASSERT_EQ(AnswerTimes::timerInterval(tenths / 10.0), tenths * 60) << tenths;
}

class MusicSettingsTest : public ::testing::Test {
protected:
    // Opens switched on with no file, which must not call the player.
    void SetUp() override { music.open(true, ""); }

    std::vector<std::string> calls;
    // The callback only records its calls; "/opt/tessaro" is the base under which tune files are
    // looked up in sound/.
    MusicSettings music{
        [this](const std::string& file, bool on) { calls.push_back((on ? "on " : "off ") + file); },
        "/opt/tessaro"};
};

TEST_F(MusicSettingsTest, OffThenOnWithoutATunePlaysTheFirst) {
    EXPECT_TRUE(music.switchedOn());
    EXPECT_TRUE(calls.empty()) << "opening plays nothing";
    // Switching off then on with no tune chosen plays the first tune.
    music.setSwitch(false);
    music.setSwitch(true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "on /opt/tessaro/sound/乐曲01.mid");
    EXPECT_EQ(music.file(), "/opt/tessaro/sound/乐曲01.mid");
}

TEST_F(MusicSettingsTest, ATuneChosenWhileOffWaitsForTheSwitch) {
    music.setSwitch(false);
    // A tune chosen while off reaches the player as an "off" call with its file, so switching on
    // later plays that tune.
    music.chooseTune("乐曲03");
    EXPECT_EQ(calls.back(), "off /opt/tessaro/sound/乐曲03.mid");
    music.setSwitch(true);
    EXPECT_EQ(calls.back(), "on /opt/tessaro/sound/乐曲03.mid");
    music.chooseTune("乐曲05");
    EXPECT_EQ(calls.back(), "on /opt/tessaro/sound/乐曲05.mid");
}

TEST_F(MusicSettingsTest, ReopeningShowsWhatIsHeard) {
    music.chooseTune("乐曲02");
    const std::string playing = music.file();
    EXPECT_EQ(playing, "/opt/tessaro/sound/乐曲02.mid");
    calls.clear();
    // open shows the state it is given and never calls the player. The tune is taken from the file
    // name only while switched on, and the player's file is kept either way.
    music.open(true, playing);
    EXPECT_TRUE(music.switchedOn());
    EXPECT_EQ(music.tune(), "乐曲02");
    music.open(false, playing);
    EXPECT_FALSE(music.switchedOn()) << "no music, the switch says so";
    EXPECT_FALSE(music.tune());
    EXPECT_TRUE(calls.empty()) << "opening plays nothing";
    EXPECT_EQ(music.file(), playing) << "the player's tune is kept";
    music.open(true, "");
    EXPECT_TRUE(music.switchedOn());
    EXPECT_FALSE(music.tune());
    EXPECT_EQ(MusicSettings::tunes().size(), 6u);
    EXPECT_EQ(MusicSettings::tunes().back(), "乐曲06");
}

} // namespace
} // namespace tessaro::testing

namespace tessaro::testing {
namespace {

using planning::DisplaySettings;

class DisplaySettingsTest : public BankFixture {};

TEST_F(DisplaySettingsTest, LookIsKeptInTheBankAndLightWithoutOne) {
    DisplaySettings settings(*module);
    // With nothing stored, the look is Light.
    EXPECT_EQ(settings.look(), ui::LookChoice::Light);
    for (ui::LookChoice choice :
         {ui::LookChoice::Dark, ui::LookChoice::FollowSystem, ui::LookChoice::Light}) {
        settings.setLook(choice);
        EXPECT_EQ(DisplaySettings(*module).look(), choice);
    }
    // The loop ends on Light, which is stored as the text "light".
    EXPECT_EQ(textAt("select value from tab_setting where name = 'LookChoice'"), "light");
}

TEST_F(DisplaySettingsTest, ReadingSpeedIsKeptWithinItsSteps) {
    struct Case {
        const char* stored;
        int steps;
    };
    // Stored text is clamped to -5 to 5 steps; text that is not a whole integer, including the
    // empty string, gives 0.
    const Case cases[] = {{"3", 3},    {"-5", -5}, {"9", 5}, {"-40", -5},
                          {"fast", 0}, {"2x", 0},  {"", 0},  {"0", 0}};
    for (const Case& c : cases) {
        db().exec("insert or replace into tab_setting (name, value) values ('SpeechRate', '" +
                  std::string(c.stored) + "')");
        EXPECT_EQ(DisplaySettings(*module).speechRate(), c.steps) << c.stored;
    }
    DisplaySettings settings(*module);
    // 12 is clamped to 5 before it is stored.
    settings.setSpeechRate(12);
    EXPECT_EQ(textAt("select value from tab_setting where name = 'SpeechRate'"), "5");
    settings.setSpeechRate(-2);
    EXPECT_EQ(settings.speechRate(), -2);
    // Steps map to engine speed as steps divided by 5, so -2 gives -0.4, and 5 and -5 give the
    // ends 1.0 and -1.0.
    EXPECT_DOUBLE_EQ(settings.engineSpeed(), -0.4);
    EXPECT_DOUBLE_EQ(DisplaySettings::engineRate(5), 1.0);
    EXPECT_DOUBLE_EQ(DisplaySettings::engineRate(-5), -1.0);
    EXPECT_DOUBLE_EQ(DisplaySettings::engineRate(0), 0.0);
}

} // namespace
} // namespace tessaro::testing
