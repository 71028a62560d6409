#include "TempBank.h"

#include "BankFixture.h"

#include <random>

namespace fs = std::filesystem;

namespace tessaro::testing {

TempBank::TempBank(const std::string& tag, const fs::path& copyOf) {
    std::random_device random;
    m_dir = fs::temp_directory_path() / ("tessaro-" + tag + "-" + std::to_string(random()));
    fs::create_directories(m_dir);
    if (copyOf.empty())
        createEmptyBank(file());
    else
        fs::copy_file(copyOf, file());
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    m_module = std::make_unique<store::DataModule>(file());
}

TempBank::~TempBank() {
    m_module.reset();
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

} // namespace tessaro::testing
