// Gives a bank a learner's history, then saves pictures of the home menu with its forecast and
// of the forecast window.
//   tessaro-forecast-screenshots BANK OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "app/MainWindow.h"
#include "app/core/ShellRules.h"
#include "forecast/ui/ForecastWindow.h"
#include "practice/AnswerRecorder.h"
#include "question/QuestionRow.h"
#include "store/DataModule.h"
#include "store/QuestionStore.h"
#include "store/SharedValues.h"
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
QString g_out;
QString g_suffix;

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void shoot(const QString& name) {
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(g_out).filePath(name + "-" + g_suffix + ".png");
    if (!screen.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

/// The choice questions of subjects 3 and 4 answered once, better in some chapters than in
/// others.
void practise(store::DataModule& module) {
    std::vector<std::string> ids;
    auto st = module.db().prepare(
        "select A1 from tab_answ where A13 in (61, 66, 71) and substr(A10, 1, 1) in ('3', '4')");
    while (st.step())
        ids.push_back(st.text(0));
    std::mt19937 random(7);
    practice::AnswerRecorder recorder(module);
    for (const std::string& id : ids) {
        std::optional<question::QuestionRow> row;
        store::QuestionStore(module).readQuestion(
            id, [&](const store::Statement& s) { row = question::readQuestionRow(s); });
        const double chance = row->A10.starts_with("31") ? 0.45 : 0.82;
        const bool right = std::bernoulli_distribution(chance)(random);
        recorder.RecordAnswer(*row, right ? row->A2 : (row->A2 == "A" ? "B" : "A"));
    }
}

void tour(store::DataModule& module) {
    practise(module);
    if (g_suffix == "1024") {
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topRight());
        app::MainWindow main(module);
        main.showFullScreen();
        settle(1500);
        shoot("home-forecast");
        main.hide();
    }
    forecast::ui::ForecastWindow window(module);
    QTimer::singleShot(900, [&] {
        shoot("forecast");
        window.close();
    });
    window.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: tessaro-forecast-screenshots BANK OUTPUT-FOLDER SUFFIX\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[2]);
    g_suffix = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(g_out);
    tessaro::ui::look::apply(app);
    auto module = store::DataModule::DataModuleCreate(std::filesystem::path(argv[1]));
    if (!module->Connected()) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], module->connectError().c_str());
        return 1;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    store::shared().ScreenMode = app::screenModeFor(screen.width(), screen.height());
    module->db().exec("update tab_plan set LeastMark = 60, ExamDate = '2027-03-20'");
    QTimer::singleShot(0, [&] {
        tour(*module);
        app.quit();
    });
    return app.exec();
}
