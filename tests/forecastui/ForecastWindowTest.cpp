// The forecast window offscreen on a copy of the demo bank with some practice behind it: every
// kind's page, both layouts, and a weak chapter's row opening its practice, with the bank
// checked after.
#include "forecast/ui/ForecastWindow.h"

#include "BankChecker.h"
#include "WindowContext.h"
#include "app/CommandTable.h"
#include "forecast/ForecastTexts.h"
#include "forecast/ui/ForecastPage.h"
#include "question/AnswerRecorder.h"
#include "practice/ui/PracticeWindow.h"
#include "question/QuestionRow.h"
#include "store/DataModule.h"
#include "store/QuestionStore.h"
#include "ui/MessageDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <random>

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

template <typename T = QWidget> T* child(QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

} // namespace

class ForecastWindowTest : public QObject {
    Q_OBJECT

private:
    fs::path m_dir;
    std::unique_ptr<store::ManualClock> m_clock;
    std::unique_ptr<store::ScopedClock> m_clockScope;
    std::unique_ptr<store::DataModule> m_module;
    ui::AppContext m_context;
    ui::AppContext& context() { return m_context; }
    QStringList m_messages;

    store::Database& db() { return m_module->db(); }
    QString text(const std::string& sql) {
        return QString::fromStdString(db().scalarText(sql).value_or("<null>"));
    }
    void checkBank() {
        for (const auto& problem : bank::checkBank(db()))
            QFAIL(problem.describe().c_str());
    }
    /// Kind 1's single-choice questions of subject 3 answered through the recorder: those of
    /// chapters below "31" wrong, the others right.
    void practiseKind1() {
        std::vector<std::string> ids;
        auto st = db().prepare("select A1 from tab_answ where A13 = 61 and A10 like '3%'");
        while (st.step())
            ids.push_back(st.text(0));
        question::AnswerRecorder recorder(*m_module);
        for (const std::string& id : ids) {
            std::optional<question::QuestionRow> row;
            store::QuestionStore(*m_module).readQuestion(
                id, [&](const store::Statement& s) { row = question::readQuestionRow(s); });
            const bool wrong = row->A10.starts_with("31");
            recorder.RecordAnswer(*row, wrong ? (row->A2 == "A" ? "B" : "A") : row->A2);
        }
    }

private slots:
    void init() {
        std::random_device random;
        m_dir = fs::temp_directory_path() / ("tessaro-forecastui-" + std::to_string(random()));
        fs::create_directories(m_dir);
        fs::copy_file(TESSARO_DEMO_BANK, m_dir / "bank.sqlite");
        m_clock =
            std::make_unique<store::ManualClock>(store::ManualClock::atLocalDate(2026, 5, 20));
        m_clockScope = std::make_unique<store::ScopedClock>(*m_clock);
        m_module = std::make_unique<store::DataModule>(m_dir / "bank.sqlite");
        QVERIFY(m_module->Connected());
        m_context = tessaro::testing::windowContext(TESSARO_TEST_SHARE_DIR);
        m_messages.clear();
        ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
            m_messages << dialog.findChild<QLabel*>("fcLabel1")->text();
            return 1;
        });
        practiseKind1();
    }

    void cleanup() {
        forecast::ui::ForecastWindow::setPracticeHook({});
        ui::setMsgDlgHook({});
        m_module.reset();
        m_clockScope.reset();
        fs::remove_all(m_dir);
    }

    void theMenuCommandOpensTheWindow() {
        const app::CommandTable table = app::standardCommands();
        const app::Command* command = table.find("ksyc");
        QVERIFY(command);
        QCOMPARE(command->windowName, QString("TFrmForecast"));
        QVERIFY(command->open);
    }

    void showsEveryKind_data() {
        QTest::addColumn<QString>("screenMode");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024") << "1024" << QSize(860, 600);
        QTest::newRow("800") << "800" << QSize(760, 479);
    }
    void showsEveryKind() {
        QFETCH(QString, screenMode);
        QFETCH(QSize, size);
        context().screenMode = testing::screenModeNamed(screenMode);
        forecast::ui::ForecastWindow window(*m_module, context());
        window.show();
        QCOMPARE(window.objectName(), QString("TFrmForecast"));
        QCOMPARE(window.size(), size);
        QTabWidget* pages = window.pages();
        QCOMPARE(pages->count(), 5);
        QCOMPARE(pages->currentIndex(), 0); // the kind practised most
        for (int kind = 1; kind <= 5; ++kind) {
            pages->setCurrentIndex(kind - 1);
            forecast::ui::ForecastPage* page = window.page(kind);
            QVERIFY(page->isVisible());
            QVERIFY(pages->tabText(kind - 1).startsWith(QString("&%1 ").arg(kind)));
            QVERIFY(!page->accessibleName().isEmpty());
            const QString score = child<QLabel>(*page, "ScoreLabel")->text();
            if (kind == 1) {
                QVERIFY2(score.startsWith("预计得分 "), qPrintable(score));
                QVERIFY(score.endsWith("（满分 110 分）"));
                QVERIFY(child<QLabel>(*page, "IntervalLabel")->isVisible());
                QVERIFY(child<QLabel>(*page, "PassLabel")->text().startsWith("达到及格线 60 分"));
            } else {
                QCOMPARE(score, QString::fromStdString(forecast::texts::tooLittleHistory()));
                QVERIFY(!child<QLabel>(*page, "IntervalLabel")->isVisible());
            }
            QVERIFY(page->chapterGrid()->rowCount() > 0 || kind != 1);
        }
        // Kind 1's weakest chapter is one of the chapters answered wrong.
        auto* grid = window.page(1)->chapterGrid();
        QVERIFY2(grid->item(0, 0)->text().startsWith("31"), qPrintable(grid->item(0, 0)->text()));
    }

    void weakChapterRowOpensItsWrongQuestions() {
        forecast::ui::ForecastWindow window(*m_module, context());
        window.show();
        forecast::ui::ForecastPage* page = window.page(1);
        const forecast::WeakChapter weakest = page->forecast().weakChapters.at(0);
        QVERIFY(weakest.onWrongList > 0);
        const double before = page->forecast().expected;

        std::string answered;
        bool ran = false;
        forecast::ui::ForecastWindow::setPracticeHook([&](practice::ui::PracticeWindow& practice) {
            auto* shown = &practice;
            QTimer::singleShot(0, [&, shown] {
                QCOMPARE(shown->windowTitle(), QString("错题重做"));
                auto& session = shown->session();
                QCOMPARE(session.listSize(), static_cast<int>(weakest.onWrongList));
                for (int record = 1; record <= session.listSize(); ++record)
                    QCOMPARE(session.rowAt(record).A10, weakest.code);
                // The question on screen answered right, then the window closed.
                QVERIFY(session.currentRow());
                const question::QuestionRow row = *session.currentRow();
                answered = row.A1;
                child<QAbstractButton>(*shown, "fcBG_one" + QString::number(row.A2[0] - 'A' + 1))
                    ->click();
                ran = true;
                shown->close();
            });
        });
        QTableWidget* grid = page->chapterGrid();
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(ran);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(text("select E1 || '/' || E4 from tab_answ where A1 = '" + answered + "'"),
                 QString("2026-05-20/-2"));
        QVERIFY2(window.page(1)->forecast().expected > before, "the forecast was worked out again");
        checkBank();
    }
};

QTEST_MAIN(ForecastWindowTest)
#include "ForecastWindowTest.moc"
