#pragma once

#include "Database.h"

#include <string>
#include <vector>

namespace tessaro::store::sql {

/// "(?,?,…)" with count places, for an "in" list of bound values.
std::string placeholders(std::size_t count);

/// Binds the values in order, the first at index first.
void bindAll(Statement& st, int first, const std::vector<std::string>& values);

} // namespace tessaro::store::sql
