// The review settings and statistics windows on the demo bank after a simulated month of
// review: the learner opens them from the settings window, fits the parameters behind the
// progress window, undoes the fit, changes the retention, and reads the three statistics.
#include "BankChecker.h"
#include "WindowTestBank.h"
#include "planning/ui/ConfigWindow.h"
#include "question/AnswerRecorder.h"
#include "question/QuestionRow.h"
#include "store/QuestionStore.h"
#include "store/ReviewStore.h"
#include "ui/ProgressWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <random>

using namespace tessaro;
using tessaro::testing::child;
using tessaro::testing::onNextModal;

// A bank-checker function that reports problems as strings lets a failure print every one of them.
class ReviewSettingsWindowTest : public QObject {
    Q_OBJECT

    store::Database& db() { return m_run->db(); }

    /// A month of daily review on 300 questions of the demo bank: each due question answered,
    /// right two times in three.
    void simulateMonth() {
        // Answers are recorded with the Review source, so they build the scheduled review history
        // that the fit and the statistics read.
        question::AnswerRecorder recorder(m_run->module(), store::ReviewSource::Review);
        std::vector<std::string> ids;
        // The first 300 ids in id order, skipping rows whose F1 is 1. The same set is answered
        // every day, so the month's history covers only these questions.
        auto st = db().prepare("select A1 from tab_answ where F1 <> 1 order by A1 limit 300");
        while (st.step())
            ids.push_back(st.text(0));
        // The fixed seed gives the same right/wrong sequence on every run, so the fitted
        // parameters and the statistics checked below are the same each time.
        std::mt19937 random(9);
        for (int day = 0; day < 30; ++day) {
            for (const std::string& id : ids) {
                // A question with no review state yet has never been answered and counts as due.
                // One whose due day is after today is skipped for this day.
                const auto state = store::ReviewStore(m_run->module()).state(id);
                if (state && state->due > store::today())
                    continue;
                std::optional<question::QuestionRow> row;
                store::QuestionStore(m_run->module())
                    .readQuestion(
                        id, [&](const store::Statement& q) { row = question::readQuestionRow(q); });
                QVERIFY(row);
                row->E2_1.clear();
                // Right with probability two in three. A wrong answer is the right one with "X"
                // appended, so it can never match.
                const bool right = std::bernoulli_distribution(2.0 / 3)(random);
                recorder.RecordAnswer(*row, right ? row->A2 : row->A2 + "X");
            }
            // Only the test bank's clock moves forward a day, so store::today() advances and
            // states fall due without any real waiting.
            m_run->clock().advance(std::chrono::hours(24));
        }
    }

    // The problem list is compared with an empty list rather than checked for emptiness, so a
    // failure prints every problem that bank::checkBank found.
    void expectCleanBank() {
        QStringList problems;
        for (const auto& problem : bank::checkBank(db()))
            problems << QString::fromStdString(problem.describe());
        QCOMPARE(problems, QStringList{});
    }

    /// Waits past the guard against the tail of the click that opened a window.
    static void pastTheOpeningClick() { QTest::qWait(QApplication::doubleClickInterval() + 50); }

