#pragma once

#include "AnswerCodec.h"
#include "AnswerRecorder.h"
#include "Bookmarks.h"
#include "Notice.h"
#include "QuestionContent.h"
#include "QuestionRow.h"
#include "QuestionSource.h"
#include "RunCommands.h"
#include "store/ReviewScheduler.h"

#include <functional>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::question {

/// What every run of questions shares, practice and exam alike, without windows: its rows and
/// the order they are shown in, the record on screen with its content and answer page, its void
/// and note state, its bookmarks, the answer recorder, and which commands are enabled. Record
/// numbers count from 1 in the shown order. A run says when its state changed; the window draws
/// from it then.
class QuestionRun : public QuestionSource {
public:
    enum class Missing { Quiet, Reported };

    /// say receives the run's messages; a missing question's text is reported ("找不到该试题！")
    /// only when asked for.
    QuestionRun(store::DataModule& module, store::ReviewSource source,
                std::function<void(const Notice&)> say, Missing missing = Missing::Quiet);

    /// Called after each change of what the run shows or offers.
    std::function<void()> changed;

    // Rows.
    /// Takes the run's rows, shown in their own order from now on; nothing is on screen. The
    /// bookmarks are read again.
    void setRows(std::vector<QuestionRow> rows);
    /// Shows only the rows at these indexes, in this order; nothing is on screen.
    void setOrder(std::vector<int> indexes);
    const std::vector<QuestionRow>& rows() const { return m_rows; }
    int size() const { return static_cast<int>(m_order.size()); }
    const QuestionRow& rowAt(int record) const;
    QuestionRow& mutableRow(int record);
    int current() const { return m_current; }
    const QuestionRow* currentRow() const;
    /// Nothing is on screen any more.
    void leave() { m_current = 0; }

    // The question on screen.
    /// Puts a record on screen: its content, its answer page showing answer, its note and, when
    /// the run shows it, its void state.
    void show(int record, const std::string& answer);
    /// The page of the question on screen shows answer (its type may have changed).
    void showAnswer(const std::string& answer);
    /// Reads the content of the question on screen again.
    void reloadContent();
    const QuestionContent& content() const override { return m_content; }
    int page() const override { return m_page; }
    const PageState& pageState() const override { return m_state; }
    void setPageState(const PageState& state) override { m_state = state; }
    void setFillText(const std::string& text) { m_state.text = text; }
    void setChoice(int choice) { m_state.choice = choice; }
    /// Presses an option while the pages take input.
    void pressOption(int index);
    /// What a key of the question view does here.
    KeyRule keyRule(char key) const;
    /// The answer the page holds.
    std::string answer() const { return CaptureAnswer(m_page, m_state); }
    /// The page compared with the key of the question on screen.
    Comparison comparison() const;

    // State as values.
    void setRevealed(bool revealed);
    bool revealed() const { return m_revealed; }
    void setVoidable(bool voidable);
    void setAnswerable(bool answerable);
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    /// Whether showing a question shows its void state ("本题已被您作废！",
    /// "本题是您加入的题目！").
    void setShowsVoidState(bool shows) { m_showsVoidState = shows; }
    /// Whether each row has an explanation, by row index; without it the content decides.
    void setExplanations(std::vector<bool> explained) { m_explained = std::move(explained); }
    RunState state() const;
    RunCommands commands() const { return enabledCommands(state()); }
    bool enabled(RunCommand command) const { return commands().has(command); }

    // Void, note and bookmark of the question on screen.
    bool voided() const { return m_voided; }
    /// The question on screen was voided or its void taken back; the status line says so.
    void markVoided(bool voided);
    const std::string& statusLine() const { return m_status; }
    bool hasNote() const;
    /// The question on screen now has this note.
    void noteSaved(const std::string& text);
    bool bookmarked(int record) const;
    bool bookmarked() const { return m_current >= 1 && bookmarked(m_current); }
    /// Bookmarks the question on screen or takes its bookmark away; returns whether it is
    /// marked now.
    bool toggleBookmark();

    AnswerRecorder& recorder() { return m_recorder; }

private:
    void loadContent();
    void showVoidState(const QuestionRow& row);
    void touch();

    store::DataModule& m_module;
    std::function<void(const Notice&)> m_say;
    Missing m_missing;
    AnswerRecorder m_recorder;
    Bookmarks m_marks;

    std::vector<QuestionRow> m_rows;
    std::vector<int> m_order;
    std::vector<bool> m_explained;
    int m_current = 0;
    QuestionContent m_content;
    int m_page = kSelfAssessed;
    PageState m_state;

    bool m_revealed = false, m_voidable = false, m_answerable = true, m_paused = false;
    bool m_showsVoidState = true;
    bool m_voided = false;
    std::string m_status;
};

/// The note button's caption: "笔记", or "有内容" over a note.
const char* noteCaption(bool hasNote);

} // namespace tessaro::question
