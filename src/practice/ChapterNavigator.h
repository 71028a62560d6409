#pragma once

#include "QuestionLists.h"
#include "store/SyllabusStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::practice {

/// One syllabus row as the navigator lists it.
using ChapterRow = store::ChapterRow;

/// The chapter navigator without its window: the syllabus rows in order, the totals, the
/// selected row and the chapter last used, and the question list a command starts.
class ChapterNavigator {
public:
    explicit ChapterNavigator(store::DataModule& module) : m_module(module) {}

    /// Reloads the rows and the totals and stands on the remembered chapter again (the first
    /// row when there is none). Run every time the window shows. With no remembered chapter
    /// and a subject number (1 for the first subject row), stands on that subject's first
    /// chapter, so a subject's tile leads to a row that can be practised.
    void refresh(int subject = 0);
    /// After a run on the remembered chapter: reloads only its row and the rows above it, with
    /// their bookmarks, and the totals. Returns those rows. When the totals moved by more than
    /// those rows did (something else changed meanwhile), reloads everything as refresh() does
    /// and returns nothing.
    std::optional<std::vector<int>> refreshRemembered();
    /// The row of the first chapter of the subject-th subject, or -1.
    int firstChapterOf(int subject) const;

    const std::vector<ChapterRow>& rows() const { return m_rows; }
    /// The bookmarked questions below each row, in row order.
    const std::vector<long long>& bookmarkCounts() const { return m_marks; }
    const NavigatorTotals& totals() const { return m_totals; }
    /// The score text: kept from the last time there was one while nothing was answered.
    const std::string& scoreText() const { return m_score; }

    int current() const { return m_current; }
    /// Moves to a row. Returns whether it has study guidance.
    bool setCurrent(int index);
    /// The heading (C1_1) of the current row, which a practice run on it shows.
    const std::string& currentHeading() const { return m_heading; }
    bool currentHasGuidance() const { return m_guidance; }
    /// The current chapter's study guidance as stored (rich text), or nothing.
    std::optional<std::vector<std::uint8_t>> currentGuidance() const;
    const std::string& RememberedChapter() const { return m_remembered; }

    /// Whether the runs started here begin in recite mode: the learner's last choice, kept in
    /// the bank's settings.
    bool reciteMode();
    void setReciteMode(bool on);

    enum class Start { NoRow, NeedChapter, Ready };
    /// Prepares a practice run from the current row: remembers its code and, for a chapter,
    /// makes the run's question list (practiceList()).
    Start startPractice(PracticeMode mode);
    /// The list the last Ready start made, for the practice window.
    const store::QuestionListQuery& practiceList() const { return m_list; }

private:
    void takeTotals();
    /// The marked questions below a row's code, out of the sorted chapters of all marks.
    static long long marksBelow(const std::string& code, const std::vector<std::string>& marked);

    store::DataModule& m_module;
    std::vector<ChapterRow> m_rows;
    std::vector<long long> m_marks;
    NavigatorTotals m_totals;
    store::SyllabusTotals m_sums;
    std::string m_score = "分数";
    std::string m_remembered;
    std::string m_heading;
    store::QuestionListQuery m_list;
    int m_current = -1;
    bool m_guidance = false;
};

} // namespace tessaro::practice
