#include "ExportPaperCommand.h"

#include "export/PaperExport.h"
#include "store/DataModule.h"
#include "store/FailureReport.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace tessaro::exam::ui {

namespace {

DocumentOpener& opener() {
    static DocumentOpener instance;
    return instance;
}

} // namespace

bool openDocument(const QString& file) {
    if (opener())
        return opener()(file);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

std::filesystem::path documentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    return std::filesystem::path(folder.toStdString());
}

void setDocumentOpener(DocumentOpener replacement) {
    opener() = std::move(replacement);
}

std::filesystem::path exportPaper(store::DataModule& module, const std::string& paperTable,
                                  int paperKind) {
    exporting::SaveResult result;
    {
        tessaro::ui::ProgressScope progress(QStringLiteral("正在导出试卷，请等待..."));
        result = exporting::exportPaper(module, {paperTable, paperKind, documentsFolder()});
    }
    if (!result.ok()) {
        store::logFailure("exporting a paper", result.error);
        tessaro::ui::ShowMsgDlg(QStringLiteral("警告"),
                                QStringLiteral("导出试题发生错误，请退出后重试！"),
                                tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Warning);
        return {};
    }
    const QString file = QString::fromStdString(result.file.string());
    if (!openDocument(file)) // saved, but no program opened it: say where it is
        tessaro::ui::ShowMsgDlg(QStringLiteral("提示"), QStringLiteral("文档已保存到：") + file,
                                tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Info);
    return result.file;
}

} // namespace tessaro::exam::ui
