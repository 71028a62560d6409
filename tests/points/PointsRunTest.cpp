// The knowledge-point windows offscreen on a copy of the demo bank: the menu's "zsd" opens the
// browser, a section is searched for and opened, narrowed to its key articles, an article is
// practised with one right and one wrong answer, the related points of a question are opened,
// and the bank passes the checker afterwards.
#include "GuiTestKit.h"
#include "WindowContext.h"
#include "WindowTestBank.h"
#include "app/MainWindow.h"
#include "points/ui/PointBrowserWindow.h"
#include "points/ui/RelatedPointsWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "question/QuestionRow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "ui/MessageDialog.h"
#include "ui/SystemMessage.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <map>

using namespace tessaro;

namespace {

using tessaro::testing::child;

void click(QWidget& window, const char* name) {
    tessaro::testing::click(window, name, /*mustBeVisible=*/true);
}

/// Runs a step on the next modal window once its modal loop runs; the step closes it.
void onNextModal(std::function<void(QWidget&)> step) {
    tessaro::testing::onNextModal(std::move(step), /*closeAfter=*/false);
}

/// One article the run practises: its code, name, section and first two questions (single
/// choice, so that one right and one wrong answer are easy to give).
struct Practised {
    std::string ftid, name, section, sectionName;
    std::string questions[2], keys[2], chapters[2];
};

} // namespace

class PointsRunTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tessaro::testing::WindowTestBank> m_run;
    store::DataModule* m_module = nullptr;

    store::Database& db() { return m_module->db(); }
    qint64 number(const std::string& sql, const std::string& value = {}) {
        auto st = db().prepare(sql);
        if (!value.empty())
            st.bind(1, value);
        return st.step() ? st.integer(0) : -1;
    }
    std::string text(const std::string& sql, const std::string& value = {}) {
        auto st = db().prepare(sql);
        if (!value.empty())
            st.bind(1, value);
        return st.step() ? st.text(0) : std::string("<none>");
    }

    Practised pickArticle();
    std::map<std::string, qint64> counters(const Practised& article);
    void practise(QWidget& window, const Practised& article);
    void relatedPoints(QWidget& practice);

/// The context the windows under test are handed.
    ui::AppContext& context() { return m_run->context(); }

private slots:
    void init() {
        m_run = std::make_unique<tessaro::testing::WindowTestBank>("points", TESSARO_DEMO_BANK,
                                                                   TESSARO_TEST_SHARE_DIR);
        m_module = &m_run->module();
        QVERIFY(m_module->Connected());
        // A section whose articles no question refers to, and one without articles.
        db().exec(R"(
            insert into tab_fgmc (id, n, bh, q) values ('010198', '附录一 空节', 9998, 0),
              ('010199', '附录二 术语', 9999, 0);
            insert into tab_rule (ftid, id, sn, n, q) values
              ('010199001', '010199', '术语一', cast('{\rtf1 term one}' as blob), 0),
              ('010199002', '010199', '术语二', cast('{\rtf1 term two}' as blob), 0);
        )");
    }

    void cleanup() {
        points::ui::PointBrowserWindow::setPracticeHook({});
        m_module = nullptr;
        m_run.reset();
    }

    void wholeRun_data();
    void wholeRun();
    void messagesOfTheBrowser();
    void relatedPointsFromChapterPractice();
    void layouts_data();
    void layouts();
};

Practised PointsRunTest::pickArticle() {
    // The article with the most questions whose first two questions (in id order) are single
    // choice questions that name it.
    auto articles = db().prepare("select ftid, rtrim(sn), id from tab_rule order by q desc, ftid");
    while (articles.step()) {
        Practised article;
        article.ftid = articles.text(0);
        article.name = articles.text(1);
        article.section = articles.text(2);
        auto st = db().prepare("select a1, a2, a13, a10 from tab_answ where ?1 in "
                               "(k3,k4,k5,k6,k7,k8,k9,k10,k11,k12) order by a1 limit 2");
        st.bind(1, article.ftid);
        int found = 0;
        bool single = true;
        while (st.step()) {
            article.questions[found] = st.text(0);
            article.keys[found] = st.text(1);
            article.chapters[found] = st.text(3);
            single = single && st.integer(2) == 61;
            ++found;
        }
        if (found == 2 && single) {
            article.sectionName = text("select n from tab_fgmc where id = ?", article.section);
            return article;
        }
    }
    qFatal("the demo bank has no article with two single-choice questions");
}

