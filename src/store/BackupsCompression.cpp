#include "BackupsCompression.h"

#include <cstdio>
#include <memory>
#include <vector>
#include <zstd.h>

namespace fs = std::filesystem;

namespace tessaro::store::backups {

namespace {

// Fast enough to follow a copy of the bank, and it still takes most banks to a fifth.
constexpr int kLevel = 3;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

File openFile(const fs::path& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}

/// Closes a written file, saying whether everything reached it.
bool closeWritten(File& file) {
    const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    return std::fclose(file.release()) == 0 && flushed;
}

std::string zstdError(const char* what, std::size_t code) {
    return std::string(what) + ": " + ZSTD_getErrorName(code);
}

/// Opens the source to read and the target to write; what could not be opened, or nothing.
std::string openBoth(const fs::path& from, const fs::path& to, File& in, File& out) {
    in = openFile(from, "rb");
    if (!in)
        return "cannot read " + from.string();
    out = openFile(to, "wb");
    if (!out)
        return "cannot write " + to.string();
    return {};
}

} // namespace

bool isCompressed(const fs::path& file) {
    const File in = openFile(file, "rb");
    unsigned char magic[4] = {};
    if (!in || std::fread(magic, 1, sizeof magic, in.get()) != sizeof magic)
        return false;
    const unsigned value = magic[0] | magic[1] << 8 | magic[2] << 16 | unsigned(magic[3]) << 24;
    return value == ZSTD_MAGICNUMBER;
}

std::string compress(const fs::path& from, const fs::path& to) {
    File in, out;
    if (std::string error = openBoth(from, to, in, out); !error.empty())
        return error;
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(),
                                                                       ZSTD_freeCCtx);
    if (!context)
        return "cannot start compressing";
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kLevel);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
    std::error_code ec;
    if (const auto size = fs::file_size(from, ec); !ec)
        ZSTD_CCtx_setPledgedSrcSize(context.get(), size);

    std::vector<char> input(ZSTD_CStreamInSize()), output(ZSTD_CStreamOutSize());
    for (;;) {
        const std::size_t read = std::fread(input.data(), 1, input.size(), in.get());
        if (std::ferror(in.get()))
            return "cannot read " + from.string();
        const bool last = read < input.size();
        const ZSTD_EndDirective mode = last ? ZSTD_e_end : ZSTD_e_continue;
        ZSTD_inBuffer pending{input.data(), read, 0};
        bool finished = false;
        while (!finished) {
            ZSTD_outBuffer chunk{output.data(), output.size(), 0};
            const std::size_t left = ZSTD_compressStream2(context.get(), &chunk, &pending, mode);
            if (ZSTD_isError(left))
                return zstdError("cannot compress", left);
            if (std::fwrite(output.data(), 1, chunk.pos, out.get()) != chunk.pos)
                return "cannot write " + to.string();
            finished = last ? left == 0 : pending.pos == pending.size;
        }
        if (last)
            break;
    }
    if (!closeWritten(out))
        return "cannot write " + to.string();
    return {};
}

std::string expand(const fs::path& from, const fs::path& to) {
    File in, out;
    if (std::string error = openBoth(from, to, in, out); !error.empty())
        return error;
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(),
                                                                       ZSTD_freeDCtx);
    if (!context)
        return "cannot start expanding";

    std::vector<char> input(ZSTD_DStreamInSize()), output(ZSTD_DStreamOutSize());
    std::size_t left = 1; // nonzero until a frame is complete
    bool frameEnded = false;
    for (;;) {
        const std::size_t read = std::fread(input.data(), 1, input.size(), in.get());
        if (std::ferror(in.get()))
            return "cannot read " + from.string();
        if (read == 0)
            break;
        if (frameEnded)
            return from.string() + " goes on past its compressed contents";
        ZSTD_inBuffer pending{input.data(), read, 0};
        while (pending.pos < pending.size) {
            ZSTD_outBuffer chunk{output.data(), output.size(), 0};
            left = ZSTD_decompressStream(context.get(), &chunk, &pending);
            if (ZSTD_isError(left))
                return zstdError(("cannot expand " + from.string()).c_str(), left);
            if (std::fwrite(output.data(), 1, chunk.pos, out.get()) != chunk.pos)
                return "cannot write " + to.string();
            if (left == 0) {
                frameEnded = true;
                if (pending.pos < pending.size)
                    return from.string() + " goes on past its compressed contents";
            }
        }
    }
    if (!frameEnded)
        return from.string() + " is cut short";
    if (!closeWritten(out))
        return "cannot write " + to.string();
    return {};
}

} // namespace tessaro::store::backups
