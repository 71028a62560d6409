// Shows the home menu, the message dialog, the progress window and the about window one after
// the other on a real display and saves a picture of the whole screen for each.
//   tessaro-screenshots BANK OUTPUT-FOLDER     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "app/AboutWindow.h"
#include "app/MainWindow.h"
#include "store/DataModule.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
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
            tessaro::app::MainWindow main(module);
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

            tessaro::app::AboutWindow about(&main);
            shootModal("about-window");
            about.exec();
        },
        2, false);
}
