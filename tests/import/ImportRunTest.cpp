// The import window offscreen on a copy of the demo bank: "导入试题" on the home menu opens it; a
// GIFT file with two broken entries is read, the preview names both by line and counts the
// rest; the rest is imported; an imported question is answered wrongly from the navigator; the
// wrong-question book is exported from the import window as a Word document and as the import
// template; and the bank passes the checker afterwards.
#include "GuiTestKit.h"
#include "WindowContext.h"
#include "app/MainWindow.h"
#include "export/ui/ExportPaperCommand.h"
#include "import/Readers.h"
#include "import/ui/ExportWindow.h"
#include "import/ui/ImportWindow.h"
#include "practice/ui/NavigatorWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "richtext/PlainText.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "ui/MessageDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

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
            shown->close();
    });
    poll->start();
}

QStringList itemsOf(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

const char* kGift = "::一::项目区别于日常运营的最根本特征是{=临时性与独特性 ~由高层管理者负责 "
                    "~需要使用资金}\n"
                    "\n"
                    "坏题一{~甲 ~乙}\n"
                    "\n"
                    "项目是临时性的工作。{T}\n"
                    "\n"
                    "坏题二{#3.14}\n"
                    "\n"
                    "[markdown]项目经理的**主要**职责是{=整合 ~记账}\n";

} // namespace

class ImportRunTest : public QObject {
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

    store::Database& db() { return m_module->db(); }
    std::int64_t number(const std::string& sql) { return db().scalarInt(sql).value_or(-1); }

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

