#include "QuestionEntry.h"

#include "NewQuestionId.h"
#include "richtext/PlainText.h"
#include "store/DataModule.h"

namespace tessaro::authoring {

namespace {

SaveResult refused(const char* message, Focus focus,
                   SaveResult::Icon icon = SaveResult::Icon::Information) {
    return {false, message, icon, focus};
}

} // namespace

QuestionEntry::QuestionEntry(store::DataModule& module, std::string chapterCode, int paperKind)
    : m_module(module), m_chapter(std::move(chapterCode)) {
    m_form.setTypes(store::QuestionWriter(m_module).typeList(paperKind));
    m_form.setOptionCount(kStartOptions);
    // The first type may be one the learner grades: its boxes are fixed from the start.
    m_form.applySubjective();
}

std::string QuestionEntry::savedText(int savedCount) {
    return "试题已保存，本次共录入" + std::to_string(savedCount) + "题。";
}

SaveResult QuestionEntry::save(const richtext::Document& content,
                               const richtext::Document& explanation) {
    m_form.enableBoth();
    m_form.applySubjective();
    if (richtext::trimmed(richtext::plainText(content)).empty())
        return refused(kNeedContent, Focus::Content);
    if (m_form.storedAnswer().empty())
        return refused(kNeedAnswer, Focus::Answer);
    if (!m_form.type())
        return refused(kNeedType, Focus::Type);
    if (const std::string problem = m_form.answerProblem(); !problem.empty())
        return {false, problem, SaveResult::Icon::Information, Focus::Answer};
    try {
        store::QuestionWriter writer(m_module);
        store::NewQuestion question;
        const auto id = NewQuestionId(writer, m_chapter, m_form.type()->code, m_form.optionCount());
        if (!id)
            return refused(kTooManyQuestions, Focus::None, SaveResult::Icon::Exclamation);
        question.id = *id;
        question.answer = m_form.storedAnswer();
        question.optionCount = m_form.optionCount();
        question.chapter = m_chapter;
        question.type = m_form.type()->code;
        question.points = m_form.points().ftids();
        question.content = rtfBytes(content);
        if (richtext::hasVisibleContent(explanation))
            question.explanation = rtfBytes(explanation);
        writer.insertQuestion(question);
    } catch (const store::DbError&) {
        return refused(kSaveFailed, Focus::None);
    }
    clear();
    ++m_saved;
    return {true, {}, SaveResult::Icon::None, Focus::None};
}

void QuestionEntry::clear() {
    // A subjective question fixed the count at 1 and locked both boxes: the next question
    // starts from a usable form again.
    const bool wasSubjective = m_form.type() && isSubjectiveType(*m_form.type());
    m_form.setAnswer({});
    m_form.points().clear();
    m_form.selectType(m_form.types().empty() ? -1 : 0);
    m_form.enableBoth();
    if (wasSubjective)
        m_form.setOptionCount(kStartOptions);
    m_form.applySubjective();
}

} // namespace tessaro::authoring
