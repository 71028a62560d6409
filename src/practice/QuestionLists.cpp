/*
 * Builds the question queries that feed a practice run, from a practice mode and chapter code, a
 * knowledge point, the bookmarks, today's due reviews or a list of ids. It also supplies the
 * messages for lists that come out empty and the totals the navigator shows. Only questionListFor
 * chooses between stores: bookmarks go to the bookmark store, and every other mode goes to a
 * chapter list of the question store.
 */
#include "QuestionLists.h"

#include "store/BookmarkStore.h"
#include "store/Clock.h"
#include "store/Durations.h"
#include "store/ReviewStore.h"
#include "store/SyllabusStore.h"

#include <algorithm>

namespace tessaro::practice {

namespace {

// Counts UTF-8 code points, not bytes: a byte of the form 10xxxxxx continues a character and is
// skipped, so a two-character Chinese code of six bytes counts 2.
std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

store::ChapterList listOf(PracticeMode mode) {
    switch (mode) {
    case PracticeMode::WrongQuestions:
        return store::ChapterList::Wrong;
    case PracticeMode::Review:
        return store::ChapterList::Review;
    case PracticeMode::GridNew:
        return store::ChapterList::NewInChapterOrder;
    // Bookmarks never reach this switch through questionListFor, which handles them first; both
    // cases fall to the plain new-question list.
    case PracticeMode::NewQuestions:
    case PracticeMode::Bookmarks:
        break;
    }
    return store::ChapterList::New;
}

} // namespace

QuestionListQuery questionListFor(PracticeMode mode, const std::string& chapterCode) {
    if (mode == PracticeMode::Bookmarks)
        return store::BookmarkStore::list(chapterCode);
    return store::QuestionStore::chapterList(listOf(mode), chapterCode);
}

QuestionListQuery questionListForPoint(const std::string& pointId) {
    return store::QuestionStore::pointList(pointId);
}

QuestionListQuery bookmarkList() {
    return store::BookmarkStore::list();
}

QuestionListQuery dueReviewList() {
    return store::ReviewStore::dueList(store::today());
}

QuestionListQuery questionListForIds(std::vector<std::string> ids, std::size_t first) {
    // Rotating rather than sorting keeps every id: with ids a b c d and first 2 the run is c d a
    // b; a first past the end leaves the order as given.
    if (first < ids.size())
        std::rotate(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(first), ids.end());
    return store::QuestionStore::idList(ids);
}

bool isPractisableChapter(const std::string& chapterCode) {
    return characterCount(chapterCode) > 2;
}

EmptyListNotice emptyListNotice(PracticeMode mode) {
    switch (mode) {
    case PracticeMode::WrongQuestions:
        return {"本章节下没有错题！", tessaro::ui::MsgPage::Warning};
    case PracticeMode::Review:
        return {"本章节习题还未曾做过！", tessaro::ui::MsgPage::Warning};
    case PracticeMode::Bookmarks:
        return {"本章节下没有收藏的题目！按 Ctrl+D 或“收藏”按钮可收藏正在做的题目。",
                tessaro::ui::MsgPage::Warning};
    default:
        return {"恭喜，习题已做完！", tessaro::ui::MsgPage::Info};
    }
}

EmptyListNotice nothingDueNotice() {
    return {"今天没有需要复习的题目！答错的题目会在第二天到期。", tessaro::ui::MsgPage::Warning};
}

EmptyListNotice noBookmarksNotice() {
    return {"还没有收藏的题目！做题时按 Ctrl+D 或“收藏”按钮可收藏题目。",
            tessaro::ui::MsgPage::Warning};
}

NavigatorTotals navigatorTotals(const store::SyllabusTotals& sums) {
    NavigatorTotals totals;
    totals.questions = std::min<long long>(10000, sums.questions);
    totals.answers = sums.answers;
    totals.wrong = sums.wrong;
    // The score is formed only once an answer exists, so formatRate is never handed zero answers.
    if (totals.answers > 0)
        totals.score = store::formatRate(totals.answers, totals.wrong);
    return totals;
}

} // namespace tessaro::practice
