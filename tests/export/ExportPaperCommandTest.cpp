// "生成文档": the document lands in the documents folder and is opened; failures warn.
#include "export/ui/ExportPaperCommand.h"

#include "TestBank.h"
#include "store/DataModule.h"
#include "store/Schema.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace tessaro;

namespace {

// One recorded dialog: title from Label1, text from fcLabel1.
struct Message {
    QString title;
    QString text;
};

} // namespace

class ExportPaperCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void savesInTheDocumentsFolderAndOpensTheDocument();
    void aSecondExportKeepsTheFirstDocument();
    void aFailureWarnsAndLeavesNoFile();
    void aDocumentNoProgramOpensIsShownByItsPlace();

private:
    QStringList documents() const;

    std::unique_ptr<testing::TestBank> m_bank;
    std::unique_ptr<store::DataModule> m_module;
    QStringList m_opened;
    bool m_openerResult = true;
    std::vector<Message> m_messages;
};

// Test mode is switched on once, before any test reads the documents location.
void ExportPaperCommandTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

// The paper table is created in its own scope so that this Database handle is closed before the
// rows are inserted and the DataModule opens the bank. tab_cj ties tab_exam4 to its title, which
// becomes the file name. The opener returns m_openerResult, so a test can simulate a file that no
// program opens.
void ExportPaperCommandTest::init() {
    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).removeRecursively();
    m_bank = std::make_unique<testing::TestBank>();
    {
        store::Database db(m_bank->path().toStdString(), store::Database::Mode::ReadWrite);
        store::schema::createPaperTable(db, "tab_exam4");
    }
    m_bank->exec(R"(
        insert into tab_cj (A1, A3, A3_1, D1) values ('tab_exam4', '2026年12月12日模拟试卷[4]', 4, '2026-12-12');
        insert into tab_exam4 (A1, A2, A13, A10, F1) values ('Q30010100001', 'A', 61, '300101', 0);
        insert into tab_exer (A1, A15) values ('Q30010100001', x'e9a298');
    )");
    m_module = std::make_unique<store::DataModule>(m_bank->path().toStdString());
    QVERIFY(m_module->Connected());
    m_opened.clear();
    m_openerResult = true;
    m_messages.clear();
    exam::ui::setDocumentOpener([this](const QString& file) {
        m_opened << file;
        return m_openerResult;
    });
    ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
        m_messages.push_back({dialog.findChild<QLabel*>("Label1")->text(),
                              dialog.findChild<QLabel*>("fcLabel1")->text()});
        return 1;
    });
}

void ExportPaperCommandTest::cleanup() {
    exam::ui::setDocumentOpener({});
    ui::setMsgDlgHook({});
    m_module.reset();
    m_bank.reset();
}

// Lists hidden files too, sorted by name, so the comparisons below see a fixed order.
QStringList ExportPaperCommandTest::documents() const {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void ExportPaperCommandTest::savesInTheDocumentsFolderAndOpensTheDocument() {
    // The export must not leave its own content on the clipboard, so the learner's text is set
    // first and checked afterwards.
    QApplication::clipboard()->setText("learner's own copy");
    const auto file = exam::ui::exportPaper(*m_module, "tab_exam4", 1);
    QCOMPARE(documents(), QStringList{"2026年12月12日模拟试卷[4].docx"});
    QCOMPARE(m_opened, QStringList{QString::fromStdString(file.string())});
    QVERIFY(m_messages.empty());
    // The progress window still shows the export phase text but must be hidden once the export
    // finishes.
    QCOMPARE(ui::ProgressWindow::instance().phaseText(), QString("正在导出试卷，请等待..."));
    QVERIFY(!ui::ProgressWindow::instance().isVisible());
    QCOMPARE(QApplication::clipboard()->text(), QString("learner's own copy"));
}

void ExportPaperCommandTest::aSecondExportKeepsTheFirstDocument() {
    exam::ui::exportPaper(*m_module, "tab_exam4", 1);
    exam::ui::exportPaper(*m_module, "tab_exam4", 1);
    // The second file gets " (2)" instead of overwriting the first. Sorting by name puts it first
    // because a space (0x20) sorts before '.' (0x2E).
    QCOMPARE(documents(),
             (QStringList{"2026年12月12日模拟试卷[4] (2).docx", "2026年12月12日模拟试卷[4].docx"}));
    QCOMPARE(m_opened.size(), 2);
}

void ExportPaperCommandTest::aFailureWarnsAndLeavesNoFile() {
    // tab_exam5 was never created, so the export returns an empty path, shows one warning, and
    // leaves nothing in the folder.
    QVERIFY(exam::ui::exportPaper(*m_module, "tab_exam5", 1).empty());
    QCOMPARE(m_messages.size(), 1u);
    QCOMPARE(m_messages[0].title, QString("警告"));
    QCOMPARE(m_messages[0].text, QString("导出试题发生错误，请退出后重试！"));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(documents().isEmpty());
    QVERIFY(!ui::ProgressWindow::instance().isVisible());
}

void ExportPaperCommandTest::aDocumentNoProgramOpensIsShownByItsPlace() {
    m_openerResult = false;
    // The file is still written. Because the opener fails, a hint is shown whose text ends with
    // the file's path.
    const auto file = exam::ui::exportPaper(*m_module, "tab_exam4", 1);
    QVERIFY(!file.empty());
    QCOMPARE(m_messages.size(), 1u);
    QCOMPARE(m_messages[0].title, QString("提示"));
    QVERIFY(m_messages[0].text.endsWith(QString::fromStdString(file.string())));
}

QTEST_MAIN(ExportPaperCommandTest)
#include "ExportPaperCommandTest.moc"
