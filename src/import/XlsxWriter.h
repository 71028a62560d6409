#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessaro::importing {

/// Writes rows of text as the first sheet of a new Excel workbook (.xlsx), every cell an inline
/// string. The file must not exist yet. Empty on success, otherwise what went wrong.
std::string writeXlsx(const std::filesystem::path& file,
                      const std::vector<std::vector<std::string>>& rows);

/// The worksheet part of such a workbook, for tests that build damaged ones.
std::string sheetXml(const std::vector<std::vector<std::string>>& rows);

} // namespace tessaro::importing
