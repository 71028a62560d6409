// Fuzz target for the check and the merge of an update file: any bytes, written as an update
// file and applied to a copy of a small bank as the upgrade window applies them, are either
// refused with the bank byte for byte as it was, or merged into a bank that passes every check
// of `tessaro-bank check`.
#include "BankChecker.h"
#include "store/Database.h"
#include "upgrade/BankUpgrader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tessaro;

struct Workspace {
    fs::path dir, bank, update;
};

const Workspace& workspace() {
    static const Workspace instance = [] {
        Workspace w;
        w.dir = fs::temp_directory_path() / ("tessaro-update-fuzz-" + std::to_string(getpid()));
        fs::create_directories(w.dir);
        w.bank = w.dir / "bank" / "bank.sqlite";
        w.update = w.dir / "update.sqlite";
        std::atexit([] { fs::remove_all(workspace().dir); });
        return w;
    }();
    return instance;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Workspace& w = workspace();
    fs::remove_all(w.bank.parent_path());
    fs::create_directories(w.bank.parent_path());
    fs::copy_file(TESSARO_FUZZ_BANK, w.bank);
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        fs::remove(w.update.string() + side);
    std::ofstream(w.update, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::string before = bytesOf(w.bank);
    upgrade::UpgradeOutcome outcome = upgrade::UpgradeOutcome::Failed;
    {
        store::Database bank(w.bank.string(), store::Database::Mode::ReadWrite);
        upgrade::BankUpgrader upgrader(bank);
        outcome = upgrader.ApplyUpgrade(w.update.string());
        if (outcome == upgrade::UpgradeOutcome::Upgraded)
            if (const auto problems = bank::checkBank(bank); !problems.empty())
                finding("merged into a bank that fails its check: " + problems.front().describe());
    }
    if (outcome != upgrade::UpgradeOutcome::Upgraded && bytesOf(w.bank) != before)
        finding("a refused update changed the bank");
    return 0;
}
