#pragma once

#include "richtext/Document.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::importing {

/// One question read from a file, before it is written: what the bank's rows need, and where in
/// the file it started.
struct ImportItem {
    int line = 0; ///< line (or sheet row) where the entry starts, 1-based
    int type = 0; ///< question-type code
    std::string title;
    richtext::Document stem;
    std::vector<richtext::Document> options; ///< A..F, only for choice types
    std::string key;                         ///< the answer as the answer page encodes it
    std::optional<richtext::Document> explanation;
    std::string chapter;             ///< 章节 as given (code or name); empty: the chosen chapter
    std::vector<std::string> points; ///< 考点 as given (ids or names)
};

/// An entry that cannot be imported: where it starts and why, in the learner's words.
struct Refusal {
    int line = 0;
    std::string reason;

    /// "第 12 行：单选题没有标出正确答案" (or "第 12 行" of a sheet's row).
    std::string text() const;
};

/// What a reader made of a file: the questions, the refused entries, and when the file as a
/// whole cannot be read, why (the items and refusals are then empty).
struct ParseResult {
    std::vector<ImportItem> items;
    std::vector<Refusal> refusals;
    std::string fileError;

    bool readable() const { return fileError.empty(); }
    static ParseResult failed(std::string why) {
        ParseResult result;
        result.fileError = std::move(why);
        return result;
    }
};

} // namespace tessaro::importing
