#pragma once

#include "KindForecast.h"
#include "practice/QuestionLists.h"

#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::forecast {

/// The practice run a weak chapter opens.
struct ChapterPractice {
    practice::PracticeMode mode = practice::PracticeMode::WrongQuestions;
    std::string caption; ///< the practice window's title, as the navigator names the mode
};

/// Its wrong questions ("错题重做") while it has any; otherwise its new questions ("练习新题")
/// while some are left, and else a review of it ("习题重温").
ChapterPractice practiceFor(const WeakChapter& chapter);

/// What a practice run on a chapter is handed: its question list for the mode and the chapter's
/// heading, as the chapter navigator hands them.
struct ChapterRun {
    store::QuestionListQuery list;
    std::string heading;
};
ChapterRun prepareChapterPractice(store::DataModule& module, const std::string& chapterCode,
                                  practice::PracticeMode mode);

} // namespace tessaro::forecast
