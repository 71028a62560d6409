#include "QuestionContent.h"

#include "store/QuestionStore.h"

namespace tessaro::question {

QuestionContent loadQuestionContent(store::DataModule& module, const std::string& id) {
    QuestionContent content;
    content.id = id;
    content.grouped = id.find('-') != std::string::npos;
    try {
        store::QuestionStore questions(module);
        if (auto text = questions.questionText(id)) {
            content.found = true;
            content.text = std::move(text->text);
            content.jx = std::move(text->explanation);
        }
        if (content.grouped)
            content.heading = questions.groupStem(id.substr(0, 16)).value_or(store::Blob{});
    } catch (const store::DbError&) {
        content.failed = true;
    }
    return content;
}

} // namespace tessaro::question
