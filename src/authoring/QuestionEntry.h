#pragma once

#include "QuestionForm.h"
#include "richtext/Document.h"

#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::authoring {

/// New question entry without its window: the form of one question of a chapter, and saving it
/// as the learner's own (F1 = 2) with the chapter, point and catalogue counters in one
/// transaction. The window stays open for the next question after each save.
class QuestionEntry {
public:
    static constexpr const char* kNeedContent = "请填写试题内容！";
    static constexpr const char* kNeedAnswer = "请填写试题答案！";
    static constexpr const char* kNeedType = "请选择题型！";
    static constexpr const char* kSaveFailed = "保存试题出现错误！";
    static constexpr int kStartOptions = 5;
    /// What the window says after a save.
    static std::string savedText(int savedCount);

    /// Loads the question types of a paper kind.
    QuestionEntry(store::DataModule& module, std::string chapterCode, int paperKind);

    const std::string& ChapterCode() const { return m_chapter; }
    int SavedCount() const { return m_saved; }
    QuestionForm& form() { return m_form; }
    const QuestionForm& form() const { return m_form; }

    /// Saves the question; on success the form is cleared and SavedCount raised, otherwise the
    /// form is kept as typed.
    SaveResult save(const richtext::Document& content, const richtext::Document& explanation);
    /// Empties the answer and the points, selects the first type and enables both boxes; the
    /// count stays, unless a subjective question had fixed it at 1.
    void clear();

private:
    store::DataModule& m_module;
    std::string m_chapter;
    QuestionForm m_form{QuestionForm::OnObjective::ClearAnswer};
    int m_saved = 0;
};

} // namespace tessaro::authoring