    /// Opens the settings window and from it the review settings, running `step` there.
    void inReviewSettings(std::function<void(QWidget&)> step) {
        // The settings window is built on the run's module and context; exec at the end shows it
        // modally, and the handlers registered below run from inside it.
        planning::ui::ConfigWindow config(m_run->module(), m_run->context());
        bool ran = false;
        // The handlers nest. The outer one clicks the open button, which shows the review window
        // modally inside that click. So the inner handler must be registered before the click, or
        // the review window would open with nothing to drive it.
        onNextModal(
            [&](QWidget& window) {
                QCOMPARE(window.objectName(), QString("TFrmConfig"));
                auto* open = child<QAbstractButton>(window, "ReviewSettingsButton");
                QCOMPARE(open->accessibleName(), QString("复习设置"));
                pastTheOpeningClick();
                onNextModal(
                    [&](QWidget& review) {
                        // Set only when the review window really appeared, so a missing button or
                        // window fails the check after exec instead of passing silently.
                        ran = true;
                        QCOMPARE(review.objectName(), QString("TFrmReviewConfig"));
                        QCOMPARE(review.windowTitle(), QString("复习设置"));
                        pastTheOpeningClick();
                        // The caller's checks run while the review window is still shown. The
                        // close click comes after them, so `step` can read and change every
                        // widget.
                        step(review);
                        QTest::mouseClick(child<QAbstractButton>(review, "ReviewClose"),
                                          Qt::LeftButton);
                    },
                    false);
                QTest::mouseClick(open, Qt::LeftButton);
            },
            true);
        config.exec();
        QVERIFY(ran);
    }

private slots:
    // Runs before each test slot: a fresh copy of the demo bank, a check that the module
    // connected, then the simulated month. Every test therefore starts from the same reviewed
    // state.
    void init() {
        m_run = std::make_unique<tessaro::testing::WindowTestBank>(
            "review-settings", TESSARO_DEMO_BANK, TESSARO_TEST_SHARE_DIR);
        QVERIFY(m_run->module().Connected());
        simulateMonth();
    }

    // Dropping the bank after each slot means the next init never sees another test's fit or saved
    // settings.
    void cleanup() { m_run.reset(); }

    void fitUndoAndRetentionFromTheSettingsWindow() {
        // The default parameters are read before any fit, so the test can check later that the fit
        // changed them and that undo restored them exactly.
        const auto defaults = store::ReviewStore::settings(db()).parameters;
        store::fsrs::Parameters fitted{};
        inReviewSettings([&](QWidget& w) {
            auto* facts = child<QLabel>(w, "ReviewFacts");
            // Before any fit, the facts label reports default parameters and undo is disabled,
            // since there is nothing to undo.
            QVERIFY2(facts->text().contains("参数为默认值"), qPrintable(facts->text()));
            QCOMPARE(facts->accessibleName(), facts->text());
            QVERIFY(!child<QAbstractButton>(w, "ReviewUndo")->isEnabled());
            auto* retention = child<QDoubleSpinBox>(w, "ReviewRetention");
            QCOMPARE(retention->accessibleName(), QString("期望记忆率"));
            QCOMPARE(retention->value(), 0.9);
            QCOMPARE(child<QSpinBox>(w, "ReviewMaxInterval")->value(), 365);
            QVERIFY(child<QLabel>(w, "ReviewRetentionHelp")->text().contains("越高"));

            // The fit runs within the click. Afterwards there must be exactly one message, the
            // progress window's phase text must have reached 100%, and that window must be hidden
            // again.
            QTest::mouseClick(child<QAbstractButton>(w, "ReviewFit"), Qt::LeftButton);
            QVERIFY2(m_run->messages.size() == 1 &&
                         m_run->messages.back().startsWith("参数已按您的"),
                     qPrintable(m_run->messages.join("|")));
            QVERIFY2(ui::ProgressWindow::instance().phaseText().contains("100%"),
                     qPrintable(ui::ProgressWindow::instance().phaseText()));
            QVERIFY(!ui::ProgressWindow::instance().isVisible());
            fitted = store::ReviewStore::settings(db()).parameters;
            // A month of answers right two times in three must move the parameters away from the
            // defaults; the facts label and the undo button follow the change.
            QVERIFY(fitted != defaults);
            QVERIFY2(facts->text().contains("参数按上次优化时"), qPrintable(facts->text()));
            QVERIFY(child<QAbstractButton>(w, "ReviewUndo")->isEnabled());

            QTest::mouseClick(child<QAbstractButton>(w, "ReviewUndo"), Qt::LeftButton);
            QCOMPARE(m_run->messages.back(), QString("已恢复优化前的参数。"));
            QVERIFY(store::ReviewStore::settings(db()).parameters == defaults);

            // Selecting all and then typing replaces each spin box's value the way a user would.
            // The save click stores both, and they are read from the store after the window
            // closes.
            retention->setFocus();
            retention->selectAll();
            QTest::keyClicks(retention, "0.95");
            auto* interval = child<QSpinBox>(w, "ReviewMaxInterval");
            interval->setFocus();
            interval->selectAll();
            QTest::keyClicks(interval, "200");
            QTest::mouseClick(child<QAbstractButton>(w, "ReviewSave"), Qt::LeftButton);
        });
        // Read from the database after the windows closed, so the values come from what was saved,
        // not from the widgets.
        const auto settings = store::ReviewStore::settings(db());
        QCOMPARE(settings.retention, 0.95);
        QCOMPARE(settings.maximumInterval, 200);
        expectCleanBank();
    }

