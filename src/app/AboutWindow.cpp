/*
 * Builds the fixed-size about dialog: a scaled picture fills the whole client area, and one close
 * button over it accepts the dialog.
 */
#include "AboutWindow.h"

#include "ui/AssetPictures.h"
#include "ui/ClickGuard.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tessaro::app {

AboutWindow::AboutWindow(const std::filesystem::path& assetFolder, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName("TFrmAbout");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("关于");
    setFixedSize(395, 266);
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    // rect() already reflects the fixed 395 × 266 size set just above, so the picture covers the
    // whole dialog.
    picture->setGeometry(rect());
    picture->setScaledContents(true);
    picture->setPixmap(ui::requirePicture(assetFolder, "pic/about.png"));
    picture->setAccessibleName("Tessaro 职业资格考试学习系统 版权所有");
    auto* close = new ui::ShapeButton("关 闭", this);
    close->setObjectName("epEfTrBtn1");
    close->setGeometry(300, 228, 80, 26);
    // As the default button, the close button also answers Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    tessaro::ui::drawWindowFrame(*this);
    tessaro::ui::centreOnScreen(*this);
}

} // namespace tessaro::app
