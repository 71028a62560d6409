#pragma once

#include "store/DataModule.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tessaro::safety {

/// A copy of the shipped demo bank in a fresh temporary folder, removed afterwards.
class DemoCopy {
public:
    DemoCopy();
    ~DemoCopy();
    DemoCopy(const DemoCopy&) = delete;
    DemoCopy& operator=(const DemoCopy&) = delete;

    const std::filesystem::path& bank() const { return m_bank; }
    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir, m_bank;
};

/// Practises every chapter of the bank in the given mode (1 new, 2 wrong, 3 review) through the
/// practice session, giving the key or, with the chance given, a wrong answer; returns how many
/// answers were given.
int practiseEveryChapter(store::DataModule& module, int mode, std::mt19937& random,
                         double wrongChance);

/// What `tessaro-bank check` lists for a bank file, one line a problem.
std::vector<std::string> bankProblems(const std::filesystem::path& bank);

std::string fileBytes(const std::filesystem::path& file);

/// Answers counted in a bank file (the sum of E3), read through a connection that may roll back
/// a journal or replay a log left beside it, as opening the bank does.
std::int64_t answersIn(const std::filesystem::path& bank);

} // namespace tessaro::safety
