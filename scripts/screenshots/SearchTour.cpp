// Opens the search window on a bank, types a few characters and saves a picture of the whole
// screen with the results, then one with no results.
//   tessaro-search-screenshots BANK OUTPUT-FOLDER SUFFIX [WORDS]     (run under X, e.g. Xvfb)

#include "app/core/ShellRules.h"
#include "search/ui/SearchWindow.h"
#include "store/BankLocation.h"
#include "store/DataModule.h"
#include "ui/Look.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

using namespace tessaro;

// Runs a nested event loop until the timer quits it, so painting, timers and queued signals keep
// running while the script waits.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// grabWindow(0) grabs the root window, which is the whole screen under X. A file that cannot be
// written is only reported, and the run goes on.
void shoot(const QString& out, const QString& name) {
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(out).filePath(name);
    if (!screen.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // BANK, OUTPUT-FOLDER and SUFFIX are required, so argc must be at least 4. WORDS is optional.
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: tessaro-search-screenshots BANK OUTPUT-FOLDER SUFFIX [WORDS]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString suffix = QString::fromLocal8Bit(argv[3]);
    // WORDS is decoded as UTF-8 so Chinese text arrives intact, while the paths use the local
    // 8-bit encoding.
    const QString words = argc > 4 ? QString::fromUtf8(argv[4]) : QString("登记");
    QDir().mkpath(out);
    tessaro::ui::look::apply(app);
    auto module = store::DataModule::DataModuleCreate(std::filesystem::path(argv[1]));
    if (!module->Connected()) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], module->connectError().c_str());
        return 1;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    tessaro::ui::AppContext context{store::location::findAppDir()};
    // The layout class is derived from the real display size, so the window is laid out as the
    // application would lay it out on that screen.
    context.screenMode = app::screenModeFor(screen.width(), screen.height());

    search::ui::SearchWindow window(*module, context);
    // A zero timer runs the script only once window.exec() has started its loop and the window is
    // on screen.
    QTimer::singleShot(0, [&] {
        settle(600);
        auto* edit = window.findChild<QLineEdit*>("edSearch");
        // Inserting one character at a time with a pause lets the search react to each keystroke,
        // as it would to typing.
        for (const QChar c : words) {
            edit->insert(QString(c));
            settle(60);
        }
        settle(900);
        shoot(out, "search-" + suffix + ".png");
        // setText replaces the whole query with text expected to match nothing, for the
        // empty-result picture.
        edit->setText("没有这几个字");
        settle(900);
        shoot(out, "search-none-" + suffix + ".png");
        // Closing the window ends exec(), so main returns 0.
        window.close();
    });
    window.exec();
    return 0;
}
