// Shows the home menu, the message dialog, the progress window and the about window one after
// the other on a real display and saves a picture of the whole screen for each; then the home
// menu and the settings window in the dark look.
//   tessaro-screenshots BANK OUTPUT-FOLDER     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "app/AboutWindow.h"
#include "app/MainWindow.h"
#include "planning/ui/ConfigWindow.h"
#include "store/DataModule.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace tessaro::screenshots;

int main(int argc, char** argv) {
    return runTour(
        argc, argv, "BANK OUTPUT-FOLDER",
        [&](tessaro::store::DataModule& module) {
            // The pointer waits in a corner, away from the tiles it would light up.
            QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topRight());
            tessaro::app::MainWindow main(module, tourContext().assetFolder);
            main.showFullScreen();
            settle(1500);
            // On an 800 x 600 display only the home menu is taken, beside the others.
            if (QGuiApplication::primaryScreen()->geometry().width() < 1024) {
                shoot("home-menu-800");
                return;
            }
            shoot("home-menu");

            shootModal("message-dialog");
            tessaro::ui::ShowMsgDlg("提示", "恭喜你已经做完试卷，确定要交卷吗？",
                                    tessaro::ui::MsgButtons::ThreeWay, tessaro::ui::MsgPage::Info,
                                    tessaro::ui::MsgMode::Exam);

            auto& progress = tessaro::ui::ProgressWindow::instance();
            progress.showPhase("正在出卷...");
            settle(900);
            shoot("progress-window");
            progress.finish();

            tessaro::app::AboutWindow about(tourContext().assetFolder, &main);
            shootModal("about-window");
            about.exec();

            // At night: the home menu, the settings window and the about picture in the dark.
            tessaro::ui::look::setScheme(*qApp, tessaro::ui::Scheme::Dark);
            settle(600);
            shoot("home-menu-dark");
            tessaro::planning::ui::ConfigWindow settings(module, main.context(), &main);
            shootModal("settings-look-dark", [](QWidget& window) {
                if (auto* look = window.findChild<QComboBox*>("LookCombo")) {
                    const QSignalBlocker quiet(look);
                    look->setCurrentIndex(1);
                }
            });
            settings.exec();
            tessaro::ui::look::setScheme(*qApp, tessaro::ui::Scheme::Light);
        },
        2, false);
}
