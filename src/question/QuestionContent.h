#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::question {

/// The rich text of the question on screen and of its group's stem.
struct QuestionContent {
    std::string id;
    std::vector<std::uint8_t> text;              ///< A15 of the question ('' without a row)
    std::optional<std::vector<std::uint8_t>> jx; ///< explanation, nothing when NULL
    bool grouped = false;                        ///< the id names a group ("-")
    std::vector<std::uint8_t> heading;           ///< the group's stem, '' when missing
    bool found = false;                          ///< the bank holds the question's text
    bool failed = false;                         ///< the content could not be read
};

/// Reads a question's text and explanation, and for a group member ("-" in the id) the stem
/// of its group (the tab_title row named by the id's first 16 characters). A database failure
/// gives content marked failed, never an exception.
QuestionContent loadQuestionContent(store::DataModule& module, const std::string& id);

} // namespace tessaro::question
