#include "ChapterPractice.h"

#include "store/DataModule.h"
#include "store/SyllabusStore.h"

namespace tessaro::forecast {

ChapterPractice practiceFor(const WeakChapter& chapter) {
    using practice::PracticeMode;
    if (chapter.onWrongList > 0)
        return {PracticeMode::WrongQuestions, "错题重做"};
    if (chapter.unanswered > 0)
        return {PracticeMode::NewQuestions, "练习新题"};
    return {PracticeMode::Review, "习题重温"};
}

ChapterRun prepareChapterPractice(store::DataModule& module, const std::string& chapterCode,
                                  practice::PracticeMode mode) {
    const auto heading = store::SyllabusStore(module).heading(chapterCode);
    return {practice::questionListFor(mode, chapterCode), heading ? heading->label : ""};
}

} // namespace tessaro::forecast
