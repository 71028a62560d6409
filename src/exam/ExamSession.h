#pragma once

#include "Stopwatch.h"
#include "question/AnswerCodec.h"
#include "question/Notice.h"
#include "question/QuestionContent.h"
#include "question/QuestionRow.h"
#include "question/QuestionRun.h"
#include "store/PaperStore.h"
#include "store/PlanSettingsStore.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::exam {

using question::Notice;
using question::QuestionContent;
using question::QuestionRow;

/// "new" while a paper is answered, "old" while a marked or stored paper is reviewed.
enum class PaperMode { New, Old };

/// The faces of a question button of the grid fcBG_th.
enum class GridFace {
    NotAnswered, ///< vrelup.bmp / vreldw.bmp (also every button in mode "new" when pressed)
    Answered,    ///< vrelover.bmp up (mode "new")
    Right,       ///< vrelyes.bmp / vreldw_r.bmp (review)
    Wrong        ///< vrelno.bmp / vreldw_w.bmp (review)
};
/// The picture files of a face below the asset folder ("pic/vrelup.bmp" ...).
const char* upPicture(GridFace face);
const char* downPicture(GridFace face);
/// The seven pictures the exam window loads when it is created.
const std::array<const char*, 7>& gridPictures();

/// One question button: button i stands for question i while i is at most the paper's question
/// count; the others (a paper shorter than the grid's 80) are disabled with tag 0.
struct GridButton {
    bool enabled = false;
    int tag = 0;
    GridFace up = GridFace::NotAnswered;
    GridFace down = GridFace::NotAnswered;
    bool marked = false; ///< its question is bookmarked
};

/// What the hand-in ("交卷", and "关闭" while answering) asks of the window.
struct HandInStep {
    enum Kind {
        Discarded, ///< nothing answered: the paper is gone; tell `question`, close the window
        Ask,       ///< ask `question` with ShowMsgDlg("提示", question, 2, 0, "Exam")
        None       ///< nothing to hand in (not answering, or the paper could not be counted:
                   ///< "发生错误！" was notified and the stopwatch runs on)
    } kind = None;
    /// Ask: "恭喜你已经做完试卷，确定要交卷吗？" or "你还有U道题未做，确定要交卷吗？";
    /// Discarded: what became of the paper (kNothingAnsweredText).
    std::string question;
    int unanswered = 0; ///< U
};

/// What became of the paper after the hand-in question, the time limit or closing a review.
enum class PaperOutcome {
    Marked,    ///< marked and reviewed: show the window again in mode "old"
    Discarded, ///< thrown away (作废, nothing answered, or below the pass mark on closing)
    Resumed,   ///< "取消": answering goes on, the stopwatch runs again
    Closed,    ///< a review closed and the paper is kept
    Failed     ///< marking failed ("错误"/"发生错误！" was notified); answering goes on
};

/// The answering and review of one paper without its window (TFrmExam): the paper, its grid,
/// the stopwatch and the marking, over the question run that holds the question on screen and
/// its answer page. The window draws what this holds, copies the answer page state to its
/// controls and back, and forwards the learner's actions:
///
///     session.notify = [&](const Notice& n) { ShowMsgDlg(n.title, n.text, n.buttons, n.page); };
///     session.OpenPaper(table, title, PaperMode::New, 0, "0:00:00");
///     if (!session.LoadPaper()) { show session.loadError(); return; }  // "无法打开试卷！"
///     session.start();                      // show step: grid filled, question 1, stopwatch on
///     ... grid click: session.select(q); "上一题"/"下一题": previous()/next();
///     ... controls changed: session.setPageState(state) or pressOption/setFillText/setChoice;
///     ... every second: if (session.tick() == Tick::TimeUp) { message "很遗憾，考试时间到了！";
///                                                   session.finishAtTimeLimit(); }
///     ... "交卷"/"关闭": step = session.handIn(); if Ask: session.answerHandIn(button 1..3);
///     ... "关闭" in review: session.closeReview();
///
/// Question numbers count from 1 in the paper's order (A13, A1).
class ExamSession {
public:
    /// The grid shows at least this many buttons; a longer paper gets one button a question.
    static constexpr int kGridSize = 80;
    static constexpr const char* kNothingAnsweredText =
        "本卷一道题也没有作答，试卷不予保留；用时已记入学习日志。";
    static constexpr const char* kBelowPassText = "本卷未达到及格分，关闭后将不保留";
    static constexpr const char* kVoidCaption = "本题作废";
    static constexpr const char* kUnvoidCaption = "取消作废";

