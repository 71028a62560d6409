#include "ZipWriter.h"

#include <zip.h>

namespace tessaro::exporting {

namespace {

std::string archiveError(zip_t* archive) {
    return zip_strerror(archive);
}

std::string addEntry(zip_t* archive, const ZipEntry& entry) {
    zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    if (!source)
        return archiveError(archive);
    const zip_int64_t index =
        zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return archiveError(archive);
    }
    const zip_int32_t method = entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0) < 0)
        return archiveError(archive);
    return {};
}

} // namespace

std::string writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        return message;
    }
    for (const ZipEntry& entry : entries) {
        if (std::string error = addEntry(archive, entry); !error.empty()) {
            zip_discard(archive);
            return error;
        }
    }
    if (zip_close(archive) < 0) {
        std::string error = archiveError(archive);
        zip_discard(archive);
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return error;
    }
    return {};
}

} // namespace tessaro::exporting
