#include "AssetPictures.h"

#include "Look.h"
#include "MessageDialog.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace tessaro::ui {

namespace {
std::function<void()>& terminateHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void setTerminateHook(std::function<void()> hook) {
    terminateHook() = std::move(hook);
}

QString assetPath(const std::filesystem::path& folder, const QString& relative) {
    QString clean = relative;
    clean.replace('\\', '/');
    while (clean.startsWith('/'))
        clean.remove(0, 1);
    return QDir(QString::fromStdString(folder.string())).filePath(clean);
}

QString lookPicturePath(const std::filesystem::path& folder, const QString& relative) {
    const QString path = assetPath(folder, relative);
    if (look::scheme() != Scheme::Dark)
        return path;
    // The dark look's pictures lie in pic/dark under the same names.
    const QFileInfo info(path);
    const QString dark = QDir(info.path()).filePath("dark/" + info.fileName());
    return info.dir().dirName() == "pic" && QFileInfo(dark).isFile() ? dark : path;
}

QPixmap loadPicture(const std::filesystem::path& folder, const QString& relative) {
    const QString path = lookPicturePath(folder, relative);
    if (!QFileInfo(path).isFile())
        return {};
    return QPixmap(path);
}

QPixmap requirePicture(const std::filesystem::path& folder, const QString& relative) {
    QPixmap picture = loadPicture(folder, relative);
    if (picture.isNull())
        resourceFailure();
    return picture;
}

std::vector<QPixmap> requirePictures(const std::filesystem::path& folder,
                                     const QStringList& relatives) {
    std::vector<QPixmap> pictures;
    pictures.reserve(relatives.size());
    for (const QString& relative : relatives)
        pictures.push_back(requirePicture(folder, relative));
    return pictures;
}

void resourceFailure() {
    ShowMsgDlg("错误", "无法提取资源文件！", tessaro::ui::MsgButtons::Ok,
               tessaro::ui::MsgPage::Error);
    if (terminateHook())
        terminateHook()();
    std::exit(EXIT_FAILURE);
}

} // namespace tessaro::ui
