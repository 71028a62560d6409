#pragma once

#include "store/DataModule.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tessaro::app {

/// What the learner is told when their bank cannot be opened, below "无法连接数据库！".
struct BankRefusal {
    std::string reason; ///< why, in the learner's words, with the file's path
    /// Whether replacing the bank with a snapshot can help: not while another copy has it,
    /// nor for a bank a newer program made (a snapshot would be older still).
    bool restorable = false;
};

BankRefusal describeRefusal(const store::DataModule& module);

/// The question that offers a snapshot in place of a refused or damaged bank, saying where the
/// bank is kept.
std::string restoreOffer(const std::filesystem::path& snapshot,
                         const std::filesystem::path& setAside);

/// Where a refused bank is kept before a snapshot replaces it: beside it, never overwritten.
std::filesystem::path setAsideName(const std::filesystem::path& bank);

} // namespace tessaro::app
