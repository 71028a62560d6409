#include "SqlLists.h"

namespace tessaro::store::sql {

std::string placeholders(std::size_t count) {
    std::string list = "(";
    for (std::size_t i = 0; i < count; ++i)
        list += i ? ",?" : "?";
    return list + ")";
}

void bindAll(Statement& st, int first, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        st.bind(first + static_cast<int>(i), values[i]);
}

} // namespace tessaro::store::sql
