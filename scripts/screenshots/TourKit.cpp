/*
 * Shared machinery of the screenshot tours. runTour parses the arguments, stores the output folder
 * and suffix in file-local globals, fills the shared context, opens the bank and calls the tour.
 * The tour then works through settle, press, shoot, save and shootModal. save reads the globals,
 * so every picture helper works only inside a tour started by runTour. shootModal arms a timer
 * before the call that blocks in a modal dialog, and acts on whichever modal is active when that
 * timer fires.
 */
#include "TourKit.h"

#include "app/core/ShellRules.h"
#include "store/BankLocation.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace tessaro::screenshots {

namespace {

// Set once by runTour, then read by save and tourContext for the rest of the tour.
QString g_out;
QString g_suffix;
ui::AppContext g_context;

} // namespace

const ui::AppContext& tourContext() {
    return g_context;
}

int runTour(int argc, char** argv, const char* usage,
            const std::function<void(store::DataModule&)>& tour, int outputAt, bool withSuffix) {
    QApplication app(argc, argv);
    // For example, with outputAt 2 and a suffix, argc must exceed 3 (program, bank, folder,
    // suffix); without a suffix it must exceed 2.
    if (argc <= outputAt + (withSuffix ? 1 : 0)) {
        std::fprintf(stderr, "usage: %s %s\n", qPrintable(QFileInfo(argv[0]).fileName()), usage);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[outputAt]);
    // With no suffix this stays empty, and save then writes plain NAME.png.
    g_suffix = withSuffix ? QString::fromLocal8Bit(argv[outputAt + 1]) : QString();
    QDir().mkpath(g_out);
    ui::look::apply(app);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    g_context.assetFolder = store::location::findAppDir();
    g_context.screenMode = app::screenModeFor(screen.width(), screen.height());
    auto module = store::DataModule::DataModuleCreate(std::filesystem::path(argv[1]));
    if (!module->Connected()) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], module->connectError().c_str());
        return 1;
    }
    // Needs the open bank, so it is read only after the connection check.
    g_context.answerTimes = module->answerTimes(g_context.paperKind);
    tour(*module);
    return 0;
}

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void save(const QPixmap& picture, const QString& name) {
    const QString file = g_suffix.isEmpty() ? name + ".png" : name + "-" + g_suffix + ".png";
    const QString path = QDir(g_out).filePath(file);
    if (!picture.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void shoot(const QString& name) {
    save(QGuiApplication::primaryScreen()->grabWindow(0), name);
}

// A button that is not found is silently skipped, but the wait still happens, so the step timing
// stays the same.
void press(QWidget& window, const QString& name, int settleMs) {
    if (auto* button = window.findChild<QAbstractButton*>(name))
        button->click();
    settle(settleMs);
}

void shootModal(const QString& name, ModalStep before, ModalStep after, int delayMs) {
    // Everything is captured by value because the timer fires after shootModal has returned, while
    // the caller sits in the modal's exec. If no modal is active at that moment, neither step runs
    // and nothing is shot.
    QTimer::singleShot(delayMs, [name, before, after] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (before)
            before(*modal);
        settle(300);
        shoot(name);
        // Without an after step the modal is closed, which lets the caller's blocking exec return.
        if (after)
            after(*modal);
        else
            modal->close();
    });
}

} // namespace tessaro::screenshots
