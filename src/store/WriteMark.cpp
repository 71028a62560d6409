#include "WriteMark.h"

#include "Database.h"

#include <atomic>
#include <sqlite3.h>
#include <string>

namespace tessaro::store {

namespace {

/// The SQL function that answers a connection's number: it lives and dies with the connection,
/// so a new connection that happens to reuse an old one's memory is never taken for it.
constexpr const char* kNumberFunction = "tessaro_connection_number";

void answerNumber(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(
                                      reinterpret_cast<std::intptr_t>(sqlite3_user_data(context))));
}

std::uint64_t connectionNumber(sqlite3* db) {
    static std::atomic<std::intptr_t> last{0};
    sqlite3_stmt* st = nullptr;
    const std::string ask = std::string("select ") + kNumberFunction + "()";
    std::uint64_t number = 0;
    if (sqlite3_prepare_v2(db, ask.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        number = static_cast<std::uint64_t>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    if (number == 0) {
        const std::intptr_t fresh = ++last;
        sqlite3_create_function_v2(db, kNumberFunction, 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   reinterpret_cast<void*>(fresh), answerNumber, nullptr, nullptr,
                                   nullptr);
        number = static_cast<std::uint64_t>(fresh);
    }
    return number;
}

} // namespace

WriteMark writeMark(Database& db) {
    // data_version moves only for commits made through other connections.
    return {connectionNumber(db.handle()), sqlite3_total_changes64(db.handle()),
            db.scalarInt("pragma data_version").value_or(0)};
}

} // namespace tessaro::store
