#pragma once

// The demo bank and the example update, built once per test program from their sources, and
// the file helpers the upgrade tests share.
#include <filesystem>
#include <string>

namespace tessaro::upgrade::test {

/// A fresh folder below the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// The demo bank as built from bank/demo, switched to the journal mode the program keeps it in,
/// so that its bytes change only when something is written.
const std::filesystem::path& demoBank();
/// The update built from bank/examples/update.yaml.
const std::filesystem::path& exampleUpdate();

/// Copies a file, creating the folders above the target.
void copyFile(const std::filesystem::path& from, const std::filesystem::path& to);
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

/// Every problem tessaro-bank check finds, one per line; empty for a sound bank.
std::string bankProblems(const std::filesystem::path& bank);

} // namespace tessaro::upgrade::test
