#pragma once

#include <cstdint>

namespace tessaro::store {

class Database;

/// Where the bank stands as one connection sees it. A later mark differs from an earlier one
/// whenever the bank may have changed between them: a row written through this connection, a
/// commit by another one, or a connection other than the one the earlier mark was taken on.
/// Figures derived from the bank stay valid while the mark they were made at is current.
struct WriteMark {
    std::uint64_t connection = 0; ///< this process's number for the connection
    std::int64_t ownChanges = 0;  ///< rows written through it
    std::int64_t otherCommits = 0;
    bool operator==(const WriteMark&) const = default;
};

WriteMark writeMark(Database& db);

} // namespace tessaro::store
