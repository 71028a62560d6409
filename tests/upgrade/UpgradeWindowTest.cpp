// The upgrade window offscreen: its controls, a path typed and applied, every report, the file
// dialog and its folder, and the progress window of a large update.
#include "upgrade/ui/UpgradeWindow.h"

#include "UpgradeFiles.h"
#include "WindowContext.h"
#include "app/MainWindow.h"
#include "practice/ui/NavigatorWindow.h"
#include "store/DataModule.h"
#include "store/PlanSettingsStore.h"
#include "ui/ChineseTranslations.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"
#include "ui/ShapeButton.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

using namespace tessaro;
using namespace tessaro::upgrade::test;
namespace fs = std::filesystem;

namespace {

/// A window ignores clicks for a double-click interval after it opens (the tail of the
/// double-click that may have opened it); the learner's next click comes later.
void waitOutTheOpeningClick() {
    QTest::qWait(QApplication::doubleClickInterval() + 20);
}

template <typename T = QWidget> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

/// Runs a step on the next modal window that opens.
void onNextModal(std::function<void(QWidget&)> step) {
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        step(*modal);
        if (modal->isVisible())
            modal->close();
    });
}

struct Message {
    QString title, text;
    int page = -1;
};

} // namespace

class UpgradeWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempDir> m_dir;
    std::unique_ptr<store::DataModule> m_module;
    ui::AppContext m_context;
    ui::AppContext& context() { return m_context; }
    std::unique_ptr<upgrade::ui::UpgradeWindow> m_window;
    QList<Message> m_messages;

    fs::path dir() const { return m_dir->path(); }

    upgrade::ui::UpgradeWindow& window() {
        if (!m_window) {
            m_window = std::make_unique<upgrade::ui::UpgradeWindow>(*m_module);
            m_window->show();
            waitOutTheOpeningClick();
        }
        return *m_window;
    }

    /// Types the path and presses 开始升级; the one report it gave.
    Message start(const QString& path) {
        m_messages.clear();
        child<QLineEdit>(window(), "Edit1")->setText(path);
        QTest::mouseClick(child<QPushButton>(window(), "epFocusButton1"), Qt::LeftButton);
        if (m_messages.size() != 1)
            qFatal("expected one report, got %d", int(m_messages.size()));
        return m_messages.first();
    }

    fs::path exampleCopy(const std::string& relative) {
        copyFile(exampleUpdate(), dir() / relative);
        return dir() / relative;
    }

