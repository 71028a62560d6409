#include "ChapterPractice.h"

#include "store/DataModule.h"
#include "store/SharedValues.h"

namespace tessaro::forecast {

ChapterPractice practiceFor(const WeakChapter& chapter) {
    using practice::PracticeMode;
    if (chapter.onWrongList > 0)
        return {PracticeMode::WrongQuestions, "错题重做"};
    if (chapter.unanswered > 0)
        return {PracticeMode::NewQuestions, "练习新题"};
    return {PracticeMode::Review, "习题重温"};
}

void prepareChapterPractice(store::DataModule& module, const std::string& chapterCode,
                            practice::PracticeMode mode) {
    module.Cn1DS_kmmcDataChange(chapterCode);
    store::QuestionListQuery query = practice::questionListFor(mode, chapterCode);
    store::shared().QuestionListSql = std::move(query.sql);
    store::shared().QuestionListParams = std::move(query.params);
}

} // namespace tessaro::forecast
