#pragma once

#include <filesystem>
#include <string>

namespace tessaro::testing {

/// Overwrites the first bytes of the root page of a table or index with noise: the stamps and
/// the list of tables still read, but the rows below that page do not. For a closed database
/// without a write-ahead log.
void spoilRootPage(const std::filesystem::path& database, const std::string& tableOrIndex);

} // namespace tessaro::testing
