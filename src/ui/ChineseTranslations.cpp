#include "ChineseTranslations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessaro::ui {

bool installChineseTranslations(QCoreApplication& app) {
    static QTranslator* installed = nullptr;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>(&app);
    if (!translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    return QCoreApplication::installTranslator(installed);
}

namespace {

/// The file system listing with its heads, kinds, sizes and dates written in Chinese.
class ChineseFileListing : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid() || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : sizeText(info.size());
        case 2:
            if (info.isDir())
                return QString("文件夹");
            return info.suffix().isEmpty() ? QString("文件") : info.suffix().toUpper() + " 文件";
        case 3:
            return QLocale(QLocale::Chinese, QLocale::China)
                .toString(info.lastModified(), "yyyy-MM-dd HH:mm");
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* heads[] = {"名称", "大小", "类型", "修改日期"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString(heads[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    static QString sizeText(qint64 bytes) {
        if (bytes < 1024)
            return QString("%1 字节").arg(bytes);
        const char* units[] = {"KB", "MB", "GB", "TB"};
        double size = bytes / 1024.0;
        int unit = 0;
        while (size >= 1024 && unit < 3) {
            size /= 1024;
            ++unit;
        }
        return QString("%1 %2").arg(size, 0, 'f', 1).arg(units[unit]);
    }
};

} // namespace

void makeFileDialogChinese(QFileDialog& dialog, bool saving) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, "查找范围：");
    dialog.setLabelText(QFileDialog::FileName, "文件名：");
    dialog.setLabelText(QFileDialog::FileType, "文件类型：");
    dialog.setLabelText(QFileDialog::Accept, saving ? "保存" : "打开");
    dialog.setLabelText(QFileDialog::Reject, "取消");
    dialog.setProxyModel(new ChineseFileListing(&dialog));
}

} // namespace tessaro::ui
