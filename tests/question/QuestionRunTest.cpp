// The question run practice and exam share: which commands its state enables, how it shows a
// question's void and note state, and an answer passing through it to the bank.
#include "question/QuestionRun.h"

#include "BankFixture.h"
#include "store/QuestionTypes.h"

namespace tessaro::testing {
namespace {

using question::enabledCommands;
using Missing = question::QuestionRun::Missing;
using question::QuestionRow;
using question::QuestionRun;
using question::RunCommand;
using question::RunCommands;
using question::RunState;

constexpr std::array kAllCommands = {
    RunCommand::Previous,    RunCommand::Next,     RunCommand::Answer,
    RunCommand::Explanation, RunCommand::Points,   RunCommand::Note,
    RunCommand::Void,        RunCommand::Bookmark, RunCommand::Input};

RunCommands commandsOf(const std::vector<RunCommand>& commands) {
    RunCommands set;
    for (RunCommand command : commands)
        set = set.with(command);
    return set;
}

struct CommandCase {
    const char* name;
    RunState state;
    std::vector<RunCommand> enabled;
};

class RunCommandTable : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RunCommandTable, TheStateDecidesEveryCommand) {
    const RunCommands got = enabledCommands(GetParam().state);
    const RunCommands want = commandsOf(GetParam().enabled);
    for (RunCommand command : kAllCommands)
        EXPECT_EQ(got.has(command), want.has(command)) << "command " << int(command);
}

using C = RunCommand;

// RunState: current, size, revealed, selfAssessed, hasExplanation, hasPoints, voidable,
// answerable, paused.
INSTANTIATE_TEST_SUITE_P(
    States, RunCommandTable,
    ::testing::Values(CommandCase{"NothingOnScreen",
                                  {0, 5, false, false, true, true, true, true, false},
                                  {C::Note, C::Input}},
                      CommandCase{"FirstOfManyUnanswered",
                                  {1, 5, false, false, true, true, true, true, false},
                                  {C::Next, C::Note, C::Void, C::Bookmark, C::Input}},
                      CommandCase{"MiddleAnswered",
                                  {3, 5, true, false, true, true, true, true, false},
                                  {C::Previous, C::Next, C::Answer, C::Explanation, C::Points,
                                   C::Note, C::Void, C::Bookmark, C::Input}},
                      CommandCase{
                          "LastRevealedWithoutExplanationOrPoints",
                          {5, 5, true, false, false, false, true, true, false},
                          {C::Previous, C::Answer, C::Note, C::Void, C::Bookmark, C::Input}},
                      CommandCase{"SelfAssessedHasNoKeyToCompare",
                                  {2, 5, true, true, true, false, true, true, false},
                                  {C::Previous, C::Next, C::Explanation, C::Note, C::Void,
                                   C::Bookmark, C::Input}},
                      CommandCase{"ReciteCannotVoid",
                                  {2, 3, true, false, true, true, false, true, false},
                                  {C::Previous, C::Next, C::Answer, C::Explanation, C::Points,
                                   C::Note, C::Bookmark, C::Input}},
                      CommandCase{"ExamAnswering",
                                  {2, 3, false, false, true, true, false, true, false},
                                  {C::Previous, C::Next, C::Note, C::Bookmark, C::Input}},
                      CommandCase{"ExamPausedOffersNothingOnTheQuestion",
                                  {2, 3, false, false, true, true, false, true, true},
                                  {}},
                      CommandCase{"ExamReview",
                                  {2, 3, true, false, true, true, true, false, false},
                                  {C::Previous, C::Next, C::Answer, C::Explanation, C::Points,
                                   C::Note, C::Void, C::Bookmark}},
                      CommandCase{"OnlyQuestion",
                                  {1, 1, false, false, false, false, true, true, false},
                                  {C::Note, C::Void, C::Bookmark, C::Input}}),
    [](const auto& info) { return std::string(info.param.name); });

/// A run over three questions of the sample bank: a single choice, a multiple choice with two
/// points and a self-assessed one.
class QuestionRunTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        addSampleTree();
        addQuestion("Q1", "B", "100101", store::types::kSingleChoice, {"ABCDEF0001"});
        addQuestion("Q2", "AC", "100101", store::types::kMultipleChoice,
                    {"ABCDEF0001", "ABCDEF0002"});
        addQuestion("Q3", "1", "100101", store::types::kShortAnswer);
        run = makeRun(Missing::Quiet);
        run->setRows(readRows());
        run->changed = [this] { ++changes; };
    }

    std::unique_ptr<QuestionRun> makeRun(Missing missing) {
        return std::make_unique<QuestionRun>(
            *module, store::ReviewSource::Practice,
            [this](const question::Notice& notice) { said.push_back(notice.text); }, missing);
    }

    std::vector<QuestionRow> readRows() {
        std::vector<QuestionRow> rows;
        auto st = db().prepare(std::string("select ") + question::kQuestionColumns +
                               " from tab_answ order by A1");
        while (st.step())
            rows.push_back(question::readQuestionRow(st));
        return rows;
    }

    std::unique_ptr<QuestionRun> run;
    std::vector<std::string> said;
    int changes = 0;
};

TEST_F(QuestionRunTest, ShowingAQuestionLoadsItsContentAndPage) {
    run->show(2, "CA");
    EXPECT_EQ(run->current(), 2);
    EXPECT_EQ(run->content().id, "Q2");
    EXPECT_TRUE(run->content().found);
    EXPECT_EQ(run->page(), question::kMultiple);
    EXPECT_EQ(run->answer(), "AC") << "the page shows the answer in option order";
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(said.empty());
}

