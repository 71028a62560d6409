#pragma once

#include "Database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class DataModule;

/// The questions: tab_answ (key and learner state), tab_exer (rich text and explanation) and
/// tab_title (the stems of question groups). The only code that names these tables for the
/// program's windows and sessions.
class QuestionStore {
public:
    explicit QuestionStore(DataModule& module) : m_module(module) {}

    /// A question's rich text (A15) and explanation (jx, nothing when NULL).
    struct Text {
        Blob text;
        std::optional<Blob> explanation;
    };
    /// Nothing when the question has no tab_exer row.
    std::optional<Text> questionText(std::string_view id);
    /// The stem of a question group, by the group's 16-character id.
    std::optional<Blob> groupStem(std::string_view groupId);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
