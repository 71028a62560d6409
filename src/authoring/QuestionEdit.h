#pragma once

#include "QuestionForm.h"
#include "richtext/Document.h"
#include "store/QuestionWriter.h"

#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::authoring {

/// Correcting one question without its window: its form loaded from the bank, and the save that
/// writes content, explanation, stem, answer, type and points back in one transaction, raises
/// ecount and recounts every knowledge point and catalogue entry it touched.
class QuestionEdit {
public:
    /// The form offers the question types of a paper kind.
    QuestionEdit(store::DataModule& module, std::string questionId, int paperKind);

    /// Reads the question; false when it is not in the bank.
    bool load();
    const store::EditableQuestion& question() const { return m_question; }
    QuestionForm& form() { return m_form; }
    const QuestionForm& form() const { return m_form; }

    /// Saves the corrections. stem is read only for a grouped question.
    SaveResult save(const richtext::Document& content, const richtext::Document& explanation,
                    const richtext::Document& stem);

private:
    store::DataModule& m_module;
    int m_paperKind;
    store::EditableQuestion m_question;
    QuestionForm m_form{QuestionForm::OnObjective::KeepAnswer};
};

} // namespace tessaro::authoring
