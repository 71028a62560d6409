#include "SnapshotFiles.h"

#include "PageDamage.h"
#include "store/BackupsCompression.h"

#include <stdexcept>

namespace fs = std::filesystem;

namespace tessaro::testing {

namespace {

void orThrow(const std::string& error) {
    if (!error.empty())
        throw std::runtime_error(error);
}

} // namespace

fs::path bankOfSnapshot(const fs::path& snapshot, const fs::path& to) {
    if (store::backups::isCompressed(snapshot))
        orThrow(store::backups::expand(snapshot, to));
    else
        fs::copy_file(snapshot, to, fs::copy_options::overwrite_existing);
    return to;
}

void spoilSnapshot(const fs::path& snapshot, const std::string& tableOrIndex) {
    if (!store::backups::isCompressed(snapshot)) {
        spoilRootPage(snapshot, tableOrIndex);
        return;
    }
    const fs::path plain = snapshot.string() + ".spoilt";
    bankOfSnapshot(snapshot, plain);
    spoilRootPage(plain, tableOrIndex);
    orThrow(store::backups::compress(plain, snapshot));
    fs::remove(plain);
}

} // namespace tessaro::testing
