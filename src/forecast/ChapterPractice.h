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

/// Makes the chapter the current one (CurrentChapter) and puts its question list for the mode
/// into the shared values the practice window loads, as the chapter navigator does.
void prepareChapterPractice(store::DataModule& module, const std::string& chapterCode,
                            practice::PracticeMode mode);

} // namespace tessaro::forecast
