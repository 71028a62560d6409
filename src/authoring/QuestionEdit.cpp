#include "QuestionEdit.h"

#include "QuestionEntry.h"
#include "store/DataModule.h"
#include "store/PointCatalogueStore.h"

namespace tessaro::authoring {

QuestionEdit::QuestionEdit(store::DataModule& module, std::string questionId, int paperKind)
    : m_module(module), m_paperKind(paperKind) {
    m_question.id = std::move(questionId);
}

bool QuestionEdit::load() {
    auto stored = store::QuestionWriter(m_module).loadQuestion(m_question.id);
    if (!stored)
        return false;
    m_question = std::move(*stored);
    m_form.setTypes(store::QuestionWriter(m_module).typeList(m_paperKind));
    m_form.selectType(-1);
    for (int i = 0; i < static_cast<int>(m_form.types().size()); ++i)
        if (m_form.types()[i].code == m_question.type)
            m_form.selectType(i);
    m_form.setOptionCount(m_question.optionCount);
    m_form.setAnswer(m_question.answer);
    m_form.applySubjective();
    store::PointCatalogueStore catalogue(m_module);
    m_form.points().clear();
    for (const auto& ftid : m_question.points)
        m_form.points().append(ftid, catalogue.storedPointLine(ftid).value_or(ftid));
    return true;
}

SaveResult QuestionEdit::save(const richtext::Document& content,
                              const richtext::Document& explanation,
                              const richtext::Document& stem) {
    m_form.applySubjective();
    if (m_form.storedAnswer().empty())
        return {false, QuestionEntry::kNeedAnswer, SaveResult::Icon::Information, Focus::Answer};
    if (const std::string problem = m_form.answerProblem(); !problem.empty())
        return {false, problem, SaveResult::Icon::Information, Focus::Answer};
    store::EditableQuestion edited = m_question;
    edited.answer = m_form.storedAnswer();
    edited.optionCount = m_form.optionCount();
    // A question whose type is not in the list keeps its type until another one is chosen.
    if (m_form.type())
        edited.type = m_form.type()->code;
    edited.points = m_form.points().ftids();
    edited.content = rtfBytes(content);
    edited.explanation.reset();
    if (richtext::hasVisibleContent(explanation))
        edited.explanation = rtfBytes(explanation);
    if (edited.grouped())
        edited.stem = rtfBytes(stem);
    try {
        store::QuestionWriter(m_module).saveEdit(edited);
    } catch (const store::DbError&) {
        return {false, QuestionEntry::kSaveFailed, SaveResult::Icon::Information, Focus::None};
    }
    edited.ecount += 1;
    m_question = std::move(edited);
    return {true, {}, SaveResult::Icon::None, Focus::None};
}

} // namespace tessaro::authoring
