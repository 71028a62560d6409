#pragma once

#include "ImportItem.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::importing {

/// The file formats the import reads.
enum class Format { Unknown, Gift, Aiken, MoodleXml, Csv, Xlsx };
/// "GIFT", "Aiken", "Moodle XML", "CSV 表格", "Excel 表格".
const char* formatName(Format format);

/// Files larger than this are refused before they are read.
inline constexpr std::uintmax_t kMaxFileBytes = 64ull << 20;
/// A table with more columns than this is refused.
inline constexpr int kMaxColumns = 64;

/// The format of a file, by its content first (zip, XML, the template's header, GIFT's braces,
/// Aiken's ANSWER lines) and by its extension where the content does not tell.
Format detectFormat(std::string_view bytes, const std::filesystem::path& name = {});

// Each reader takes the file's bytes and never throws for bad input.
ParseResult readGift(std::string_view bytes);
ParseResult readAiken(std::string_view bytes);
ParseResult readMoodleXml(std::string_view bytes);
ParseResult readCsv(std::string_view bytes);
ParseResult readXlsx(std::string_view bytes);

/// Reads a file in whatever format it is.
ParseResult readFile(const std::filesystem::path& file);
/// Reads bytes in the given (or the detected) format.
ParseResult readBytes(std::string_view bytes, Format format);

/// The rows of a table (the template): each a list of cells, with the row's line or sheet row.
struct TableRow {
    int line = 0;
    std::vector<std::string> cells;
};
/// The template's rows as questions; the first row holds the column names.
ParseResult readTemplateRows(const std::vector<TableRow>& rows);

} // namespace tessaro::importing
