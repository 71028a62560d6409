// The daily review on the demo bank: yesterday's answers fall due, the home menu counts them,
// and the review tile opens a practice run over them. A picture of the whole screen for each.
//   tessaro-review-screenshots BANK OUTPUT-FOLDER     (run under X, e.g. Xvfb)

#include "app/MainWindow.h"
#include "app/MenuSurface.h"
#include "app/MenuTile.h"
#include "practice/AnswerRecorder.h"
#include "question/QuestionRow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/QuestionStore.h"
#include "ui/Look.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

QString g_out;

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void shoot(const char* name) {
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!screen.save(QDir(g_out).filePath(name)))
        std::fprintf(stderr, "cannot write %s\n", name);
}

/// Yesterday's practice: every third choice question of the bank answered, two in three wrong.
void practiseYesterday(tessaro::store::DataModule& module) {
    std::vector<tessaro::question::QuestionRow> rows;
    tessaro::store::QuestionStore(module).readList(
        {std::string("select ") + tessaro::store::kQuestionColumns +
             " from tab_answ where A13 in (61, 66) and rowid % 3 = 0 order by A1",
         {}},
        [&](const tessaro::store::Statement& st) {
            rows.push_back(tessaro::question::readQuestionRow(st));
        });
    tessaro::practice::AnswerRecorder recorder(module);
    for (std::size_t i = 0; i < rows.size(); ++i)
        recorder.RecordAnswer(rows[i], i % 3 == 0 ? rows[i].A2 : std::string("Z"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tessaro-review-screenshots BANK OUTPUT-FOLDER\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_out);
    tessaro::ui::look::apply(app);
    auto clock = tessaro::store::ManualClock::atLocalDate(2026, 5, 19);
    tessaro::store::ScopedClock clockScope(clock);
    auto module = tessaro::store::DataModule::DataModuleCreate(std::filesystem::path(argv[1]));
    if (!module->Connected()) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], module->connectError().c_str());
        return 1;
    }
    practiseYesterday(*module);
    clock.advance(std::chrono::hours(24));

    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topRight());
    tessaro::app::MainWindow main(*module);
    main.showFullScreen();
    settle(1500);
    tessaro::app::MenuTile* tile = main.menuSurface()->tileFor("jrfx");
    tile->setFocus();
    settle(400);
    shoot("review-home.png");

    QTimer::singleShot(1500, [] {
        shoot("review-run-1024.png");
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    tile->click();
    return 0;
}
