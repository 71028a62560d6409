#pragma once

#include "PracticeOptions.h"
#include "question/AnswerCodec.h"
#include "question/Notice.h"
#include "question/QuestionContent.h"
#include "question/QuestionRow.h"
#include "question/QuestionRun.h"
#include "store/AnswerTimeTable.h"
#include "store/Clock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::practice {

using question::Notice;

/// A question-type button: tag 0 for all types, else the type code.
struct TypeButton {
    int tag = 0;
    std::string caption;
    bool enabled = true;
};

/// A question-number button of the shown group and the faces it wears.
struct NumberButton {
    bool enabled = false;
    int tag = 0; ///< record number of its question, 0 when it stands for none
    question::Verdict up = question::Verdict::Unanswered;
    question::Verdict down = question::Verdict::Unanswered;
    bool marked = false; ///< its question is bookmarked
};

enum class MarkMode { Leaving, Checking, Silent };
enum class GroupMove { First, Previous, Next };

/// One practice run over a question list, without its window: the type filter, the groups of
/// 20 numbered questions, recording and checking, recite mode, the time gauge and the
/// stopwatch, over the question run that holds the question on screen and its answer page.
/// Record numbers count from 1 in the filtered list. The window draws what this holds and
/// forwards the learner's actions to it.
class PracticeSession {
public:
    static constexpr int kGroupSize = 20;
    static constexpr int kGaugeSteps = 100;
    static constexpr const char* kUnvoidCaption = "取消作废";

    /// The type buttons offer the types of a paper kind; the gauge runs by its answer times.
    PracticeSession(store::DataModule& module, PracticeOptions options, int paperKind,
                    store::AnswerTimeTable answerTimes);
    const PracticeOptions& options() const { return m_options; }

    /// Where messages go; the window shows them modally.
    std::function<void(const Notice&)> notify;

    /// Clears every question's answer of the previous run, loads the list and builds the type
    /// buttons. False when the list is empty.
    bool LoadQuestionList(const store::QuestionListQuery& list);
    /// The list the run was loaded from.
    const store::QuestionListQuery& questionList() const { return m_list; }
    /// The window shows: all types, group 1, its first question; the stopwatch starts.
    void start();
    /// The window closes (in any way): records the question on screen and adds the run's time
    /// to today's log. Runs once; later calls do nothing.
    void close();
    bool closed() const { return m_closed; }

    // Types.
    const std::vector<TypeButton>& typeButtons() const { return m_types; }
    int selectedType() const { return m_selectedType; }
    void selectType(int index);
    const std::string& typeLabel() const { return m_typeLabel; }

    // Groups and numbers.
    void SetupGroup(GroupMove move, int total);
    void pressNumber(int index);
    const std::array<NumberButton, kGroupSize>& numberButtons() const { return m_numbers; }
    int selectedNumber() const { return m_selectedNumber; }
    int groups() const { return m_groups; }
    int total() const { return m_total; }
    int groupNo() const { return m_groupNo; }
    int groupFirst() const { return m_groupFirst; }
    int groupCount() const { return m_groupCount; }
    bool previousGroupEnabled() const { return m_previousGroupEnabled; }
    bool nextGroupEnabled() const { return m_nextGroupEnabled; }

    // Moving.
    void ShowQuestion(int previous, int target);
    void previousQuestion();
    void nextQuestion();
    void previousGroup();
    void nextGroup();
    bool previousEnabled() const { return m_run.enabled(question::RunCommand::Previous); }
    bool nextEnabled() const { return m_run.enabled(question::RunCommand::Next); }

    // The question on screen.
    /// The question run the window's question view shows.
    question::QuestionRun& run() { return m_run; }
    const question::QuestionRun& run() const { return m_run; }
    int current() const { return m_run.current(); }
    int listSize() const { return m_run.size(); }
    const question::QuestionRow* currentRow() const { return m_run.currentRow(); }
    const question::QuestionRow& rowAt(int record) const { return m_run.rowAt(record); }
    const question::QuestionContent& content() const { return m_run.content(); }
    const std::string& positionText() const { return m_position; }       ///< Label12
    const std::string& occurrenceText() const { return m_occurrence; }   ///< Label15
    const std::string& statusLine() const { return m_run.statusLine(); } ///< Label21
    const std::string& editedLine() const { return m_edited; }           ///< Label24

