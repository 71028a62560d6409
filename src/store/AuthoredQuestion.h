#pragma once

#include "Database.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {

/// A new question of the learner's own, as the entry window saves it.
struct NewQuestion {
    std::string id;
    std::string answer;
    int optionCount = 1;
    std::string chapter;
    int type = 0;
    std::vector<std::string> points; ///< K3 onwards, at most ten
    Blob content;                    ///< A15, RTF
    std::optional<Blob> explanation; ///< jx, RTF; nothing leaves it NULL
};

/// A question as the edit window shows and saves it.
struct EditableQuestion {
    std::string id;
    std::string answer;
    int optionCount = 1;
    int type = 0;
    std::vector<std::string> points; ///< the non-empty K3..K12 in column order
    Blob content;
    std::optional<Blob> explanation;
    std::optional<Blob> stem; ///< the group's stem, only for a grouped question
    int ecount = 0;

    bool grouped() const { return id.find('-') != std::string::npos; }
    std::string groupId() const { return id.substr(0, 16); }
};

} // namespace tessaro::store
