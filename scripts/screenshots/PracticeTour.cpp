// Opens the chapter navigator and practice runs on a bank and saves a picture of the whole
// screen at each stage: the navigator, every answer page, bookmarks and recite mode, the answer
// panel, the explanation and the note window.
//   tessaro-practice-screenshots BANK OUTPUT-FOLDER SUFFIX [max]   (run under X, e.g. Xvfb)
// With "max" the navigator and the practice window fill the screen, as maximised.

#include "TourKit.h"
#include "app/core/ShellRules.h"
#include "practice/ui/NavigatorWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "question/ui/QuestionView.h"
#include "store/DataModule.h"
#include "store/QuestionTypes.h"
#include "ui/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>

namespace {

using namespace tessaro;
using namespace tessaro::screenshots;
bool g_maximise = false;

void centre(QWidget& window) {
    if (g_maximise) {
        // No window manager under Xvfb: take the whole free area as maximising would.
        window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        return;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move(screen.center() - window.rect().center());
}

void selectChapter(practice::ui::NavigatorWindow& navigator, const std::string& code) {
    const auto& rows = navigator.navigator().rows();
    auto* tree = navigator.findChild<QTreeWidget*>("DBGrid1");
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int row = (*it)->data(0, Qt::UserRole).toInt();
        if (rows[row].C1 == code)
            tree->setCurrentItem(*it);
    }
    settle(300);
}

/// Chooses the question type of that caption on the type board.
void chooseType(practice::ui::PracticeWindow& window, const QString& caption) {
    for (auto* button : window.findChildren<QAbstractButton*>())
        if (button->objectName().startsWith("fcBG_tx") && button->text() == caption) {
            press(window, button->objectName());
            return;
        }
}

/// Presses the options of the key of the question on screen (or a wrong one).
void answerWithKey(practice::ui::PracticeWindow& window, bool wrong) {
    const question::QuestionRow* row = window.session().currentRow();
    if (!row)
        return;
    const int page = window.view().page();
    const QString prefix = page == question::kSingle ? "fcBG_one" : "fcBG_many";
    std::string key = row->A2;
    if (wrong)
        key = key == "A" ? "B" : "A";
    for (char letter : key)
        press(window, qPrintable(prefix + QString::number(letter - 'A' + 1)));
}

void choiceRun(practice::ui::PracticeWindow& window) {
    centre(window);
    settle(900);
    chooseType(window, "单选");
    // A few answers, one of them wrong, so the boards show both faces.
    for (int i = 0; i < 4; ++i) {
        answerWithKey(window, i == 1);
        if (i == 1 || i == 2)
            press(window, "epEfTrBtnMark"); // bookmarked: a star on their numbers
        press(window, "epEfTrBtn2");
    }
    answerWithKey(window, false);
    press(window, "epEfTrBtn3");
    press(window, "epEfTrBtnMark");
    shoot("practice-single");
    // Recite mode over the next question: its key marked, its explanation open.
    press(window, "epEfTrBtn2");
    press(window, "epEfTrBtnRecite");
    settle(400);
    shoot("practice-recite");
    press(window, "epEfTrBtnRecite");
    press(window, "epEfTrBtn1");
    press(window, "epEfTrBtn6");
    settle(400);
    shoot("practice-answer-panel");
    press(window, "epEfTrBtn6");
    if (window.findChild<QAbstractButton*>("epEfTrBtn4")->isEnabled()) {
        shootModal("practice-explanation");
        press(window, "epEfTrBtn4");
    }
    shootModal("practice-note", [](QWidget& note) {
        note.findChild<QPlainTextEdit*>("DBMemo1")->setPlainText(
            "合同订立的要约与承诺：注意承诺期限，逾期承诺视为新要约。");
    });
    press(window, "epEfTrBtn5");
    chooseType(window, "多选");
    answerWithKey(window, false);
    press(window, "epEfTrBtn3");
    press(window, "epEfTrBtn2");
    answerWithKey(window, false);
    press(window, "epEfTrBtn3");
    shoot("practice-multiple");
    // The pages the exam window uses, shown on the same view.
    auto& view = window.view();
    view.setPage(question::kFillIn);
    question::PageState fill;
    fill.text = "要约,承诺";
    view.setPageState(fill);
    settle(300);
    shoot("practice-page-fillin");
    view.setPage(question::kTrueFalse);
    view.setPageState(question::RestoreAnswer(question::kTrueFalse, 2, "A"));
    settle(300);
    shoot("practice-page-truefalse");
    view.setPage(question::kMatching);
    view.setPageState(question::RestoreAnswer(question::kMatching, 5, "BD"));
    settle(300);
    shoot("practice-page-matching");
    // Back to the question's own page, so that closing records its real answer.
    view.setPage(window.session().page());
    view.setPageState(window.session().pageState());
    window.close();
}

void selfRun(practice::ui::PracticeWindow& window) {
    centre(window);
    settle(900);
    auto& view = window.view();
    for (int i = 0; i < 20 && view.page() != question::kSelfAssessed; ++i)
        press(window, "epEfTrBtn2");
    question::PageState state = view.pageState();
    state.choice = 1;
    view.setPageState(state);
    emit view.answerEdited();
    press(window, "epEfTrBtn3");
    shoot("practice-self");
    window.close();
}

// The same chapter at night: the dark look, a checked answer with its verdict read aloud.
void darkRun(practice::ui::PracticeWindow& window) {
    centre(window);
    settle(900);
    chooseType(window, "单选");
    answerWithKey(window, true);
    press(window, "epEfTrBtn3");
    press(window, "epEfTrBtn2");
    answerWithKey(window, false);
    press(window, "epEfTrBtn3");
    settle(300);
    shoot("practice-single-dark");
    window.close();
}

} // namespace

int main(int argc, char** argv) {
    return runTour(argc, argv, "BANK OUTPUT-FOLDER SUFFIX [max]", [&](store::DataModule& module) {
        g_maximise = argc > 4 && QString::fromLocal8Bit(argv[4]) == "max";

        practice::ui::NavigatorWindow navigator(module, tourContext());
        QTimer::singleShot(0, [&navigator] {
            centre(navigator);
            settle(1000);
            selectChapter(navigator, "310202");
            practice::ui::NavigatorWindow::setPracticeHook(
                [](practice::ui::PracticeWindow& window) {
                    auto* shown = &window;
                    QTimer::singleShot(0, [shown] { choiceRun(*shown); });
                });
            press(navigator, "SpeedButton1");
            settle(800);
            shoot("practice-navigator");
            selectChapter(navigator, "220201");
            practice::ui::NavigatorWindow::setPracticeHook(
                [](practice::ui::PracticeWindow& window) {
                    auto* shown = &window;
                    QTimer::singleShot(0, [shown] { selfRun(*shown); });
                });
            press(navigator, "SpeedButton1");
            settle(500);
            navigator.close();
        });
        navigator.exec();

        ui::look::setScheme(*qApp, ui::Scheme::Dark);
        practice::ui::NavigatorWindow night(module, tourContext());
        QTimer::singleShot(0, [&night] {
            centre(night);
            settle(800);
            selectChapter(night, "310202");
            shoot("practice-navigator-dark");
            practice::ui::NavigatorWindow::setPracticeHook(
                [](practice::ui::PracticeWindow& window) {
                    auto* shown = &window;
                    QTimer::singleShot(0, [shown] { darkRun(*shown); });
                });
            press(night, "SpeedButton1");
            settle(500);
            night.close();
        });
        night.exec();
        ui::look::setScheme(*qApp, ui::Scheme::Light);
    });
}
