#include "BankRecovery.h"

#include "BankLock.h"
#include "Database.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tessaro::store::recovery {

namespace {

bool nonEmpty(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return !ec && size > 0;
}

} // namespace

bool leftBehind(const fs::path& bank) {
    return nonEmpty(bank.string() + "-journal") || nonEmpty(bank.string() + "-wal");
}

std::string fold(const fs::path& bank) {
    if (!leftBehind(bank))
        return {};
    try {
        // Reading the schema rolls a hot journal back; the checkpoint copies every commit of
        // the log into the bank and empties the log, which closing the connection removes
        // (unless another connection still has the bank open, which keeps the log readable).
        Database db(bank.string(), Database::Mode::ReadWrite);
        db.scalarInt("select count(*) from sqlite_master");
        db.exec("pragma wal_checkpoint(truncate)");
    } catch (const DbError& error) {
        return error.what();
    }
    return {};
}

std::string settle(const fs::path& bank) {
    if (!leftBehind(bank))
        return {};
    BankLock lock(bank);
    if (!lock.held()) {
        if (lock.heldElsewhere())
            return {};
        return bank.string() + " has a journal left by an interrupted write (" + lock.error() +
               "); start Tessaro once on it, or run this command as a user who may write to " +
               bank.parent_path().string();
    }
    if (std::string error = fold(bank); !error.empty())
        return bank.string() +
               " has a journal left by an interrupted write that could not be "
               "rolled back (" +
               error +
               "); start Tessaro once on it, or run this command as a user who may "
               "write to the bank and its folder";
    return {};
}

} // namespace tessaro::store::recovery
