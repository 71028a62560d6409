// The daily review through the home menu, offscreen, on a copy of the demo bank: the due count
// on the review tile after wrong answers, a review run answering a question, the bank checked.
#include "BankChecker.h"
#include "app/MainWindow.h"
#include "app/MenuSurface.h"
#include "app/MenuTile.h"
#include "question/AnswerRecorder.h"
#include "practice/ui/PracticeWindow.h"
#include "question/QuestionRow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/QuestionStore.h"
#include "ui/Animations.h"
#include "ui/MessageDialog.h"
#include "ui/SystemMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <random>

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

template <typename T = QWidget> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

/// Runs a step on the next modal window as soon as it is shown.
void whenModal(std::function<void(QWidget&)> step, int attempts = 300) {
    QTimer::singleShot(10, [step, attempts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && attempts > 0) {
            whenModal(step, attempts - 1);
            return;
        }
        QVERIFY(modal);
        step(*modal);
    });
}

} // namespace

class ReviewRunTest : public QObject {
    Q_OBJECT

private:
    fs::path m_dir;
    std::unique_ptr<store::ManualClock> m_clock;
    std::unique_ptr<store::ScopedClock> m_clockScope;
    std::unique_ptr<store::DataModule> m_module;
    QStringList m_messages;

    store::Database& db() { return m_module->db(); }

    std::unique_ptr<app::MainWindow> homeMenu() {
        auto main = std::make_unique<app::MainWindow>(*m_module, TESSARO_TEST_SHARE_DIR);
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qFatal("the home menu did not show");
        return main;
    }

    QString tileDetail(app::MainWindow& main) {
        return main.menuSurface()->tileFor("jrfx")->accessibleDescription();
    }

    /// Single-choice questions of the demo bank in id order, with their keys.
    std::vector<std::pair<std::string, std::string>> singleChoice(int count) {
        std::vector<std::pair<std::string, std::string>> out;
        auto st = db().prepare("select A1, A2 from tab_answ where A13 = 61 and F1 <> 1 and "
                               "length(A2) = 1 order by A1 limit ?");
        st.bind(1, count);
        while (st.step())
            out.emplace_back(st.text(0), st.text(1));
        return out;
    }

    void answerWrongly(const std::string& id, const std::string& key) {
        std::optional<question::QuestionRow> row;
        store::QuestionStore(*m_module).readQuestion(
            id, [&](const store::Statement& st) { row = question::readQuestionRow(st); });
        QVERIFY(row);
        question::AnswerRecorder(*m_module).RecordAnswer(*row, key == "A" ? "B" : "A");
    }

    void checkBank() {
        QStringList problems;
        for (const auto& problem : bank::checkBank(db()))
            problems << QString::fromStdString(problem.describe());
        QCOMPARE(problems, QStringList{});
    }

private slots:
    void init() {
        std::random_device random;
        m_dir = fs::temp_directory_path() / ("tessaro-review-" + std::to_string(random()));
        fs::create_directories(m_dir);
        fs::copy_file(TESSARO_DEMO_BANK, m_dir / "bank.sqlite");
        m_clock =
            std::make_unique<store::ManualClock>(store::ManualClock::atLocalDate(2026, 5, 20));
        m_clockScope = std::make_unique<store::ScopedClock>(*m_clock);
        m_module = std::make_unique<store::DataModule>(m_dir / "bank.sqlite");
        QVERIFY2(m_module->Connected(), m_module->connectError().c_str());
        m_messages.clear();
        ui::setAnimationsEnabled(false);
        ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
            m_messages << dialog.findChild<QLabel*>("fcLabel1")->text();
            return 1;
        });
        ui::setSystemMessageHook([this](const ui::SystemMessageCall& call) {
            m_messages << call.text;
            return QMessageBox::Ok;
        });
    }

    void cleanup() {
        ui::setMsgDlgHook({});
        ui::setSystemMessageHook({});
        m_module.reset();
        m_clockScope.reset();
        fs::remove_all(m_dir);
    }

    void nothingDueSaysSo() {
        auto main = homeMenu();
        app::MenuTile* tile = main->menuSurface()->tileFor("jrfx");
        QCOMPARE(tile->accessibleName(), QString("今日复习"));
        QVERIFY2(tile->toolTip().contains("Ctrl+R"), qPrintable(tile->toolTip()));
        QVERIFY2(tileDetail(*main).contains("今天没有到期的题目"), qPrintable(tileDetail(*main)));
        tile->click();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.front().startsWith("今天没有需要复习的题目！"),
                 qPrintable(m_messages.front()));
    }

    void wrongAnswersFallDueAndAReviewRunAnswersThem() {
        const auto questions = singleChoice(3);
        QCOMPARE(int(questions.size()), 3);
        for (const auto& [id, key] : questions)
            answerWrongly(id, key);
        {
            auto main = homeMenu();
            QVERIFY2(tileDetail(*main).contains("今天没有到期的题目"), "due tomorrow, not today");
        }
        m_clock->advance(std::chrono::hours(24));
        auto main = homeMenu();
        QVERIFY2(tileDetail(*main).contains("今日到期 3 题"), qPrintable(tileDetail(*main)));

        const auto& [firstId, firstKey] = questions.front();
        bool ran = false;
        whenModal([&](QWidget& window) {
            ran = true;
            QCOMPARE(window.objectName(), QString("TFrmLxxt"));
            QCOMPARE(window.windowTitle(), QString("今日复习"));
            QCOMPARE(child<QLabel>(window, "epLabel2")->text(), QString("今日复习：3 题到期"));
            auto* practice = qobject_cast<practice::ui::PracticeWindow*>(&window);
            QVERIFY(practice);
            QCOMPARE(practice->session().currentRow()->A1, firstId);
            // Past the guard against the tail of the opening click, answer the key and check it.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            const QString option = QString("fcBG_one%1").arg(firstKey.front() - 'A' + 1);
            QTest::mouseClick(child<QAbstractButton>(window, option.toUtf8().constData()),
                              Qt::LeftButton);
            child<QPushButton>(window, "epEfTrBtn3")->click();
            child<QPushButton>(window, "epEfTrBtn99")->click();
        });
        main->menuSurface()->tileFor("jrfx")->click();
        QVERIFY(ran);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // Wrong yesterday, right today: stability 1.89 days, due in two. The log holds both
        // answers, the second one from the review.
        auto st = db().prepare("select due, (select group_concat(grade||'/'||src) from "
                               "(select * from tab_revlog l where l.qid = r.qid order by id)) "
                               "from tab_review r where qid = ?");
        st.bind(1, firstId);
        QVERIFY(st.step());
        QCOMPARE(QString::fromStdString(st.text(0)), QString("2026-05-23"));
        QCOMPARE(QString::fromStdString(st.text(1)), QString("1/1,3/4"));
        QVERIFY2(tileDetail(*main).contains("今日到期 2 题"), qPrintable(tileDetail(*main)));
        checkBank();
    }
};

QTEST_MAIN(ReviewRunTest)
#include "ReviewRunTest.moc"