    ExamSession(store::DataModule& module, int paperKind);

    /// Where messages go; the window shows them modally.
    std::function<void(const Notice&)> notify;

    /// Stores the paper to open and its mode; score and time are those of a stored paper.
    void OpenPaper(const std::string& table, const std::string& title, PaperMode mode,
                   std::optional<double> score, const std::string& timeUsed);
    /// Reads the paper (in mode "new" after clearing its answers). False when it has no row or
    /// cannot be read: loadError() says "无法打开试卷！", and a new paper is removed from the bank.
    bool LoadPaper();
    /// The progress text while LoadPaper runs: "正在出卷..." (new) or "正在提取试卷..." (old).
    std::string loadingText() const {
        return m_mode == PaperMode::New ? "正在出卷..." : "正在提取试卷...";
    }
    const std::string& loadError() const { return m_loadError; }

    /// The show step: fills the grid, selects question 1, and in mode "new" restarts the
    /// stopwatch. Run it every time the window is shown, including after marking.
    void start();

    // The paper.
    PaperMode mode() const { return m_mode; }
    const std::string& table() const { return m_table; }
    const std::string& title() const { return m_title; } ///< epLabel2
    int questionCount() const { return m_run.size(); }
    const QuestionRow& row(int question) const { return m_run.rowAt(question); }
    const QuestionRow* currentRow() const { return m_run.currentRow(); }
    /// The question run the window's question view shows.
    question::QuestionRun& run() { return m_run; }
    const question::QuestionRun& run() const { return m_run; }
    /// "正在答卷" or "查阅试卷".
    std::string caption() const;
    /// Review: "得分：85 分" (shortest number form); "得分：未评分" for a paper never marked.
    std::string scoreText() const;
    std::optional<double> score() const { return m_score; }
    const std::string& timeUsed() const { return m_timeUsed; } ///< epLb_time2
    bool belowPass() const { return m_belowPass; }
    /// Review of a freshly marked paper below the pass mark: kBelowPassText; '' otherwise.
    std::string passNotice() const { return m_belowPass ? kBelowPassText : ""; }
    /// The paper kind this paper was drawn for.
    int kind() const { return m_kind; }

    // The grid and moving.
    /// One button per question, and at least kGridSize.
    const std::vector<GridButton>& grid() const { return m_grid; }
    int current() const { return m_run.current(); }
    /// Selects question q (a grid button): in mode "new" the question left is saved first.
    void select(int question);
    void previous();
    void next();
    bool previousEnabled() const { return m_run.enabled(question::RunCommand::Previous); }
    bool nextEnabled() const { return m_run.enabled(question::RunCommand::Next); }
    /// Applies a key of the question view (Backspace, Enter, A..F); returns what it did.
    question::KeyAction handleKey(char key);

    // The question on screen.
    std::string numberText() const { return std::to_string(current()); } ///< Label5
    const std::string& typeCaption() const { return m_typeCaption; }     ///< Label7
    const std::string& statusLine() const { return m_run.statusLine(); } ///< Label1
    const QuestionContent& content() const { return m_run.content(); }
    int page() const { return m_run.page(); }
    const question::PageState& pageState() const { return m_run.pageState(); }
    void setPageState(const question::PageState& state) { m_run.setPageState(state); }
    /// Presses an option while the pages take input.
    void pressOption(int index) { m_run.pressOption(index); }
    void setFillText(const std::string& text) { m_run.setFillText(text); }
    void setChoice(int choice) { m_run.setChoice(choice); }
    /// Whether the answer pages take input (mode "new", not paused).
    bool pagesEnabled() const { return m_run.enabled(question::RunCommand::Input); }