std::map<std::string, qint64> PointsRunTest::counters(const Practised& article) {
    std::map<std::string, qint64> values;
    const auto rule = [&](const char* column) {
        return number(std::string("select ") + column + " from tab_rule where ftid = ?",
                      article.ftid);
    };
    values["rule q1"] = rule("q1");
    values["rule q2"] = rule("q2");
    values["rule q4"] = rule("q4");
    for (const std::string& entry : {article.section, article.section.substr(0, 2)}) {
        values["fgmc q2 " + entry] = number("select q2 from tab_fgmc where id = ?", entry);
        values["fgmc q4 " + entry] = number("select q4 from tab_fgmc where id = ?", entry);
    }
    for (const std::string& chapter : article.chapters)
        for (std::size_t length = 1; length <= chapter.size(); ++length) {
            const std::string code = chapter.substr(0, length);
            values["kmmc D1 " + code] = number("select D1 from tab_kmmc where C1 = ?", code);
            values["kmmc D2 " + code] = number("select D2 from tab_kmmc where C1 = ?", code);
        }
    return values;
}

void PointsRunTest::wholeRun_data() {
    QTest::addColumn<QString>("screenMode");
    QTest::newRow("1024") << "1024";
    QTest::newRow("800") << "800";
}

void PointsRunTest::wholeRun() {
    QFETCH(QString, screenMode);
    const Practised article = pickArticle();
    const auto before = counters(article);
    app::MainWindow main(*m_module, TESSARO_TEST_SHARE_DIR);
    main.setScreenMode(testing::screenModeNamed(screenMode));
    bool practised = false, browsed = false;
    QString noteBefore;

    points::ui::PointBrowserWindow::setPracticeHook([&](practice::ui::PracticeWindow& window) {
        QPointer<practice::ui::PracticeWindow> shown = &window;
        QTimer::singleShot(0, [&, shown] {
            practise(*shown, article);
            practised = !QTest::currentTestFailed();
            if (shown && shown->isVisible())
                shown->close();
        });
    });
    onNextModal([&](QWidget& browser) {
        QCOMPARE(browser.objectName(), QString("TfrmLawsFaGui"));
        QCOMPARE(child<QLabel>(browser, "m_Ltiltle")->text(), QString("考点目录"));
        QVERIFY(!child<QWidget>(browser, "m_btnBack")->isVisible());
        QVERIFY(!child<QWidget>(browser, "m_btnMost")->isEnabled());
        auto* grid = child<QTableView>(browser, "m_grid");
        QCOMPARE(grid->model()->rowCount(), int(number("select count(*) from tab_fgmc")));

        // Search, then open the section found.
        child<QLineEdit>(browser, "m_editFind")
            ->setText(QString::fromStdString(article.sectionName));
        QTest::keyClick(child<QLineEdit>(browser, "m_editFind"), Qt::Key_Return);
        const int row = grid->currentIndex().row();
        QCOMPARE(grid->model()->index(row, 0).data().toString().toStdString(), article.sectionName);
        click(browser, "m_btnSelect");
        QCOMPARE(child<QLabel>(browser, "m_Ltiltle")->text().toStdString(), article.sectionName);
        auto* list = child<QListWidget>(browser, "m_LBmenu");
        QCOMPARE(list->count(),
                 int(number("select count(*) from tab_rule where id = ?", article.section)));
        QVERIFY(child<QLabel>(browser, "m_pNote")->text().startsWith("相关题数："));
        QVERIFY(!child<QWidget>(browser, "m_grid")->isVisible());
        QVERIFY(child<QWidget>(browser, "m_btnBack")->isVisible());

        // Key articles: at least the average share of the section's questions.
        const qint64 threshold = std::max<qint64>(
            1, number("select q from tab_fgmc where id = ?", article.section) / list->count());
        auto keyCount = db().prepare("select count(*) from tab_rule where id = ? and q >= ?");
        keyCount.bind(1, article.section).bind(2, static_cast<std::int64_t>(threshold));
        QVERIFY(keyCount.step());
        click(browser, "m_btnMost");
        QCOMPARE(child<QAbstractButton>(browser, "m_btnMost")->text(), QString("全部(&A)"));
        QCOMPARE(list->count(), int(keyCount.integer(0)));

        // Select the article and practise it.
        const auto items =
            list->findItems(QString::fromStdString(article.name) + "(", Qt::MatchStartsWith);
        QCOMPARE(items.size(), 1);
        list->setCurrentItem(items.front());
        QVERIFY(child<QTextEdit>(browser, "Re")->toPlainText().size() > 0);
        noteBefore = child<QLabel>(browser, "m_pNote")->text();
        click(browser, "m_btnQuestion");
        QVERIFY(practised);
        QVERIFY(browser.isVisible());
        QCOMPARE(list->currentItem(), items.front());
        QCOMPARE(child<QLabel>(browser, "m_pNote")->text(), noteBefore);

        // Back in the catalogue the counters are fresh.
        click(browser, "m_btnBack");
        QCOMPARE(child<QLabel>(browser, "m_Ltiltle")->text(), QString("考 点 目 录"));
        QCOMPARE(grid->currentIndex().row(), row);
        QCOMPARE(grid->model()->index(row, 3).data().toString().trimmed().toLongLong(),
                 number("select q2 from tab_fgmc where id = ?", article.section));
        QCOMPARE(child<QAbstractButton>(browser, "m_btnMost")->text(), QString("重点(&M)"));
        browsed = !QTest::currentTestFailed();
        click(browser, "m_btnExit");
    });
    main.ShockwaveFlash1FSCommand("zsd");
    QVERIFY(browsed);
    QVERIFY(m_run->messages.isEmpty());

    // One right and one wrong answer, each counted once everywhere.
    auto expected = before;
    expected["rule q1"] += 2;
    expected["rule q2"] += 2;
    expected["rule q4"] += 1;
    for (const std::string& entry : {article.section, article.section.substr(0, 2)}) {
        expected["fgmc q2 " + entry] += 2;
        expected["fgmc q4 " + entry] += 1;
    }
    for (int i = 0; i < 2; ++i)
        for (std::size_t length = 1; length <= article.chapters[i].size(); ++length) {
            const std::string code = article.chapters[i].substr(0, length);
            if (before.at("kmmc D1 " + code) < 0)
                continue; // no row of that code
            expected["kmmc D1 " + code] += 1;
            expected["kmmc D2 " + code] += i;
        }
    const auto after = counters(article);
    for (const auto& [name, value] : expected)
        QVERIFY2(after.at(name) == value, qPrintable(QString("%1: %2, expected %3")
                                                         .arg(QString::fromStdString(name))
                                                         .arg(after.at(name))
                                                         .arg(value)));
    QCOMPARE(text("select E2 from tab_answ where A1 = ?", article.questions[0]), article.keys[0]);

    m_module = nullptr;
    m_run->bank().close();
    QProcess check;
    check.start(TESSARO_BANK_TOOL,
                {"check", QString::fromStdString(m_run->bank().file().string())});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
}

