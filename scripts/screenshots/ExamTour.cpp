// Sits a mock paper on a bank and saves a picture of the whole screen at each stage: answering,
// paused, the hand-in question, the review, the records and the exam settings.
//   tessaro-exam-screenshots BANK OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "app/core/ShellRules.h"
#include "exam/PaperGenerator.h"
#include "exam/ui/ExamRun.h"
#include "exam/ui/ExamSettingsWindow.h"
#include "exam/ui/ExamWindow.h"
#include "exam/ui/RecordsWindow.h"
#include "question/ui/QuestionView.h"
#include "store/DataModule.h"
#include "store/PlanSettingsStore.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

namespace {

using namespace tessaro;
using namespace tessaro::screenshots;

/// Answers the single- and multiple-choice questions 1..count, every fourth one wrongly.
void answer(exam::ui::ExamWindow& window, int count) {
    exam::ExamSession& session = window.session();
    for (int q = 1; q <= count && q <= session.questionCount(); ++q) {
        press(window, QString("fcBG_th%1").arg(q));
        const question::QuestionRow& row = session.row(q);
        std::string letters = row.A2;
        if (q % 4 == 0)
            letters = row.A2 == "A" ? "B" : "A";
        const QString prefix = window.view().page() == store::kSingle ? "fcBG_one" : "fcBG_many";
        for (char letter : letters)
            press(window, prefix + QString::number(letter - 'A' + 1));
    }
}

void sitPaper(exam::ui::ExamWindow& window) {
    settle(800);
    answer(window, 14);
    press(window, "fcBG_th15");
    settle(400);
    shoot("exam-answering");
    press(window, "epEfTrBtn13");
    settle(1500);
    shoot("exam-paused");
    press(window, "epEfTrBtn13");
    shootModal("exam-handin", {}, [](QWidget& modal) {
        if (auto* dialog = qobject_cast<ui::MessageDialog*>(&modal))
            dialog->button(1)->click();
    });
    press(window, "epEfTrBtn3");
    settle(600);
    press(window, "fcBG_th4");
    settle(400);
    shoot("exam-review");
    press(window, "epEfTrBtn6");
    settle(600);
    shoot("exam-review-answer");
    press(window, "epEfTrBtn7");
}

/// Grades every question of a paper of graded types ("会", every third "不会"), hands it in
/// and shows the review on question `shown`.
void sitGradedPaper(exam::ui::ExamWindow& window, const char* shot, int shown) {
    settle(800);
    exam::ExamSession& session = window.session();
    for (int q = 1; q <= session.questionCount(); ++q) {
        press(window, QString("fcBG_th%1").arg(q));
        if (auto* list = window.findChild<QComboBox*>("FlatComboBox1"); list && list->isVisible()) {
            const int choice = q % 3 == 0 ? 0 : 1;
            list->setCurrentIndex(choice);
            emit list->activated(choice);
        }
    }
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<ui::MessageDialog*>(QApplication::activeModalWidget()))
            dialog->button(1)->click();
    });
    press(window, "epEfTrBtn3");
    settle(600);
    press(window, QString("fcBG_th%1").arg(std::min(shown, session.questionCount())));
    settle(400);
    shoot(shot);
    press(window, "epEfTrBtn7");
}

/// Sits a paper of the kind once its window shows, through sit.
void whenKindShows(int attempts, std::function<void(exam::ui::ExamWindow&)> sit) {
    QTimer::singleShot(50, [attempts, sit] {
        auto* window = qobject_cast<exam::ui::ExamWindow*>(QApplication::activeModalWidget());
        if (window)
            sit(*window);
        else if (attempts > 0)
            whenKindShows(attempts - 1, sit);
    });
}

/// Some earlier papers for the records.
void keepEarlierPapers(store::DataModule& module) {
    exam::PaperGenerator generator(module);
    store::PaperStore papers(module);
    const double scores[] = {62, 48, 75, 81};
    const char* times[] = {"1:42:10", "2:05:33", "1:28:47", "1:51:02"};
    for (int i = 0; i < 4; ++i) {
        const exam::PaperResult result = generator.CreatePaper(1 + (i % 2));
        if (result.ok())
            papers.recordScore(result.paper.table, scores[i], times[i]);
    }
}

/// Sits the paper once the exam window shows modally (the paper is made first).
void whenExamShows(int attempts) {
    QTimer::singleShot(50, [attempts] {
        auto* window = qobject_cast<exam::ui::ExamWindow*>(QApplication::activeModalWidget());
        if (window)
            sitPaper(*window);
        else if (attempts > 0)
            whenExamShows(attempts - 1);
    });
}

void tour(store::DataModule& module) {
    keepEarlierPapers(module);
    whenExamShows(200);
    exam::ui::SitPaper(nullptr, module, tourContext(), 1);

    exam::ui::RecordsWindow records(module, tourContext());
    shootModal("exam-records", {}, {}, 700);
    records.exec();

    exam::ui::ExamSettingsWindow settings(module, tourContext().paperKind);
    shootModal("exam-settings", {}, {}, 700);
    settings.exec();

    // Papers of graded questions: a kind-3 paper of 95 (the grid scrolls to the last ones) and
    // a kind-4 case-study paper, each in review.
    for (const auto& [kind, shot, shown] :
         {std::tuple{3, "exam-review-kind3", 95}, std::tuple{4, "exam-review-kind4", 2}}) {
        whenKindShows(200, [shot, shown](exam::ui::ExamWindow& window) {
            sitGradedPaper(window, shot, shown);
        });
        exam::ui::SitPaper(nullptr, module, tourContext(), kind);
    }
}

} // namespace

int main(int argc, char** argv) {
    return runTour(argc, argv, "BANK OUTPUT-FOLDER SUFFIX", [&](store::DataModule& module) {
        store::PlanSettingsStore(module).saveExamLimits({.leastMark = 0, .examTime = 9000});
        QTimer::singleShot(0, [&] {
            tour(module);
            QCoreApplication::quit();
        });
        QApplication::exec();
    });
}
