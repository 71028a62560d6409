#pragma once

#include "store/QuestionStore.h"
#include "store/SyllabusStore.h"
#include "ui/MessageKinds.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::practice {

/// The ways of practising a chapter (new, wrong, answered and bookmarked questions), and the
/// grid's double-click (new questions in chapter order).
enum class PracticeMode {
    NewQuestions = 1,
    WrongQuestions = 2,
    Review = 3,
    GridNew = 4,
    Bookmarks = 5
};

using store::QuestionListQuery;

/// The list of questions below a chapter code (every question whose A10 starts with it).
/// New: never answered and not voided; wrong: E4 below 0 and not voided; review: answered
/// ones, voided included; bookmarks: the bookmarked ones, voided included.
QuestionListQuery questionListFor(PracticeMode mode, const std::string& chapterCode);

/// Every question that names the knowledge point in any of K3..K12, answered or not, voided or
/// not, each once, in id order.
QuestionListQuery questionListForPoint(const std::string& pointId);

/// Every bookmarked question of the bank, by type and chapter.
QuestionListQuery bookmarkList();

/// The questions due for review today or earlier, voided ones aside, most overdue first.
QuestionListQuery dueReviewList();

/// The questions of a list of ids (the results of a search), starting with ids[first] and
/// going on round the list, so the run opens on the chosen question and still holds them all.
QuestionListQuery questionListForIds(std::vector<std::string> ids, std::size_t first = 0);

/// Codes of one or two characters are subjects and parts, which cannot be practised as a whole.
bool isPractisableChapter(const std::string& chapterCode);

/// The message when a list turns out empty: text and icon page.
struct EmptyListNotice {
    std::string text;
    tessaro::ui::MsgPage page = tessaro::ui::MsgPage::Info;
};
EmptyListNotice emptyListNotice(PracticeMode mode);
/// The message when no question is due for review.
EmptyListNotice nothingDueNotice();
/// The message when no question of the bank is bookmarked.
EmptyListNotice noBookmarksNotice();

/// Totals over the chapters (six-character codes) the navigator shows.
struct NavigatorTotals {
    long long questions = 0; ///< shown capped at 10000
    long long answers = 0;
    long long wrong = 0;
    /// The percentage of right answers, or nothing while no answer was given.
    std::optional<std::string> score;
};
NavigatorTotals navigatorTotals(const store::SyllabusTotals& sums);

} // namespace tessaro::practice