private slots:
    void init() {
        m_dir = std::make_unique<TempDir>();
        copyFile(demoBank(), dir() / "bank.sqlite");
        m_module = std::make_unique<store::DataModule>(dir() / "bank.sqlite");
        QVERIFY(m_module->Connected());
        m_context = tessaro::testing::windowContext(TESSARO_TEST_SHARE_DIR);
        ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
            m_messages << Message{dialog.windowTitle(),
                                  dialog.findChild<QLabel*>("fcLabel1")->text(), dialog.iconPage()};
            return 1;
        });
    }

    void cleanup() {
        ui::setMsgDlgHook({});
        m_window.reset();
        m_module.reset();
        m_dir.reset();
    }

    void controlsAreNamedCaptionedAndInTabOrder() {
        auto& w = window();
        QCOMPARE(w.objectName(), QString("Tfrmstxz"));
        QCOMPARE(w.windowTitle(), QString("题库升级"));
        QCOMPARE(w.size(), QSize(305, 158));
        QCOMPARE(child<QLabel>(w, "Label1")->text(),
                 QString("建议先下载升级题库，然后选择本地升级！"));
        QCOMPARE(child<QGroupBox>(w, "RadioGroup1")->title(), QString("选择升级方式"));
        auto* local = child<QRadioButton>(w, "RadioGroup1Item0");
        QCOMPARE(local->text(), QString("本地升级"));
        QVERIFY(local->isChecked());
        QVERIFY(child(w, "Edit1")->isVisible());
        QVERIFY(child(w, "SpeedButton1")->isVisible());
        QCOMPARE(child<QPushButton>(w, "epFocusButton1")->text(), QString("开始升级"));
        QCOMPARE(child<QPushButton>(w, "epFocusButton3")->text(), QString("关闭"));
        QWidget* expected[] = {local, child(w, "Edit1"), child(w, "SpeedButton1"),
                               child(w, "epFocusButton1"), child(w, "epFocusButton3")};
        for (QWidget* control : expected) {
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY(control->focusPolicy() & Qt::TabFocus);
        }
        for (int i = 0; i + 1 < int(std::size(expected)); ++i) {
            QWidget* next = expected[i]->nextInFocusChain();
            while (next && !(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            QCOMPARE(next, expected[i + 1]);
        }
        waitOutTheOpeningClick();
        QTest::mouseClick(child<QPushButton>(w, "epFocusButton3"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    void theMenuCommandSjOpensTheWindow() {
        app::MainWindow main(*m_module, TESSARO_TEST_SHARE_DIR);
        main.show();
        QString opened;
        onNextModal([&](QWidget& modal) {
            opened = modal.objectName() + " " + modal.windowTitle();
            waitOutTheOpeningClick();
            QTest::mouseClick(child<QPushButton>(modal, "epFocusButton3"), Qt::LeftButton);
        });
        main.ShockwaveFlash1FSCommand("sj");
        QCOMPARE(opened, QString("Tfrmstxz 题库升级"));
        QVERIFY(main.findChildren<upgrade::ui::UpgradeWindow*>().isEmpty()); // destroyed on return
    }

    void upgradeShowsTheNewChapterInTheNavigator() {
        const fs::path file = exampleCopy("下载/题库 升级's.sqlite");
        const Message report = start(QString::fromStdString(file.string()));
        QCOMPARE(report.title, QString("提示"));
        QCOMPARE(report.text, QString("升级成功！"));
        QCOMPARE(report.page, 0);
        QVERIFY(window().isVisible()); // another file can be tried
        QCOMPARE(start(QString::fromStdString(file.string())).text, QString("您已升级过了！"));

        practice::ui::NavigatorWindow navigator(*m_module, context(), nullptr, 5);
        navigator.show();
        const QAbstractItemModel& rows = *child<QTreeView>(navigator, "DBGrid1")->model();
        QStringList cells;
        const std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
            for (int row = 0; row < rows.rowCount(parent); ++row) {
                for (int column = 0; column < rows.columnCount(parent); ++column)
                    cells << rows.index(row, column, parent).data().toString();
                collect(rows.index(row, 0, parent));
            }
        };
        collect({});
        QVERIFY2(cells.filter("远程团队的沟通").size() == 1, qPrintable(cells.join(" | ")));
        navigator.close();
        QCOMPARE(QString::fromStdString(bankProblems(dir() / "bank.sqlite")), QString());
    }

    void everyOutcomeHasItsReport_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::newRow("blank") << "blank"
                               << "提示"
                               << "请点击文件夹按钮选择升级文件！" << 1;
        QTest::newRow("missing") << "missing"
                                 << "错误"
                                 << "无法打开升级文件！" << 2;
        QTest::newRow("not a database") << "text"
                                        << "错误"
                                        << "无法打开升级文件！" << 2;
        QTest::newRow("no tab_sj") << "drop table tab_sj"
                                   << "错误"
                                   << "无法打开升级文件！" << 2;
        QTest::newRow("foreign") << "update tab_sj set cpbs = 'X'"
                                 << "提示"
                                 << "升级文件不属于本软件！" << 1;
        QTest::newRow("collision") << "insert into tab_kmmc (C1, C2, bh) values ('52', 'again', 9)"
                                   << "提示"
                                   << "升级失败！" << 2;
    }

    void everyOutcomeHasItsReport() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, page);
        QString path = "  ";
        if (kind == "missing") {
            path = QString::fromStdString((dir() / "无此文件.sqlite").string());
        } else if (kind == "text") {
            writeBytes(dir() / "text.sqlite", "not a database");
            path = QString::fromStdString((dir() / "text.sqlite").string());
        } else if (kind != "blank") {
            const fs::path file = exampleCopy("update.sqlite");
            store::Database(file.string(), store::Database::Mode::ReadWrite)
                .exec(kind.toStdString());
            path = QString::fromStdString(file.string());
        }
        const std::string before = readBytes(dir() / "bank.sqlite");
        const Message report = start(path);
        QCOMPARE(report.title, title);
        QCOMPARE(report.text, text);
        QCOMPARE(report.page, page);
        m_module.reset();
        QVERIFY(readBytes(dir() / "bank.sqlite") == before);
    }

    void folderButtonPicksAFileAndRemembersItsFolder() {
        const fs::path file = exampleCopy("升级包/update.sqlite");
        QStringList filters;
        window();
        onNextModal([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QString("OpenDialog1"));
            filters = dialog->nameFilters();
            dialog->selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog*>(dialog)->accept(); // as its 打开 button does
        });
        QTest::mouseClick(child<QToolButton>(window(), "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(filters,
                 QStringList({"题库升级文件 (*.sqlite)", "升级文件 (*.mdb)", "所有文件 (*)"}));
        QCOMPARE(child<QLineEdit>(window(), "Edit1")->text(),
                 QString::fromStdString(file.string()));
        QCOMPARE(m_module->settings().text(store::Setting::UpgradeFolder),
                 file.parent_path().string());

        // A new window opens the dialog in that folder, whatever the path box holds.
        m_window.reset();
        QString opened;
        window();
        onNextModal([&](QWidget& modal) {
            opened = qobject_cast<QFileDialog*>(&modal)->directory().absolutePath();
            qobject_cast<QFileDialog*>(&modal)->reject();
        });
        QTest::mouseClick(child<QToolButton>(window(), "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(opened, QString::fromStdString(file.parent_path().string()));
        QCOMPARE(child<QLineEdit>(window(), "Edit1")->text(), QString());
    }

    void theFileDialogReadsChineseThroughout() {
        // As the program starts: Qt's Chinese texts; the system locale stays what it is.
        QVERIFY(ui::installChineseTranslations(*qApp));
        const fs::path file = exampleCopy("升级包/update.sqlite");
        fs::create_directories(dir() / "升级包" / "旧版");
        window();
        QStringList english;
        onNextModal([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            QVERIFY(dialog);
            dialog->setDirectory(QString::fromStdString(file.parent_path().string()));
            dialog->setViewMode(QFileDialog::Detail);
            auto* listing = dialog->findChild<QTreeView*>("treeView");
            QVERIFY(listing);
            QAbstractItemModel* model = listing->model();
            QTRY_COMPARE(model->rowCount(listing->rootIndex()), 2);
            const QRegularExpression latin("[A-Za-z]{2,}");
            const auto check = [&](const QString& where, const QString& text) {
                if (text.contains(latin))
                    english << where + ": " + text;
            };
            for (int column = 0; column < model->columnCount(listing->rootIndex()); ++column) {
                check("head", model->headerData(column, Qt::Horizontal).toString());
                for (int row = 0; row < model->rowCount(listing->rootIndex()); ++row) {
                    const QModelIndex at = model->index(row, column, listing->rootIndex());
                    // Sizes keep their units (KB, MB), as Chinese desktops write them.
                    QString shown = at.data().toString();
                    shown.remove(QRegularExpression(" [KMGT]B$"));
                    if (column > 0 && !(column == 2 && shown == "SQLITE 文件"))
                        check("listing", shown);
                }
            }
            for (auto* label : dialog->findChildren<QLabel*>())
                if (label->isVisible())
                    check("label", label->text());
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                if (button->isVisible()) {
                    check("button", button->text());
                    check("tooltip", button->toolTip());
                }
            dialog->reject();
        });
        QTest::mouseClick(child<QToolButton>(window(), "SpeedButton1"), Qt::LeftButton);
        QVERIFY2(english.isEmpty(), qPrintable(english.join('\n')));
    }

    void aLargeUpdateShowsTheProgressWindowWhileItMerges() {
        const fs::path file = exampleCopy("large.sqlite");
        {
            store::Database db(file.string(), store::Database::Mode::ReadWrite);
            db.prepare(
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?1) "
                  "insert into tab_answ (A1, A2, A2_1, A10, A13, F1) "
                  "select printf('U520201%04d', 100 + i), 'A', 2, '520201', 61, 0 from n")
                .bind(1, static_cast<int>(upgrade::BankUpgrader::kLargeUpdate))
                .run();
            db.exec("insert into tab_exer (A1, A15) select A1, X'7B5C727466317D' from tab_answ "
                    "where A1 not in (select A1 from tab_exer)");
        }
        QStringList phasesSeen;
        window().session().onStep = [&, show = window().session().onStep](store::MergeStep step) {
            show(step);
            auto& progress = ui::ProgressWindow::instance();
            if (progress.isVisible())
                phasesSeen << progress.phaseText();
        };
        QCOMPARE(start(QString::fromStdString(file.string())).text, QString("升级成功！"));
        QCOMPARE(phasesSeen.size(), 7);
        QCOMPARE(phasesSeen.last(), QString("正在记录升级……"));
        QVERIFY(!ui::ProgressWindow::instance().isVisible());
    }

    void cancelInTheProgressWindowStopsTheUpgradeAndLeavesTheBankAsItWas() {
        const fs::path file = exampleCopy("update.sqlite");
        const fs::path bank = dir() / "bank.sqlite";
        // Another connection keeps the bank's write lock: the merge waits, as one that would
        // not end does, and the window stays live meanwhile.
        store::Database holder(bank.string(), store::Database::Mode::ReadWrite);
        holder.exec("begin immediate");
        auto& progress = ui::ProgressWindow::instance();
        QStringList seen;
        QTimer learner;
        connect(&learner, &QTimer::timeout, [&] {
            if (!progress.isVisible() || !progress.cancelButton()->isVisible())
                return;
            seen << progress.phaseText();
            QCOMPARE(progress.cancelButton()->text(), QString("取消"));
            QTest::mouseClick(progress.cancelButton(), Qt::LeftButton);
            learner.stop();
        });
        learner.start(50);
        const Message report = start(QString::fromStdString(file.string()));
        QCOMPARE(report.text, QString("升级已取消，题库没有改变。"));
        QCOMPARE(seen.size(), 1);
        QVERIFY(!progress.isVisible());
        holder.exec("rollback");
        QCOMPARE(m_module->db().scalarInt("select count(*) from tab_sj"),
                 std::optional<std::int64_t>(1));
        QCOMPARE(m_module->db().scalarInt("select count(*) from tab_kmmc where C1 = '5202'"),
                 std::optional<std::int64_t>(0));
        QCOMPARE(QString::fromStdString(bankProblems(bank)), QString());
        // The same file goes in once nothing holds the bank.
        QCOMPARE(start(QString::fromStdString(file.string())).text, QString("升级成功！"));
    }
};

QTEST_MAIN(UpgradeWindowTest)
#include "UpgradeWindowTest.moc"