    void theThreeStatisticsShowAfterAMonth() {
        inReviewSettings([&](QWidget& w) {
            // The statistics window opens modally from the click on ReviewStats, so its handler is
            // registered first.
            onNextModal(
                [&](QWidget& stats) {
                    QCOMPARE(stats.objectName(), QString("TFrmReviewStats"));
                    pastTheOpeningClick();
                    auto* table = child<QTableWidget>(stats, "RetentionTable");
                    // The daily view shows one row per day.
                    QCOMPARE(table->rowCount(), 30);
                    // Newest day first; reviews of learned questions were given on most days.
                    int reviewed = 0;
                    // Counts the days whose column 1 is above zero; the bound of 20 of 30 allows
                    // for random answers and spaced due days.
                    for (int r = 0; r < table->rowCount(); ++r)
                        reviewed += table->item(r, 1)->text().toInt() > 0 ? 1 : 0;
                    QVERIFY2(reviewed >= 20, qPrintable(QString::number(reviewed)));
                    auto* period = child<QComboBox>(stats, "RetentionPeriod");
                    QCOMPARE(period->accessibleName(), QString("统计周期"));
                    period->setFocus();
                    // Down arrow moves the period box to its next entry, the weekly view, which
                    // shows 12 rows with a percentage in column 3.
                    QTest::keyClick(period, Qt::Key_Down);
                    QCOMPARE(period->currentText(), QString("按周"));
                    QCOMPARE(table->rowCount(), 12);
                    QVERIFY(table->item(0, 3)->text().endsWith("%"));
                    auto* due = child<QLabel>(stats, "DueTotal");
                    QVERIFY2(due->text().contains("未来 30 天共到期"), qPrintable(due->text()));
                    QCOMPARE(due->accessibleName(), due->text());
                    // The fourth space-separated word is the due count; it must be from 1 to 300
                    // because only 300 questions were ever reviewed.
                    const auto dueTotal = due->text().section(' ', 3, 3).toInt();
                    QVERIFY2(dueTotal > 0 && dueTotal <= 300, qPrintable(due->text()));
                    auto* knowledge = child<QLabel>(stats, "Knowledge");
                    QCOMPARE(knowledge->accessibleName(), knowledge->text());
                    // The second word is the knowledge estimate, which must lie strictly between
                    // 100 and 300 of the 300 reviewed questions.
                    const double known = knowledge->text().section(' ', 1, 1).toDouble();
                    QVERIFY2(known > 100 && known < 300, qPrintable(knowledge->text()));
                    QTest::mouseClick(child<QAbstractButton>(stats, "ReviewStatsClose"),
                                      Qt::LeftButton);
                },
                false);
            QTest::mouseClick(child<QAbstractButton>(w, "ReviewStats"), Qt::LeftButton);
        });
        expectCleanBank();
    }

private:
    // Owns the bank, its clock and the collected messages; init creates it and cleanup destroys it
    // around each slot.
    std::unique_ptr<tessaro::testing::WindowTestBank> m_run;
};

// Generates a main that runs every private slot, with init before and cleanup after each.
QTEST_MAIN(ReviewSettingsWindowTest)
#include "ReviewSettingsWindowTest.moc"
