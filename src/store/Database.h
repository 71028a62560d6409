#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tessaro::store {

/// A failed database call, with SQLite's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& what) : std::runtime_error(what) {}
};

using Blob = std::vector<std::uint8_t>;

/// One value of a row as SQLite holds it: NULL, integer, real, text or blob.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

class Database;

/// One prepared statement. Values are bound by 1-based index or by ":name"; the statement is
/// finalised when the object goes away.
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) {
        return bind(index, std::string_view(text));
    }
    Statement& bind(int index, const Blob& blob);
    Statement& bindNull(int index);
    Statement& bindValue(int index, const Value& value);
    template <typename T> Statement& bind(std::string_view name, const T& value) {
        return bind(parameterIndex(name), value);
    }

    /// Advances to the next row; false when the statement is done.
    bool step();
    /// Runs a statement that returns no rows and resets it for reuse.
    void run();
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    Blob blob(int column) const;
    std::optional<std::string> optionalText(int column) const;
    /// The column's value with the type it is stored as.
    Value value(int column) const;

private:
    int parameterIndex(std::string_view name) const;
    void check(int rc) const;

    Database* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

/// Owns one SQLite connection. The Jet-flavoured SQL functions the program's statements use
/// (Left, Right, Len, Trim, Rtrim, CINT) are registered on it.
class Database {
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    Database(const std::string& path, Mode mode);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs one or more statements that need no parameters.
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(*this, sql); }

    /// First column of the first row, or nothing for no row or NULL.
    std::optional<std::int64_t> scalarInt(std::string_view sql);
    std::optional<std::string> scalarText(std::string_view sql);

    std::int64_t changes() const;
    std::vector<std::string> userTables();
    bool hasTable(std::string_view name);
    const std::string& path() const { return m_path; }
    sqlite3* handle() const { return m_handle; }

    /// Called with SQLite's message whenever a call on this connection meets a damaged file
    /// (SQLITE_CORRUPT or SQLITE_NOTADB), before the DbError is thrown.
    void onCorruption(std::function<void(const std::string&)> handler) {
        m_onCorruption = std::move(handler);
    }
    /// While the flag is set, every statement of this connection stops with an interrupt error
    /// at its next step, and a wait for a lock gives up; nullptr removes the flag.
    void stopWhen(const std::atomic<bool>* flag);
    bool stopped() const { return m_stop && m_stop->load(); }

    /// Throws the DbError for a result code of this connection (and reports a damaged file).
    [[noreturn]] void fail(int rc, std::string_view context);

private:
    friend class ExpectedDamage;

    sqlite3* m_handle = nullptr;
    std::string m_path;
    std::function<void(const std::string&)> m_onCorruption;
    const std::atomic<bool>* m_stop = nullptr;
};

/// A transaction that takes the write lock as it begins, waiting for another writer as long as
/// the busy handler lets it, where one that read first could not wait at all; rolled back
/// unless committed (also when a statement inside already rolled it back). Outside any other
/// transaction only; savepoints (Transaction) nest inside it.
class WriteTransaction {
public:
    explicit WriteTransaction(Database& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

/// While it lives, the connection reports no damage it meets: for the checks of derived data (the
/// full-text index), whose damage is mended by building it again.
class ExpectedDamage {
public:
    explicit ExpectedDamage(Database& db) : m_db(db), m_saved(std::move(db.m_onCorruption)) {
        db.m_onCorruption = nullptr;
    }
    ~ExpectedDamage() { m_db.m_onCorruption = std::move(m_saved); }
    ExpectedDamage(const ExpectedDamage&) = delete;
    ExpectedDamage& operator=(const ExpectedDamage&) = delete;

private:
    Database& m_db;
    std::function<void(const std::string&)> m_saved;
};

/// True for the result codes of a damaged file (SQLITE_CORRUPT, SQLITE_NOTADB and their
/// extended codes, but for a damaged full-text index, which is derived data).
bool isCorruption(int rc);

/// A savepoint that rolls back unless committed; savepoints nest, so callers need not know
/// whether an outer transaction is open.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    std::string m_name;
    bool m_outermost;
    bool m_done = false;
};

} // namespace tessaro::store