    /// "导出错题本…" in the import window: the wrong-question book as a Word document, then in the
    /// import template, which reads back with the question answered wrongly in it.
    void exportTheWrongBook(app::MainWindow& main, const std::string& wrongId) {
        QStringList opened;
        exam::ui::setDocumentOpener([&opened](const QString& file) {
            opened << file;
            return true;
        });
        const QString folder = m_dir.filePath("exports");
        QVERIFY(QDir().mkpath(folder));
        const std::int64_t answers = number("select sum(E3) from tab_answ");
        bool exported = false;
        whenModal("TFrmImport", [&](QWidget& importWindow) {
            whenModal("TFrmExport", [&](QWidget& window) {
                QCOMPARE(child<QComboBox>(window, "cbWhat")->currentText(),
                         QString("错题本（错题列表中的题）"));
                QCOMPARE(child<QLineEdit>(window, "edName")->text(), QString("错题本"));
                auto* where = child<QLineEdit>(window, "edFolder");
                where->selectAll();
                QTest::keyClicks(where, folder);
                click(window, "btnExport");
                QCOMPARE(opened.size(), 1);
                QVERIFY(opened.last().endsWith("错题本.docx"));
                QVERIFY(child<QLabel>(window, "lbResult")->text().startsWith("已导出 "));
                tessaro::testing::choose(window, "cbFormat", "CSV 表格（.csv，导入模板的格式）");
                QVERIFY(!child<QWidget>(window, "cbPlacement")->isEnabled());
                click(window, "btnExport");
                QCOMPARE(opened.size(), 2);
                QVERIFY(opened.last().endsWith("错题本.csv"));
                // A chapter's questions need a chapter: the learner is told, nothing is made.
                tessaro::testing::choose(window, "cbWhat", "一个章节的全部试题");
                tessaro::testing::choose(window, "cbChapter", "全部章节");
                click(window, "btnExport");
                QCOMPARE(m_messages.value(m_messages.size() - 1), QString("请选择要导出的章节。"));
                QCOMPARE(opened.size(), 2);
                exported = !QTest::currentTestFailed();
            });
            click(importWindow, "btnExportWindow");
        });
        QTest::mouseClick(child<QWidget>(main, "menu_drst"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(exported, 20000);
        exam::ui::setDocumentOpener({});

        QFile book(opened.value(0));
        QVERIFY(book.open(QIODevice::ReadOnly));
        QCOMPARE(book.read(2), QByteArray("PK"));
        const importing::ParseResult back = importing::readFile(opened.value(1).toStdString());
        QVERIFY(back.readable());
        // The demo bank starts with no wrong answers: the book holds the one answered wrongly.
        QCOMPARE(back.items.size(), std::size_t(1));
        QVERIFY2(richtext::plainText(back.items[0].stem).find("项目是临时性的工作") !=
                     std::string::npos,
                 wrongId.c_str());
        QCOMPARE(number("select sum(E3) from tab_answ"), answers); // the bank is only read
    }

    void cleanup() {
        ui::setMsgDlgHook({});
        practice::ui::NavigatorWindow::setPracticeHook({});
        m_module.reset();
        m_clockScope.reset();
    }

    void importPreviewPractiseAndCheck() {
        const QString file = m_dir.filePath("questions.gift");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(kGift);
        }
        const std::int64_t before = number("select count(*) from tab_answ");

        app::MainWindow main(*m_module, TESSARO_TEST_SHARE_DIR);
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        bool imported = false;
        whenModal("TFrmImport", [&](QWidget& window) {
            auto* summary = child<QListWidget>(window, "lstPreview");
            QVERIFY(itemsOf(summary).first().startsWith("请选择"));
            auto* path = child<QLineEdit>(window, "edFile");
            path->setFocus();
            QTest::keyClicks(path, file);
            QTest::keyClick(path, Qt::Key_Return);
            QCOMPARE(itemsOf(child<QListWidget>(window, "lstRefused")),
                     (QStringList{"第 3 行：单选题没有标出正确答案", "第 7 行：数值题不能导入"}));
            const QStringList lines = itemsOf(summary);
            QCOMPARE(lines.value(0), QString("格式：GIFT。可以导入 3 道题，2 条不能导入。"));
            QCOMPARE(lines.value(1),
                     QString("到“导入的试题”（新建章节）：判断题 1 道，单选题 2 道"));
            QCOMPARE(child<QComboBox>(window, "cbChapter")->currentIndex(), 0);
            QVERIFY(!child<QWidget>(window, "chkDuplicates")->isVisible());
            QCOMPARE(child<QAbstractButton>(window, "btnImport")->text(), QString("导入其余的题"));
            click(window, "btnImport");
            imported = !QTest::currentTestFailed();
        });
        QTest::mouseClick(child<QWidget>(main, "menu_drst"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(imported, 20000);
        QCOMPARE(m_messages, QStringList{"已导入 3 道题。"});
        m_messages.clear();
        QCOMPARE(number("select count(*) from tab_answ"), before + 3);

        // The new chapter in the navigator, practised like any other: the true/false question
        // comes first (the list goes by type) and is answered on the 对/错 page.
        std::string answered;
        bool practised = false;
        practice::ui::NavigatorWindow::setPracticeHook([&](practice::ui::PracticeWindow& window) {
            QPointer<practice::ui::PracticeWindow> shown = &window;
            QTimer::singleShot(0, [&, shown] {
                answered = shown->session().currentRow()->A1;
                auto key = db().prepare("select A2, A13 from tab_answ where A1 = ?");
                key.bind(1, answered);
                if (key.step() && key.integer(1) == 31) {
                    // answered wrongly: the question goes on the wrong-question list
                    click(*shown, key.text(0) == "A" ? "fcBG_yn2" : "fcBG_yn1");
                    click(*shown, "epEfTrBtn3");
                    practised = !QTest::currentTestFailed();
                }
                if (shown && shown->isVisible())
                    shown->close(); // as the close button does; after a failed step too
            });
        });
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        auto* grid = child<QTreeView>(navigator, "DBGrid1");
        QModelIndex row;
        for (const QModelIndex& item : testing::rowsInOrder(*grid->model()))
            if (item.data().toString().contains("导入的试题") && !grid->model()->hasChildren(item))
                row = item;
        QVERIFY(row.isValid());
        grid->setCurrentIndex(row);
        click(navigator, "SpeedButton1");
        QVERIFY(practised);
        navigator.close();
        QVERIFY(QString::fromStdString(answered).startsWith("USI"));
        QCOMPARE(number("select E3 from tab_answ where A1 = '" + answered + "'"), 1);
        QCOMPARE(number("select count(*) from tab_answ where A1 = '" + answered + "' and E2 <> A2"),
                 1);
        QCOMPARE(number("select E4 from tab_answ where A1 = '" + answered + "'"), -3);

        exportTheWrongBook(main, answered);

        m_module.reset();
        QProcess check;
        check.start(TESSARO_BANK_TOOL, {"check", m_bank});
        QVERIFY(check.waitForFinished(120000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    }
};

QTEST_MAIN(ImportRunTest)
#include "ImportRunTest.moc"
