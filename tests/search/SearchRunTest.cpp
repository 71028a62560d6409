// The search window offscreen on a copy of the demo bank: Ctrl+F on the home menu opens it and
// builds the bank's index; typed words list the questions and knowledge points holding them;
// Enter opens a question in a practice run over the results, where it is answered; a found
// knowledge point opens in the browser; and the bank passes the checker afterwards.
#include "WindowContext.h"
#include "app/MainWindow.h"
#include "points/ui/PointBrowserWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "search/ui/SearchWindow.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/SearchIndex.h"
#include "ui/MessageDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <utility>

using namespace tessaro;

namespace {

template <typename T = QWidget> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s in %s", name, qPrintable(window.objectName()));
    return found;
}

void click(QWidget& window, const char* name) {
    auto* button = child<QAbstractButton>(window, name);
    QVERIFY2(button->isEnabled() && button->isVisible(), name);
    button->click();
}

/// Runs a step once a modal window of that name runs its loop (the menu's tiles click a moment
/// after their key is pressed).
void whenModal(const QString& name, std::function<void(QWidget&)> step) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, name, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name)
            return;
        poll->stop();
        poll->deleteLater();
        QPointer<QWidget> shown = modal;
        step(*modal);
        if (shown && shown->isVisible())
            shown->close(); // after a failed step too
    });
    poll->start();
}

/// Four characters from the middle of a text, none of them blank.
std::string middleRun(const QString& text) {
    for (int at = text.size() / 2; at + 4 <= text.size(); ++at) {
        const QString run = text.mid(at, 4);
        if (std::none_of(run.begin(), run.end(), [](QChar c) { return c.isSpace(); }))
            return run.toStdString();
    }
    return text.left(4).toStdString();
}

} // namespace

class SearchRunTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_bank;
    std::unique_ptr<store::ManualClock> m_clock;
    std::unique_ptr<store::ScopedClock> m_clockScope;
    std::unique_ptr<store::DataModule> m_module;
    ui::AppContext m_context;
    ui::AppContext& context() { return m_context; }
    QStringList m_messages;

    bool m_resultsWhileTyping = false;

    store::Database& db() { return m_module->db(); }
    std::string text(const std::string& sql, const std::string& value) {
        auto st = db().prepare(sql);
        st.bind(1, value);
        return st.step() ? st.text(0) : std::string("<none>");
    }
    void checkBank() {
        m_module.reset();
        QProcess check;
        check.start(TESSARO_BANK_TOOL, {"check", m_bank});
        QVERIFY(check.waitForFinished(120000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    }
    QTreeWidget* typeWords(QWidget& window, const std::string& words) {
        auto* edit = child<QLineEdit>(window, "edSearch");
        auto* summary = child<QLabel>(window, "lbSummary");
        edit->clear();
        // Typed a character at a time (an input method delivers Chinese text as committed
        // strings, not as key presses).
        for (const QChar c : QString::fromStdString(words))
            edit->insert(QString(c));
        const QString before = summary->text();
        // The results follow once typing pauses, and not before.
        QTest::qWait(search::SearchSession::kTypingPauseMs / 2);
        // Results before the pause would redraw the list under the learner's typing.
        m_resultsWhileTyping = m_resultsWhileTyping || summary->text() != before;
        QTest::qWaitFor([&] { return summary->text() != before; }, 5000);
        return child<QTreeWidget>(window, "tvResults");
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_bank = m_dir.filePath("bank.sqlite");
        QFile::remove(m_bank);
        QVERIFY(QFile::copy(TESSARO_DEMO_BANK, m_bank));
        QFile::setPermissions(m_bank, QFile::ReadOwner | QFile::WriteOwner);
        m_clock =
            std::make_unique<store::ManualClock>(store::ManualClock::atLocalDate(2026, 5, 20));
        m_clockScope = std::make_unique<store::ScopedClock>(*m_clock);
        m_module = std::make_unique<store::DataModule>(m_bank.toStdString());
        QVERIFY(m_module->Connected());
        m_context = tessaro::testing::windowContext(TESSARO_TEST_SHARE_DIR);
        m_messages.clear();
        ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
            m_messages << dialog.findChild<QLabel*>("fcLabel1")->text();
            return 1;
        });
    }

    void cleanup() {
        ui::setMsgDlgHook({});
        search::ui::SearchWindow::setPracticeHook({});
        search::ui::SearchWindow::setBrowserHook({});
        m_module.reset();
        m_clockScope.reset();
        QVERIFY2(!std::exchange(m_resultsWhileTyping, false), "results shown before typing paused");
    }

    void findAndAnswer_data() {
        QTest::addColumn<QString>("screenMode");
        QTest::newRow("800") << "800";
        QTest::newRow("1024") << "1024";
    }

    void findAndAnswer() {
        QFETCH(QString, screenMode);
        context().screenMode = testing::screenModeNamed(screenMode);
        QVERIFY(!store::SearchIndex(db()).exists());
        // A single-choice question never answered, found by four characters of its text.
        auto pick = db().prepare("select a.A1, a.A2, e.A15 from tab_answ a join tab_exer e "
                                 "on e.A1 = a.A1 where a.A13 = 61 and a.E3 = 0 and a.A2_1 >= 2 "
                                 "order by a.A1 limit 1 offset 3");
        QVERIFY(pick.step());
        const std::string id = pick.text(0), key = pick.text(1);
        const std::string chapter = text("select A10 from tab_answ where A1 = ?", id);

        app::MainWindow main(*m_module, TESSARO_TEST_SHARE_DIR);
        main.setScreenMode(context().screenMode);
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        bool searched = false, practised = false;
        std::string words;
        search::ui::SearchWindow::setPracticeHook([&](practice::ui::PracticeWindow& window) {
            QPointer<practice::ui::PracticeWindow> shown = &window;
            QTimer::singleShot(0, [&, shown] {
                QCOMPARE(shown->objectName(), QString("TFrmRuleLxxt"));
                QCOMPARE(child<QLabel>(*shown, "epLabel2")->text().toStdString(), "搜索：" + words);
                QCOMPARE(shown->session().currentRow()->A1, id);
                const int right = key[0] - 'A' + 1;
                child<QAbstractButton>(*shown, qPrintable(QString("fcBG_one%1").arg(right)))
                    ->click();
                click(*shown, "epEfTrBtn3");
                click(*shown, "epEfTrBtn7");
                practised = !QTest::currentTestFailed();
            });
        });
        whenModal("TFrmSearch", [&](QWidget& window) {
            QVERIFY(store::SearchIndex(db()).exists());
            QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(window, "edSearch"));

            auto* tree = typeWords(window, "绝无此文字组合");
            QVERIFY(child<QLabel>(window, "lbSummary")->text().startsWith("没有找到"));
            QCOMPARE(tree->topLevelItemCount(), 0);

            const auto body = store::SearchIndex(db()).search(id).questions; // ids are no text
            QVERIFY(body.empty());
            auto textOf = db().prepare("select body from search_doc where kind = 1 and ref = ?");
            textOf.bind(1, id);
            QVERIFY(textOf.step());
            words = middleRun(QString::fromStdString(textOf.text(0)));
            tree = typeWords(window, words);
            const auto results = store::SearchIndex(db()).search(words);
            std::size_t at = 0;
            while (at < results.questions.size() && results.questions[at].id != id)
                ++at;
            QVERIFY(at < results.questions.size());
            QCOMPARE(tree->topLevelItem(0)->text(0),
                     QString("题目（%1）").arg(results.questions.size()));
            auto* item = tree->topLevelItem(0)->child(static_cast<int>(at));
            QCOMPARE(item->text(2).isEmpty(), false);
            QVERIFY(item->data(0, Qt::UserRole + 1).toString().contains("<b"));

            // Enter in the box moves to the first result; the question is chosen from there.
            QTest::keyClick(child<QWidget>(window, "edSearch"), Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
            tree->setCurrentItem(item);
            QTest::keyClick(tree, Qt::Key_Return);
            QVERIFY(practised);
            searched = !QTest::currentTestFailed();
            click(window, "btnClose");
        });
        QTest::keyClick(&main, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(searched, 20000);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(text("select E2 from tab_answ where A1 = ?", id), key);
        QCOMPARE(text("select E3 from tab_answ where A1 = ?", id), std::string("1"));
        QVERIFY(chapter.size() == 6);
        checkBank();
    }

    void articleOpensInBrowser() {
        store::SearchIndex(db()).build();
        auto pick = db().prepare("select d.ref, d.body, r.id, rtrim(r.sn) from search_doc d "
                                 "join tab_rule r on r.ftid = d.ref where d.kind = 5 "
                                 "and length(d.body) > 20 order by d.ref limit 1");
        QVERIFY(pick.step());
        const std::string ftid = pick.text(0), name = pick.text(3);
        const std::string words = middleRun(QString::fromStdString(pick.text(1)));
        const std::string entryName = text("select n from tab_fgmc where id = ?", pick.text(2));
        bool browsed = false;
        search::ui::SearchWindow::setBrowserHook([&](points::ui::PointBrowserWindow& browser) {
            QPointer<points::ui::PointBrowserWindow> shown = &browser;
            QTimer::singleShot(0, [&, shown] {
                QCOMPARE(child<QLabel>(*shown, "m_Ltiltle")->text().toStdString(),
                         text("select trim(n) from tab_fgmc where id = ?",
                              text("select id from tab_rule where ftid = ?", ftid)));
                auto* list = child<QListWidget>(*shown, "m_LBmenu");
                QVERIFY(list->currentItem()->text().startsWith(QString::fromStdString(name)));
                browsed = !QTest::currentTestFailed();
                click(*shown, "m_btnExit");
            });
        });
        search::ui::SearchWindow window(*m_module, context());
        window.show();
        auto* tree = typeWords(window, words);
        QTreeWidgetItem* articles = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).startsWith("考点"))
                articles = tree->topLevelItem(i);
        QVERIFY(articles);
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < articles->childCount(); ++i)
            if (articles->child(i)->text(1).toStdString() == name &&
                articles->child(i)->text(2).toStdString() == entryName)
                found = articles->child(i);
        QVERIFY(found);
        tree->setCurrentItem(found);
        click(window, "btnOpen");
        QVERIFY(browsed);
        QVERIFY(m_messages.isEmpty());
        checkBank();
    }
};

QTEST_MAIN(SearchRunTest)
#include "SearchRunTest.moc"
