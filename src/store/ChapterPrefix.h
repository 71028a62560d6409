#pragma once

#include <string>

namespace tessaro::store {

/// The condition "the chapter code in `column` begins with the code bound as `code`", written as
/// the statements have always said it, Left(column, n) = code, with a range on the column beside
/// it. The range holds every code the Left test accepts (and a few more that it then refuses),
/// so the rows are the same, but the index on the column can answer it: the cost follows the
/// chapter's questions, not the bank's.
inline std::string chapterPrefix(const std::string& column, const std::string& length,
                                 const std::string& code) {
    return "(left(" + column + "," + length + ") = " + code + " and " + column + " >= " + code +
           " and " + column + " < " + code + " || char(1114111))";
}

} // namespace tessaro::store