void PointsRunTest::practise(QWidget& window, const Practised& article) {
    QCOMPARE(window.objectName(), QString("TFrmRuleLxxt"));
    QCOMPARE(window.windowTitle(), QString());
    QCOMPARE(child<QLabel>(window, "epLabel2")->text().toStdString(), article.name);
    const qint64 listed = number("select count(*) from tab_answ where ?1 in "
                                 "(k3,k4,k5,k6,k7,k8,k9,k10,k11,k12)",
                                 article.ftid);
    QCOMPARE(child<QLabel>(window, "Label5")->text().toLongLong(), listed);
    QCOMPARE(child<QLabel>(window, "Label8")->text(), QString("1"));
    QVERIFY(!child<QWidget>(window, "epEfTrBtn4")->isVisible());
    QVERIFY(!window.findChild<QWidget*>("epEfTrBtn11"));
    QVERIFY(!window.findChild<QWidget*>("Label24"));
    QCOMPARE(child<QAbstractButton>(window, "epEfTrBtn10")->text(), QString("本题作废"));
    QVERIFY(!child<QWidget>(window, "epEfTrBtn9")->isEnabled());

    click(window, "epEfTrBtn3"); // nothing answered yet
    QCOMPARE(m_run->messages, QStringList{"题还没做呢！"});
    m_run->messages.clear();

    // The first question right, checked; its related points open from "考点".
    const int right = article.keys[0][0] - 'A' + 1;
    child<QAbstractButton>(window, qPrintable(QString("fcBG_one%1").arg(right)))->click();
    click(window, "epEfTrBtn3");
    relatedPoints(window);

    // The second question wrong, recorded when the window closes.
    click(window, "epEfTrBtn2");
    const int wrong = (article.keys[1][0] - 'A' + 1) % 4 + 1;
    child<QAbstractButton>(window, qPrintable(QString("fcBG_one%1").arg(wrong)))->click();
    click(window, "epEfTrBtn7");
    QVERIFY(!window.isVisible());
}

