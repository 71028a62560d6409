#pragma once

#include "PointList.h"
#include "richtext/Document.h"
#include "store/QuestionWriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaro::authoring {

/// Whether a type's questions are graded by the learner (the type table's rule): one candidate
/// answer, answer "1".
bool isSubjectiveType(const store::TypeEntry& type);

/// A document as the rich-text columns store it: RTF bytes.
store::Blob rtfBytes(const richtext::Document& document);

/// Where the window puts the focus after a refused save.
enum class Focus { None, Content, Answer, Type };

/// What a save came to, with the message the window shows (caption "提示").
struct SaveResult {
    enum class Icon { None, Information, Exclamation };
    bool saved = false;
    std::string message;
    Icon icon = Icon::None;
    Focus focus = Focus::None;
};

/// The fields a question is written with, shared by the entry and the edit window: the type
/// (always one of the listed types), the number of candidate answers, the answer and the points.
class QuestionForm {
public:
    static constexpr int kMinOptions = 1;
    /// As many candidate answers as the question view has option buttons (A to F).
    static constexpr int kMaxOptions = 6;
    static constexpr int kMaxAnswerLength = 100;

    /// What choosing an objective type does to the answer: the entry window empties it, the
    /// edit window keeps it.
    enum class OnObjective { ClearAnswer, KeepAnswer };

    explicit QuestionForm(OnObjective onObjective) : m_onObjective(onObjective) {}

    void setTypes(std::vector<store::TypeEntry> types);
    const std::vector<store::TypeEntry>& types() const { return m_types; }
    int typeIndex() const { return m_type; }
    const store::TypeEntry* type() const;
    /// Selects a type without the rules of a change (on opening and clearing).
    void selectType(int index);
    /// The learner chose a type: both boxes are enabled, then fixed for a subjective type.
    void changeType(int index);
    /// Fixes count and answer when the selected type is subjective.
    void applySubjective();

    int optionCount() const { return m_options; }
    void setOptionCount(int count);
    bool optionCountEnabled() const { return m_optionsEnabled; }

    const std::string& answer() const { return m_answer; }
    /// Stores what was typed: letters in upper case, at most 100 characters.
    void setAnswer(const std::string& text);
    bool answerEnabled() const { return m_answerEnabled; }
    /// The answer as it is saved: trimmed; a multiple-choice key in A..F order.
    std::string storedAnswer() const;
    /// Why the answer could never be marked right, or "" when it can: a single-choice key is
    /// one letter within the option count, a multiple-choice key two or more distinct letters
    /// within it. Other types take any answer.
    std::string answerProblem() const;

    void enableBoth();

    PointList& points() { return m_points; }
    const PointList& points() const { return m_points; }

private:
    OnObjective m_onObjective;
    std::vector<store::TypeEntry> m_types;
    int m_type = -1;
    int m_options = 5;
    bool m_optionsEnabled = true;
    std::string m_answer;
    bool m_answerEnabled = true;
    PointList m_points;
};

} // namespace tessaro::authoring
