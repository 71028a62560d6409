#pragma once

// What the search benchmarks look for: runs of characters from the middle of question texts, as
// a learner remembers them.
#include "store/Database.h"
#include "store/SearchIndex.h"

#include <string>
#include <vector>

namespace tessaro::bench {

/// Runs of `length` characters, without spaces, from some question texts of the index.
inline std::vector<std::string> runsOf(store::Database& db, int length) {
    std::vector<std::string> runs;
    auto st = db.prepare("select substr(body, length(body) / 2, ?) from search_doc "
                         "where kind = 1 and id % 997 = 0 limit 50");
    st.bind(1, length);
    while (st.step())
        if (store::SearchIndex::characters(st.text(0)) == static_cast<std::size_t>(length) &&
            st.text(0).find_first_of(" \n\t") == std::string::npos)
            runs.push_back(st.text(0));
    return runs;
}

} // namespace tessaro::bench
