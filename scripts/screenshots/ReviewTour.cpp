// The daily review on the demo bank: yesterday's answers fall due, the home menu counts them,
// and the review tile opens a practice run over them. A picture of the whole screen for each.
//   tessaro-review-screenshots BANK OUTPUT-FOLDER     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "app/MainWindow.h"
#include "app/MenuSurface.h"
#include "app/MenuTile.h"
#include "question/AnswerRecorder.h"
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

using namespace tessaro::screenshots;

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
    tessaro::question::AnswerRecorder recorder(module);
    for (std::size_t i = 0; i < rows.size(); ++i)
        recorder.RecordAnswer(rows[i], i % 3 == 0 ? rows[i].A2 : std::string("Z"));
}

} // namespace

int main(int argc, char** argv) {
    auto clock = tessaro::store::ManualClock::atLocalDate(2026, 5, 19);
    tessaro::store::ScopedClock clockScope(clock);
    return runTour(
        argc, argv, "BANK OUTPUT-FOLDER",
        [&](tessaro::store::DataModule& module) {
            practiseYesterday(module);
            clock.advance(std::chrono::hours(24));

            QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topRight());
            tessaro::app::MainWindow main(module, tourContext().assetFolder);
            main.showFullScreen();
            settle(1500);
            tessaro::app::MenuTile* tile = main.menuSurface()->tileFor("jrfx");
            tile->setFocus();
            settle(400);
            shoot("review-home");

            QTimer::singleShot(1500, [] {
                shoot("review-run-1024");
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            tile->click();
        },
        2, false);
}
