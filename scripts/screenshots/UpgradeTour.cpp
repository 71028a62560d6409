// Opens the upgrade window on a bank with an update file typed in, saves a picture of it, then
// applies the update and saves the screen around the window with its report.
//   tessaro-upgrade-screenshots BANK UPDATE OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "app/core/ShellRules.h"
#include "store/DataModule.h"
#include "ui/Look.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace tessaro;
using namespace tessaro::screenshots;

int main(int argc, char** argv) {
    return runTour(
        argc, argv, "BANK UPDATE OUTPUT-FOLDER SUFFIX",
        [&](store::DataModule& module) {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();

            upgrade::ui::UpgradeWindow window(module);
            QTimer::singleShot(0, [&] {
                auto* path = window.findChild<QLineEdit*>("Edit1");
                path->setText(QString::fromLocal8Bit(argv[2]));
                path->setCursorPosition(0);
                settle(800);
                save(window.grab(), "upgrade-window");
                QTimer::singleShot(800, [&] {
                    QRect around(0, 0, 480, 300);
                    around.moveCenter(window.frameGeometry().center());
                    save(QGuiApplication::primaryScreen()->grabWindow(0).copy(
                             around.intersected(screen)),
                         "upgrade-done");
                    if (QWidget* modal = QApplication::activeModalWidget();
                        modal && modal != &window)
                        modal->close();
                    settle(300);
                    window.close();
                });
                window.findChild<QAbstractButton*>("epFocusButton1")->click();
            });
            window.exec();
        },
        3);
}