void PointsRunTest::relatedPoints(QWidget& practice) {
    bool seen = false;
    onNextModal([&](QWidget& window) {
        QCOMPARE(window.objectName(), QString("TfrmAnswFagui"));
        QCOMPARE(window.windowTitle(), QString("相关考点"));
        auto* list = child<QListWidget>(window, "ListBox1");
        QVERIFY(list->count() >= 1);
        QCOMPARE(list->currentRow(), 0);
        for (int i = list->count() - 1; i >= 0; --i) {
            list->setCurrentRow(i);
            const auto& rows =
                static_cast<points::ui::RelatedPointsWindow&>(window).points().articles();
            QCOMPARE(child<QLabel>(window, "epLabel1")->text().toStdString(),
                     text("select n from tab_fgmc where id = ?", rows[i].id));
            QVERIFY(!child<QTextEdit>(window, "Re")->toPlainText().isEmpty());
        }
        seen = !QTest::currentTestFailed();
        click(window, "epEfTrBtn1");
    });
    click(practice, "epEfTrBtn9");
    QVERIFY(seen);
}

void PointsRunTest::messagesOfTheBrowser() {
    points::ui::PointBrowserWindow browser(*m_module, context());
    browser.show();
    auto* grid = child<QTableView>(browser, "m_grid");
    QCOMPARE(grid->currentIndex().row(), 0); // a regulation, not a section
    click(browser, "m_btnSelect");
    QCOMPARE(m_run->messages, QStringList{"请选择具体章节!"});
    QVERIFY(grid->isVisible());

    m_run->messages.clear();
    child<QLineEdit>(browser, "m_editFind")->setText("附录二");
    click(browser, "m_btnFind");
    emit grid->doubleClicked(grid->currentIndex());
    QCOMPARE(child<QLabel>(browser, "m_pNote")->text(),
             QString("虽然针对该内容的习题没有，您仍要仔细阅读！"));
    QVERIFY(!child<QWidget>(browser, "m_btnQuestion")->isEnabled());
    click(browser, "m_btnMost");
    QCOMPARE(m_run->messages, QStringList{"此考点暂无重点内容！"});
    QCOMPARE(child<QAbstractButton>(browser, "m_btnMost")->text(), QString("重点(&M)"));
    QCOMPARE(child<QListWidget>(browser, "m_LBmenu")->count(), 2);

    m_run->messages.clear();
    click(browser, "m_btnBack");
    child<QLineEdit>(browser, "m_editFind")->setText("附录一");
    click(browser, "m_btnFind");
    click(browser, "m_btnSelect");
    QCOMPARE(m_run->messages, QStringList{"找不到考点!"});
    QCOMPARE(child<QListWidget>(browser, "m_LBmenu")->count(), 0);
    QVERIFY(child<QWidget>(browser, "m_btnBack")->isVisible());
    click(browser, "m_btnExit");
    QVERIFY(!browser.isVisible());
}

