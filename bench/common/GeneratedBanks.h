#pragma once

// The synthetic banks every benchmark runs on: 50,000 and 200,000 questions, with chapters and
// knowledge points growing in proportion. Each size is generated once and kept in the temporary
// folder for later runs, under a name that changes whenever the generator is rebuilt; the
// benchmarks work on copies of it, each in a folder of its own (a bank is locked while open, and
// its snapshots lie beside it).
#include "SyntheticBank.h"
#include "store/Backups.h"
#include "store/DataModule.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tessaro::bench {

inline constexpr int kBankSizes[] = {50000, 200000};

inline bank::SyntheticOptions syntheticOptionsOf(int questions) {
    bank::SyntheticOptions options;
    options.questions = questions;
    options.chapterRows = 3000 * questions / 50000;
    options.points = 10000 * questions / 50000;
    return options;
}

/// A stamp of the libraries that make a bank: the newest of their modification times.
inline std::string generatorStamp() {
    auto newest = std::filesystem::file_time_type::min();
    for (const char* lib :
         {TESSARO_BENCH_BANK_LIB, TESSARO_BENCH_STORE_LIB, TESSARO_BENCH_RICHTEXT_LIB}) {
        std::error_code ec;
        const auto time = std::filesystem::last_write_time(lib, ec);
        if (!ec && time > newest)
            newest = time;
    }
    if (newest == std::filesystem::file_time_type::min())
        return "unstamped";
    // The file clock's epoch may lie ahead of today, so the count can be negative.
    const auto count = newest.time_since_epoch().count();
    return (count < 0 ? "m" : "") + std::to_string(count < 0 ? -count : count);
}

/// The generated bank of that size, never opened by the benchmarks themselves.
inline const std::filesystem::path& generatedBank(int questions) {
    static std::map<int, std::filesystem::path> banks;
    auto& path = banks[questions];
    if (path.empty()) {
        const auto folder = std::filesystem::temp_directory_path() / "tessaro-bench-banks";
        std::filesystem::create_directories(folder);
        path = folder / (std::to_string(questions) + "-" + generatorStamp() + ".sqlite");
        if (!std::filesystem::exists(path)) {
            for (const auto& old : std::filesystem::directory_iterator(folder))
                if (old.path().filename().string().starts_with(std::to_string(questions) + "-"))
                    std::filesystem::remove(old.path());
            const auto partial = path.string() + ".generating";
            bank::generateSyntheticBank(partial, syntheticOptionsOf(questions));
            std::filesystem::rename(partial, path);
        }
    }
    return path;
}

/// A fresh copy of the generated bank in a folder of its own, changed by `prepare` and given
/// today's snapshot, so that opening it is the ordinary open of the day.
template <typename Prepare>
std::filesystem::path bankCopy(int questions, const std::string& name, Prepare prepare) {
    const auto folder = std::filesystem::temp_directory_path() / "tessaro-bench" /
                        (name + "-" + std::to_string(questions));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto path = folder / "bank.sqlite";
    std::filesystem::copy_file(generatedBank(questions), path);
    store::DataModule module(path);
    if (!module.Connected())
        throw std::runtime_error(module.connectError());
    prepare(module);
    const auto snapshot = store::backups::take(module.db(), module.backupFolder());
    if (!snapshot.error.empty())
        throw std::runtime_error(snapshot.error);
    return path;
}

inline std::filesystem::path bankCopy(int questions, const std::string& name) {
    return bankCopy(questions, name, [](store::DataModule&) {});
}

/// An open copy of the bank of that size for the named benchmarks, made once per run.
inline store::DataModule& openCopy(int questions, const std::string& name) {
    static std::map<std::string, std::unique_ptr<store::DataModule>> modules;
    auto& module = modules[name + "-" + std::to_string(questions)];
    if (!module) {
        module = std::make_unique<store::DataModule>(bankCopy(questions, name));
        if (!module->Connected())
            throw std::runtime_error(module->connectError());
    }
    return *module;
}

} // namespace tessaro::bench
