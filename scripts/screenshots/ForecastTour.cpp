// Gives a bank a learner's history, then saves pictures of the home menu with its forecast and
// of the forecast window.
//   tessaro-forecast-screenshots BANK OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "app/MainWindow.h"
#include "app/core/ShellRules.h"
#include "forecast/ui/ForecastWindow.h"
#include "question/AnswerRecorder.h"
#include "question/QuestionRow.h"
#include "store/DataModule.h"
#include "store/QuestionStore.h"
#include "ui/Look.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <random>

namespace {

using namespace tessaro;
using namespace tessaro::screenshots;

/// The choice questions of subjects 3 and 4 answered once, better in some chapters than in
/// others.
void practise(store::DataModule& module) {
    std::vector<std::string> ids;
    auto st = module.db().prepare(
        "select A1 from tab_answ where A13 in (61, 66, 71) and substr(A10, 1, 1) in ('3', '4')");
    while (st.step())
        ids.push_back(st.text(0));
    std::mt19937 random(7);
    question::AnswerRecorder recorder(module);
    for (const std::string& id : ids) {
        std::optional<question::QuestionRow> row;
        store::QuestionStore(module).readQuestion(
            id, [&](const store::Statement& s) { row = question::readQuestionRow(s); });
        const double chance = row->A10.starts_with("31") ? 0.45 : 0.82;
        const bool right = std::bernoulli_distribution(chance)(random);
        recorder.RecordAnswer(*row, right ? row->A2 : (row->A2 == "A" ? "B" : "A"));
    }
}

void tour(store::DataModule& module, bool withHomeMenu) {
    practise(module);
    if (withHomeMenu) {
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topRight());
        app::MainWindow main(module, tourContext().assetFolder);
        main.showFullScreen();
        settle(1500);
        shoot("home-forecast");
        main.hide();
    }
    forecast::ui::ForecastWindow window(module, tourContext());
    QTimer::singleShot(900, [&] {
        shoot("forecast");
        window.close();
    });
    window.exec();
}

} // namespace

int main(int argc, char** argv) {
    return runTour(argc, argv, "BANK OUTPUT-FOLDER SUFFIX", [&](store::DataModule& module) {
        module.db().exec("update tab_plan set LeastMark = 60, ExamDate = '2027-03-20'");
        const bool withHomeMenu = QString::fromLocal8Bit(argv[3]) == "1024";
        QTimer::singleShot(0, [&] {
            tour(module, withHomeMenu);
            QCoreApplication::quit();
        });
        QApplication::exec();
    });
}