void PointsRunTest::relatedPointsFromChapterPractice() {
    // A single-choice question whose first two points lie in different sections.
    const std::string id =
        text("select A1 from tab_answ where K4 <> '' and substr(K3, 1, 6) <> substr(K4, 1, 6) "
             "and A13 = 61 order by A1");
    QVERIFY(id != "<none>");
    practice::ui::PracticeWindow window(*m_module, context());
    QVERIFY(window.LoadQuestionList(
        {std::string("select ") + question::kQuestionColumns + " from tab_answ where a1 = ?1",
         {id}}));
    window.show();
    QVERIFY(!child<QWidget>(window, "epEfTrBtn9")->isEnabled());
    child<QAbstractButton>(window, "fcBG_one1")->click();
    click(window, "epEfTrBtn3");
    QStringList headings;
    onNextModal([&](QWidget& related) {
        auto* list = child<QListWidget>(related, "ListBox1");
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentRow(i);
            headings << child<QLabel>(related, "epLabel1")->text();
        }
        click(related, "epEfTrBtn1");
    });
    click(window, "epEfTrBtn9");
    QVERIFY(headings.size() >= 2);
    QCOMPARE(headings[0].toStdString(),
             text("select n from tab_fgmc where id = (select substr(K3, 1, 6) from tab_answ "
                  "where A1 = ?)",
                  id));
    QCOMPARE(headings[1].toStdString(),
             text("select n from tab_fgmc where id = (select substr(K4, 1, 6) from tab_answ "
                  "where A1 = ?)",
                  id));
    QVERIFY(headings[0] != headings[1]);
    QVERIFY(window.isVisible());
    window.close();
}

void PointsRunTest::layouts_data() {
    QTest::addColumn<QString>("screenMode");
    QTest::addColumn<QSize>("browserSize");
    QTest::addColumn<QSize>("relatedSize");
    QTest::addColumn<int>("nameColumn");
    QTest::newRow("1024") << "1024" << QSize(900, 599) << QSize(917, 585) << 554;
    QTest::newRow("800") << "800" << QSize(760, 504) << QSize(657, 421) << 410;
}

void PointsRunTest::layouts() {
    QFETCH(QString, screenMode);
    QFETCH(QSize, browserSize);
    QFETCH(QSize, relatedSize);
    QFETCH(int, nameColumn);
    context().screenMode = testing::screenModeNamed(screenMode);
    points::ui::PointBrowserWindow browser(*m_module, context());
    QCOMPARE(browser.size(), browserSize);
    auto* grid = child<QTableView>(browser, "m_grid");
    QCOMPARE(grid->columnWidth(0), nameColumn);
    QAbstractItemModelTester tester(grid->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(grid->model()->index(0, 1).data().toString().size(), 9);
    QCOMPARE(grid->model()->index(0, 0).data(Qt::ToolTipRole),
             grid->model()->index(0, 4).data(Qt::ToolTipRole));
    const char* buttons[] = {"m_btnFind",     "m_btnSelect", "m_btnMost",
                             "m_btnQuestion", "m_btnBack",   "m_btnExit"};
    const int lefts[] = {218, 316, 400, 484, 568, 652};
    for (int i = 0; i < 6; ++i) {
        auto* button = child<QWidget>(browser, buttons[i]);
        QCOMPARE(button->x(), lefts[i]);
        QCOMPARE(button->size(), QSize(75, 22));
        QVERIFY(!button->accessibleName().isEmpty());
    }
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(browser, "m_editFind"));
    browser.close();

    points::ui::RelatedPointsWindow related(*m_module, context());
    QCOMPARE(related.size(), relatedSize);
    QCOMPARE(child<QWidget>(related, "epLabel1")->height(), 33);
}

QTEST_MAIN(PointsRunTest)
#include "PointsRunTest.moc"
