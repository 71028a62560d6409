// Opens the upgrade window on a bank with an update file typed in, saves a picture of it, then
// applies the update and saves the screen around the window with its report.
//   tessaro-upgrade-screenshots BANK UPDATE OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "app/core/ShellRules.h"
#include "ui/Look.h"
#include "store/DataModule.h"
#include "store/SharedValues.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

using namespace tessaro;

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void save(const QPixmap& picture, const QString& path) {
    if (!picture.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: tessaro-upgrade-screenshots BANK UPDATE OUTPUT-FOLDER SUFFIX\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[3]);
    const QString suffix = QString::fromLocal8Bit(argv[4]);
    QDir().mkpath(out);
    ui::look::apply(app);
    auto module = store::DataModule::DataModuleCreate(std::filesystem::path(argv[1]));
    if (!module->Connected()) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], module->connectError().c_str());
        return 1;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    store::shared().ScreenMode = app::screenModeFor(screen.width(), screen.height());

    upgrade::ui::UpgradeWindow window(*module);
    QTimer::singleShot(0, [&] {
        auto* path = window.findChild<QLineEdit*>("Edit1");
        path->setText(QString::fromLocal8Bit(argv[2]));
        path->setCursorPosition(0);
        settle(800);
        save(window.grab(), QDir(out).filePath("upgrade-window-" + suffix + ".png"));
        QTimer::singleShot(800, [&] {
            QRect around(0, 0, 480, 300);
            around.moveCenter(window.frameGeometry().center());
            save(QGuiApplication::primaryScreen()->grabWindow(0).copy(around.intersected(screen)),
                 QDir(out).filePath("upgrade-done-" + suffix + ".png"));
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window)
                modal->close();
            settle(300);
            window.close();
        });
        window.findChild<QAbstractButton*>("epFocusButton1")->click();
    });
    window.exec();
    return 0;
}
