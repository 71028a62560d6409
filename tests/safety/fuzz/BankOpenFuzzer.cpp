// Fuzz target for opening a bank: any bytes, written as the learner's bank, are opened as the
// program opens them (the lock, the stamps and tables, the check of the day, an upgrade of an
// earlier layout, the write-ahead log). A bank that opens is then checked whole as the start
// checks it, its search index looked at as the start does, and, when sound, checked as
// `tessaro-bank check` does. Nothing may crash, and a bank found sound must read.
#include "BankChecker.h"
#include "store/BankIntegrity.h"
#include "store/DataModule.h"
#include "store/SearchIndex.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tessaro;

const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path out =
            fs::temp_directory_path() / ("tessaro-open-fuzz-" + std::to_string(getpid()));
        std::atexit([] { fs::remove_all(folder()); });
        return out;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fs::remove_all(folder());
    fs::create_directories(folder());
    const fs::path bank = folder() / "bank.sqlite";
    std::ofstream(bank, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    store::DataModule module(bank);
    if (!module.Connected())
        return 0;
    try {
        store::SearchIndex index(module.db());
        (void)index.state();
        (void)index.integrityProblem();
        if (store::integrity::problemOf(module.db()).empty())
            (void)bank::checkBank(module.db());
    } catch (const store::DbError&) {
        // A bank damaged where the opening does not look is found by the whole check; what the
        // check then reads may fail, and must fail as an error, not a crash.
    }
    return 0;
}