    // Commands of the question on screen.
    /// "答案": review, not a self-assessed type.
    bool answerEnabled() const { return m_run.enabled(question::RunCommand::Answer); }
    /// "解析": review and the paper row has jx.
    bool explanationEnabled() const { return m_run.enabled(question::RunCommand::Explanation); }
    /// "考点": review and K3 not empty.
    bool pointsEnabled() const { return m_run.enabled(question::RunCommand::Points); }
    bool voidEnabled() const { return m_run.enabled(question::RunCommand::Void); }
    /// "本题作废", or "取消作废" on a voided question.
    std::string voidCaption() const { return m_run.voided() ? kUnvoidCaption : kVoidCaption; }
    /// "笔记" / "有内容".
    std::string noteCaption() const { return question::noteCaption(m_run.hasNote()); }
    /// "本题作废" / "取消作废" in review: paper row and bank row together.
    void toggleVoid();
    /// Bookmarks the question on screen, or takes its bookmark away, while answering and in
    /// review alike (not while paused); its grid button shows it.
    void toggleBookmark();
    /// Whether the question on screen is bookmarked.
    bool bookmarked() const;
    /// Stores the note on the paper row and on the bank's question, so that it outlives the
    /// paper; the caption follows it.
    void saveNote(const std::string& text);
    /// The explanation copied onto the paper for the question on screen.
    std::optional<std::vector<std::uint8_t>> explanation();
    /// "答案": the comparison to show.
    question::Comparison openComparison() const;

    // Answering.
    /// Saves the answer shown for question q (the current one): an empty answer clears E2_1;
    /// a new or changed answer is counted as in practice (flags from the paper row) and
    /// applied to the bank row by RecordInBank; the paper row takes E2_1, E2 and E1. One
    /// transaction. keepPicture leaves the grid button's face as it is. False when nothing was
    /// saved: not answering, not the question on screen, or a database failure (notified as
    /// "错误"/"发生错误！"; neither the paper, the bank nor a counter changed).
    bool SaveAnswer(int question, bool keepPicture);
    /// Questions of the paper not answered (E2_1 empty or NULL): U. Throws store::DbError.
    int UnansweredCount();

    // Time.
    const Stopwatch& stopwatch() const { return m_stopwatch; }
    std::string elapsedText() const { return m_stopwatch.text(); } ///< epLb_time1
    /// "暂停考试" / "继续考试": pause and resume in mode "new".
    void togglePause();
    bool paused() const { return m_run.paused(); }
    std::string pauseCaption() const { return paused() ? "继续考试" : "暂停考试"; }
    /// The time limit in seconds (ExamTime), read when the paper is loaded; 0 means none.
    int examTime() const { return m_examTime; }
    enum class Tick { Running, TimeUp };
    /// The one-second tick. TimeUp once the elapsed seconds reach or pass ExamTime while
    /// answering: the stopwatch is stopped and the current answer saved (keeping its picture);
    /// tell the learner "很遗憾，考试时间到了！", then call finishAtTimeLimit().
    Tick tick();
    /// After the time-limit message: marks the paper, or throws it away when nothing was
    /// answered (then tell kNothingAnsweredText).
    PaperOutcome finishAtTimeLimit();

    // Handing in and closing.
    /// "交卷", or "关闭" while answering: pauses the stopwatch, saves the current answer keeping
    /// its picture and counts U.
    HandInStep handIn();
    /// The button of the hand-in question: 1 "确定" marks, 2 "作废" throws the paper away
    /// (its time still counts in the study log), 3 "取消" resumes.
    PaperOutcome answerHandIn(int button);
    /// Marks the open paper: score by the kind's marks, LeastMark compared, score and time
    /// recorded, study time logged, the paper reloaded for review. False on failure (notified).
    bool MarkPaper(const std::string& timeUsed);
    /// "关闭" in review: a freshly marked paper below the pass mark is thrown away.
    PaperOutcome closeReview();

private:
    bool nothingAnswered() const { return m_unanswered >= questionCount(); }
    void discardLoggingTime();
    QuestionRow& mutableRow(int question) { return m_run.mutableRow(question); }
    void writeAnswer(int question, bool keepPicture);
    PaperOutcome markOrResume(bool watchLimit);
    std::optional<int> countUnanswered();
    void fillGrid();
    void showQuestion(int question);
    void applyMode();
    std::string typeCaptionFor(int typeCode) const;
    void say(const std::string& title, const std::string& text, tessaro::ui::MsgPage page);
    void discard();

    store::DataModule& m_module;
    store::PaperStore m_store;
    question::QuestionRun m_run;
    int m_kind;

    std::string m_table, m_title, m_timeUsed, m_loadError;
    PaperMode m_mode = PaperMode::New;
    std::optional<double> m_score;
    bool m_belowPass = false;
    std::vector<store::PlanSettingsStore::PaperType> m_types;

    std::vector<GridButton> m_grid;
    std::string m_typeCaption;

    Stopwatch m_stopwatch;
    bool m_ticking = false;
    int m_examTime = 0;
    int m_unanswered = 0;
    std::string m_handInTime;
};

} // namespace tessaro::exam