    // The answer page.
    int page() const { return m_run.page(); }
    const question::PageState& pageState() const { return m_run.pageState(); }
    void setPageState(const question::PageState& state) { m_run.setPageState(state); }
    void pressOption(int index) { m_run.pressOption(index); }
    void setFillText(const std::string& text) { m_run.setFillText(text); }
    void setChoice(int choice) { m_run.setChoice(choice); }
    /// Applies a key; returns what it did.
    question::KeyAction handleKey(char key);

    // Commands.
    void MarkAnswer(int record, MarkMode mode);
    void check(); ///< "完成"
    bool answerEnabled() const { return m_run.enabled(question::RunCommand::Answer); }
    bool explanationEnabled() const { return m_run.enabled(question::RunCommand::Explanation); }
    bool pointsEnabled() const { return m_run.enabled(question::RunCommand::Points); }
    std::string noteCaption() const { return question::noteCaption(m_run.hasNote()); }
    /// The void button's caption: the run's own, or kUnvoidCaption on a voided question.
    std::string voidCaption() const {
        return m_run.voided() ? kUnvoidCaption : m_options.voidCaption;
    }
    void toggleVoid();
    /// Bookmarks the question on screen, or takes its bookmark away; its number shows it.
    void toggleBookmark();
    /// Whether the question on screen is bookmarked.
    bool bookmarked() const { return m_run.bookmarked(); }

    /// Recite mode: each question is shown with its key as the answer and its explanation
    /// open, and nothing is recorded: no answer, no counter, no time, no schedule. Turning it
    /// on records the answer on screen first, as leaving the question would; turning it off
    /// shows the question again as the learner left it.
    void setRecite(bool on);
    bool recite() const { return m_recite; }
    /// The question on screen was corrected in the edit window: its key, type, points, edit
    /// count and content are read again, and the edited mark follows the edit count.
    void questionEdited();
    /// Stores the note of the question on screen; the caption follows it.
    void saveNote(const std::string& text);
    /// "答案": the comparison to show; the panel counts as open afterwards.
    question::Comparison openComparison();
    void closePanel() { m_panelOpen = false; }
    bool panelOpen() const { return m_panelOpen; }

    // Time.
    int gauge() const;
    int gaugeInterval() const { return m_interval; }
    bool gaugeRunning() const { return m_gaugeOn; }
    /// The question's time stands still while another window (the edit window) has the
    /// learner, and runs on from where it stood afterwards.
    void pauseGauge();
    void resumeGauge();
    /// Called by the window's timer: when the question's time is up, stops the gauge, says so
    /// and marks the question (CSBS = "Y"). The question can still be answered.
    void pollGauge();
    std::string stopwatchText() const;

private:
    question::QuestionRow& mutableRow(int record) { return m_run.mutableRow(record); }
    void applyFilter(int typeCode);
    std::string shownAnswer(const question::QuestionRow& row) const;
    void showState(const question::QuestionRow& row);
    int buttonIndexOf(int record) const { return record - m_groupFirst; }
    void say(const std::string& title, const std::string& text, tessaro::ui::MsgPage page);

    store::DataModule& m_module;
    int m_paperKind;
    store::AnswerTimeTable m_answerTimes;
    PracticeOptions m_options;
    question::QuestionRun m_run;
    store::QuestionListQuery m_list;
    int m_filterType = -1;

    std::vector<TypeButton> m_types;
    int m_selectedType = -1;
    std::string m_typeLabel = "主\n观";

    std::array<NumberButton, kGroupSize> m_numbers{};
    int m_selectedNumber = -1;
    int m_groups = 0, m_total = 0, m_groupNo = 0, m_groupFirst = 1, m_groupCount = 0;
    bool m_previousGroupEnabled = false, m_nextGroupEnabled = false;

    std::string m_position, m_occurrence, m_edited;

    bool m_panelOpen = false;

    int m_interval = 600;
    bool m_gaugeOn = false;
    int m_gaugeFrozen = 0;
    store::Clock::TimePoint m_gaugeStart{};
    std::optional<store::Clock::TimePoint> m_gaugePausedAt;
    bool m_openOnLast = false;
    store::Clock::TimePoint m_started{};
    bool m_closed = false;
    bool m_recite = false;
};

} // namespace tessaro::practice
