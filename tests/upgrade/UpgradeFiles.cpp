#include "UpgradeFiles.h"

#include "BankBuilder.h"
#include "BankChecker.h"
#include "SourceReader.h"
#include "store/DataModule.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tessaro::upgrade::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    m_path = fs::temp_directory_path() / ("tessaro-upgrade-test-" + std::to_string(::getpid()) +
                                          "-" + std::to_string(counter++));
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

namespace {

const TempDir& builtFiles() {
    static const TempDir dir;
    return dir;
}

} // namespace

const fs::path& demoBank() {
    static const fs::path path = [] {
        const fs::path out = builtFiles().path() / "demo.sqlite";
        bank::buildBank(bank::readSource(fs::path(TESSARO_SOURCE_DIR) / "bank/demo/bank.yaml"),
                        out);
        store::DataModule(out).Connected(); // opening once sets the program's journal mode
        return out;
    }();
    return path;
}

const fs::path& exampleUpdate() {
    static const fs::path path = [] {
        const fs::path out = builtFiles().path() / "update.sqlite";
        bank::buildBank(
            bank::readSource(fs::path(TESSARO_SOURCE_DIR) / "bank/examples/update.yaml"), out,
            bank::BankOutput::Update);
        return out;
    }();
    return path;
}

void copyFile(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string bankProblems(const fs::path& bank) {
    store::Database db(bank.string(), store::Database::Mode::ReadOnly);
    std::string out;
    for (const auto& problem : bank::checkBank(db))
        out += problem.describe() + "\n";
    return out;
}

} // namespace tessaro::upgrade::test