TEST_F(QuestionRunTest, TheCommandsFollowTheRowOnScreen) {
    run->setVoidable(true);
    run->show(3, "");
    run->setRevealed(true);
    EXPECT_FALSE(run->enabled(RunCommand::Answer)) << "a self-assessed question has no key";
    EXPECT_FALSE(run->enabled(RunCommand::Points));
    EXPECT_FALSE(run->enabled(RunCommand::Next));
    run->show(2, "");
    EXPECT_TRUE(run->enabled(RunCommand::Answer));
    EXPECT_TRUE(run->enabled(RunCommand::Points));
    EXPECT_TRUE(run->enabled(RunCommand::Explanation)) << "the fixture's explanation is empty";
    run->setExplanations({true, false, true});
    EXPECT_FALSE(run->enabled(RunCommand::Explanation)) << "the run's own flags decide";
}

TEST_F(QuestionRunTest, VoidStateIsAValueShownWithTheQuestion) {
    run->mutableRow(1).F1 = 1;
    run->mutableRow(2).F1 = 2;
    run->show(1, "");
    EXPECT_TRUE(run->voided());
    EXPECT_EQ(run->statusLine(), "本题已被您作废！");
    run->show(2, "");
    EXPECT_FALSE(run->voided());
    EXPECT_EQ(run->statusLine(), "本题是您加入的题目！");
    run->markVoided(true);
    EXPECT_TRUE(run->voided());
    EXPECT_EQ(run->statusLine(), "本题已被您作废！");
    run->markVoided(false);
    EXPECT_FALSE(run->voided());
    EXPECT_EQ(run->statusLine(), "本题曾被作废，现已被您取消！");
    run->setShowsVoidState(false);
    run->show(1, "");
    EXPECT_FALSE(run->voided()) << "a run that hides void state shows none";
    EXPECT_EQ(run->statusLine(), "");
}

TEST_F(QuestionRunTest, TheNoteStateFollowsTheSavedNote) {
    run->show(1, "");
    EXPECT_FALSE(run->hasNote());
    EXPECT_STREQ(question::noteCaption(run->hasNote()), "笔记");
    const int before = changes;
    run->noteSaved("记住");
    EXPECT_TRUE(run->hasNote());
    EXPECT_STREQ(question::noteCaption(run->hasNote()), "有内容");
    EXPECT_EQ(run->rowAt(1).A14, "记住");
    EXPECT_GT(changes, before);
    run->noteSaved("  ");
    EXPECT_FALSE(run->hasNote()) << "a blank note is no note";
}

TEST_F(QuestionRunTest, AnOrderShowsOnlyItsRows) {
    run->show(1, "");
    run->setOrder({2, 0});
    EXPECT_EQ(run->current(), 0) << "nothing is on screen after a new order";
    ASSERT_EQ(run->size(), 2);
    EXPECT_EQ(run->rowAt(1).A1, "Q3");
    EXPECT_EQ(run->rowAt(2).A1, "Q1");
    run->show(2, "");
    EXPECT_EQ(run->content().id, "Q1");
}

TEST_F(QuestionRunTest, PausingStopsInputAndOptions) {
    run->show(1, "");
    run->pressOption(0);
    EXPECT_EQ(run->answer(), "A");
    run->setPaused(true);
    run->pressOption(1);
    EXPECT_EQ(run->answer(), "A") << "a paused run takes no input";
    EXPECT_EQ(run->keyRule('\r').action, question::KeyAction::None);
    run->setPaused(false);
    run->setAnswerable(false);
    run->pressOption(1);
    EXPECT_EQ(run->answer(), "A") << "a run that takes no answers keeps the page";
}

TEST_F(QuestionRunTest, BookmarksGoToTheBankAndBack) {
    run->show(2, "");
    EXPECT_FALSE(run->bookmarked());
    EXPECT_TRUE(run->toggleBookmark());
    EXPECT_TRUE(run->bookmarked(2));
    EXPECT_EQ(intAt("select count(*) from tab_mark where qid = 'Q2'"), 1);
    auto other = makeRun(Missing::Quiet);
    other->setRows(readRows());
    EXPECT_TRUE(other->bookmarked(2)) << "a new run reads the marks of the bank";
    EXPECT_FALSE(run->toggleBookmark());
    EXPECT_EQ(intAt("select count(*) from tab_mark"), 0);
}

struct MissingCase {
    const char* name;
    Missing missing;
    std::vector<std::string> said;
};

class MissingQuestionTest : public QuestionRunTest,
                            public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingQuestionTest, AMissingTextIsReportedOnlyWhenAskedFor) {
    db().exec("delete from tab_exer where A1 = 'Q1'");
    auto quiet = makeRun(GetParam().missing);
    quiet->setRows(readRows());
    quiet->show(1, "");
    EXPECT_FALSE(quiet->content().found);
    EXPECT_FALSE(quiet->content().failed);
    EXPECT_EQ(said, GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(Modes, MissingQuestionTest,
                         ::testing::Values(MissingCase{"Quiet", Missing::Quiet, {}},
                                           MissingCase{
                                               "Reported", Missing::Reported, {"找不到该试题！"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestionRunTest, AnAnswerFromThePageReachesTheBankWithItsCounters) {
    run->show(2, "");
    run->pressOption(2);
    run->pressOption(0);
    run->recorder().RecordAnswer(run->mutableRow(2), run->answer());
    EXPECT_EQ(textAt("select E2||E2_1||E3||E4 from tab_answ where A1 = 'Q2'"), "ACAC10");
    EXPECT_EQ(run->rowAt(2).E2_1, "AC") << "the row in the run follows the bank";
    EXPECT_EQ(textAt("select A2||A3 from tab_rz"), "10") << "one answer, not wrong";
    EXPECT_EQ(intAt("select count(*) from tab_revlog where qid = 'Q2'"), 1);
}

} // namespace
} // namespace tessaro::testing
