// Opens the knowledge-point browser on a bank and saves a picture of the whole screen at each
// stage: the catalogue, the article view, a practice run over one article and the related
// points of its question.
//   tessaro-points-screenshots BANK OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "app/core/ShellRules.h"
#include "points/ui/PointBrowserWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "question/ui/QuestionView.h"
#include "store/DataModule.h"
#include "store/SharedValues.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

using namespace tessaro;
QString g_out;
QString g_suffix;

void trace(const char* step) {
    std::fprintf(stderr, "tour: %s\n", step);
}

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

void press(QWidget& window, const char* name) {
    if (auto* button = window.findChild<QAbstractButton*>(name))
        button->click();
    settle(250);
}

/// Shoots the next modal window after a moment, then closes it.
void shootModal(const QString& name, std::function<void(QWidget&)> before = {}) {
    QTimer::singleShot(600, [name, before] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (before)
                before(*modal);
            settle(300);
            shoot(name);
            modal->close();
        }
    });
}

void answerWithKey(practice::ui::PracticeWindow& window) {
    const question::QuestionRow* row = window.session().currentRow();
    if (!row)
        return;
    const QString prefix = window.view().page() == question::kSingle ? "fcBG_one" : "fcBG_many";
    for (char letter : row->A2)
        press(window, qPrintable(prefix + QString::number(letter - 'A' + 1)));
}

void practiceRun(practice::ui::PracticeWindow& window) {
    trace("practice shown");
    settle(900);
    // A choice question that refers to more than one article shows the related points best.
    for (int i = 0; i < 20; ++i) {
        const question::QuestionRow* row = window.session().currentRow();
        if (row && !row->K[1].empty() && (row->A13 == 61 || row->A13 == 66))
            break;
        press(window, "epEfTrBtn2");
    }
    trace("answering");
    answerWithKey(window);
    press(window, "epEfTrBtn3");
    trace("checked");
    shoot("points-practice");
    shootModal("points-related", [](QWidget& related) {
        if (auto* list = related.findChild<QListWidget*>("ListBox1"))
            list->setCurrentRow(list->count() > 1 ? 1 : 0);
    });
    press(window, "epEfTrBtn9");
    trace("related shown");
    settle(300);
    window.close();
    trace("practice closed");
}

void browse(points::ui::PointBrowserWindow& browser) {
    settle(1000);
    browser.findChild<QLineEdit*>("m_editFind")->setText("项目组织");
    press(browser, "m_btnFind");
    settle(300);
    shoot("points-catalogue");
    press(browser, "m_btnSelect");
    // 第八条 has a question that also refers to an article of another regulation.
    if (auto* list = browser.findChild<QListWidget*>("m_LBmenu")) {
        const auto items = list->findItems("第八条", Qt::MatchStartsWith);
        list->setCurrentItem(items.isEmpty() ? list->item(0) : items.front());
    }
    settle(400);
    shoot("points-articles");
    points::ui::PointBrowserWindow::setPracticeHook([](practice::ui::PracticeWindow& window) {
        auto* shown = &window;
        QTimer::singleShot(0, [shown] { practiceRun(*shown); });
    });
    press(browser, "m_btnQuestion");
    settle(300);
    browser.close();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: tessaro-points-screenshots BANK OUTPUT-FOLDER SUFFIX\n");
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
    module->loadTypeTimes(1);

    points::ui::PointBrowserWindow browser(*module);
    QTimer::singleShot(0, [&browser] { browse(browser); });
    browser.exec();
    return 0;
}
