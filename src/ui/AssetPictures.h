#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <vector>

namespace tessaro::ui {

/// The full path of an asset below the asset folder; "pic\vrelup.bmp" and "pic/vrelup.bmp" are
/// the same.
QString assetPath(const std::filesystem::path& folder, const QString& relative);

/// The file a picture is loaded from: in the dark look its dark counterpart in pic/dark when
/// there is one.
QString lookPicturePath(const std::filesystem::path& folder, const QString& relative);

/// Loads a picture below the asset folder (as the look shows it); a null pixmap when it is
/// missing or unreadable.
QPixmap loadPicture(const std::filesystem::path& folder, const QString& relative);

/// Loads pictures the program cannot work without. When any is missing the learner sees
/// "无法提取资源文件！" and the program ends at once, so a window never runs with blank faces.
QPixmap requirePicture(const std::filesystem::path& folder, const QString& relative);
std::vector<QPixmap> requirePictures(const std::filesystem::path& folder,
                                     const QStringList& relatives);

/// Reports an unreadable asset and ends the program.
[[noreturn]] void resourceFailure();

/// Tests replace the ending of the program; the hook must not return normally (throw instead).
void setTerminateHook(std::function<void()> hook);

} // namespace tessaro::ui
