// Opens the knowledge-point browser on a bank and saves a picture of the whole screen at each
// stage: the catalogue, the article view, a practice run over one article and the related
// points of its question.
//   tessaro-points-screenshots BANK OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "app/core/ShellRules.h"
#include "points/ui/PointBrowserWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "question/ui/QuestionView.h"
#include "store/DataModule.h"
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
using namespace tessaro::screenshots;

void trace(const char* step) {
    std::fprintf(stderr, "tour: %s\n", step);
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
    return runTour(argc, argv, "BANK OUTPUT-FOLDER SUFFIX", [&](store::DataModule& module) {
        points::ui::PointBrowserWindow browser(module, tourContext());
        QTimer::singleShot(0, [&browser] { browse(browser); });
        browser.exec();
    });
}
