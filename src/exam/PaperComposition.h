#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::exam {

/// One draw of a paper: this many questions of a type from the chapters beginning with a prefix.
struct PaperDraw {
    int typeCode = 0;
    int count = 0;
    std::string chapterPrefix;
};

/// What a paper kind 1..5 is made of. The compositions are fixed in the program; the kind's
/// question-type table only switches a type's draws on (a row with B2 > 0) and gives the marks.
struct PaperComposition {
    int kind = 0;
    /// The pool the draws filter: questions whose chapter begins with one of these.
    std::vector<std::string> poolChapters;
    std::vector<PaperDraw> draws;
    /// The kind's title when the bank names none (setting PaperTitle<kind>).
    std::string fallbackTitle;

    /// The draws listed for a type, in the listed order.
    std::vector<PaperDraw> drawsFor(int typeCode) const;

    /// The composition of kind 1..5; throws std::invalid_argument otherwise.
    static const PaperComposition& of(int kind);

    /// The kind a paper was drawn for, recognised from its questions' (type, chapter) pairs:
    /// the first kind one of whose draws admits every question; nothing when none does.
    static std::optional<int>
    kindOfContents(const std::vector<std::pair<int, std::string>>& contents);
};

/// The title of a paper kind: the bank's own (setting PaperTitle<kind>) or the fallback.
std::string paperKindTitle(store::DataModule& module, int kind);

} // namespace tessaro::exam
