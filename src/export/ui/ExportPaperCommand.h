#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::exam::ui {

/// "生成文档" of the exam window in review: shows the progress window with
/// "正在导出试卷，请等待...", writes the paper as a .docx into the learner's documents folder
/// (named after the paper title, never replacing a file) and opens it with the desktop's
/// handler. Any failure shows "导出试题发生错误，请退出后重试！" (title "警告") and leaves no
/// file. The clipboard and the keyboard are left alone. Returns the file, or an empty path.
std::filesystem::path exportPaper(store::DataModule& module, const std::string& paperTable,
                                  int paperKind);

/// The learner's documents folder, where exports go unless the learner picks another; made
/// when missing.
std::filesystem::path documentsFolder();

/// Hands a saved document to the opener below; false when nothing opened it.
bool openDocument(const QString& file);

/// Opens a saved document; the default hands it to the desktop (QDesktopServices). Tests put
/// a recorder here. An empty function restores the default.
using DocumentOpener = std::function<bool(const QString& file)>;
void setDocumentOpener(DocumentOpener opener);

} // namespace tessaro::exam::ui
