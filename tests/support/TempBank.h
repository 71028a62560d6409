#pragma once

#include "store/DataModule.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tessaro::testing {

/// A bank in a fresh temporary folder, opened through the data module: an empty bank, or a
/// copy of a bank file (the shipped demo bank). The module closes and the folder goes with the
/// object.
class TempBank {
public:
    /// tag names the folder ("tessaro-" + tag + a random number); copyOf empty: an empty bank.
    explicit TempBank(const std::string& tag, const std::filesystem::path& copyOf = {});
    ~TempBank();
    TempBank(const TempBank&) = delete;
    TempBank& operator=(const TempBank&) = delete;

    store::DataModule& module() { return *m_module; }
    /// Closes the bank (for a tool to read the file); module() is gone afterwards.
    void close() { m_module.reset(); }
    store::Database& db() { return m_module->db(); }
    const std::filesystem::path& dir() const { return m_dir; }
    std::filesystem::path file() const { return m_dir / "bank.sqlite"; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<store::DataModule> m_module;
};

} // namespace tessaro::testing
