// "生成文档" in the exam window: a demo paper handed in and reviewed becomes a document in the
// documents folder, opened for the learner; the button is off while the paper is answered.
#include "BankChecker.h"
#include "WindowContext.h"
#include "exam/ui/ExamRun.h"
#include "exam/ui/ExamWindow.h"
#include "export/ui/ExportPaperCommand.h"
#include "store/DataModule.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <random>
#include <zip.h>

namespace fs = std::filesystem;
using namespace tessaro;

namespace {

// Looks a button up by object name. qFatal aborts the run when it is missing, instead of letting a
// null pointer be clicked.
QAbstractButton* button(QWidget& window, const char* name) {
    auto* found = window.findChild<QAbstractButton*>(name);
    if (!found)
        qFatal("no button %s", name);
    return found;
}

// Reads the main document part out of the .docx with libzip. Returns an empty string if the
// archive cannot be opened or the entry is missing.
std::string documentXml(const QString& file) {
    zip_t* archive = zip_open(file.toLocal8Bit().constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return {};
    std::string xml;
    zip_stat_t stat;
    if (zip_stat(archive, "word/document.xml", 0, &stat) == 0) {
        zip_file_t* entry = zip_fopen(archive, "word/document.xml", 0);
        xml.resize(stat.size);
        zip_fread(entry, xml.data(), stat.size);
        zip_fclose(entry);
    }
    zip_close(archive);
    return xml;
}

} // namespace

class ExamExportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reviewedPaperBecomesAnOpenedDocument();

private:
    fs::path m_dir;
    std::unique_ptr<store::DataModule> m_module;
    QStringList m_messages;
    QStringList m_opened;
};

// Test mode points the documents location at a test folder, which is emptied so names from earlier
// runs cannot collide. The demo bank is copied into a random temporary folder so that the exam
// changes touch only the copy. The hooks record every dialog text and every file opened instead of
// showing or launching anything.
void ExamExportTest::init() {
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).removeRecursively();
    std::random_device random;
    m_dir = fs::temp_directory_path() / ("tessaro-examexport-" + std::to_string(random()));
    fs::create_directories(m_dir);
    fs::copy_file(TESSARO_DEMO_BANK, m_dir / "bank.sqlite");
    m_module = std::make_unique<store::DataModule>(m_dir / "bank.sqlite");
    QVERIFY(m_module->Connected());
    m_module->db().exec("update tab_plan set LeastMark = 0, ExamTime = 9000");
    m_messages.clear();
    m_opened.clear();
    ui::setMsgDlgHook([this](ui::MessageDialog& dialog) {
        m_messages << dialog.findChild<QLabel*>("fcLabel1")->text();
        return 1; // "确定" when asked to hand in
    });
    exam::ui::setDocumentOpener([this](const QString& file) {
        m_opened << file;
        return true;
    });
}

// The hooks are cleared before the module is destroyed and the copied bank removed, so no later
// test sees this test's callbacks.
void ExamExportTest::cleanup() {
    exam::ui::setExamWindowHook({});
    exam::ui::setDocumentOpener({});
    ui::setMsgDlgHook({});
    m_module.reset();
    fs::remove_all(m_dir);
}

void ExamExportTest::reviewedPaperBecomesAnOpenedDocument() {
    QString title;
    bool ran = false;
    // SitPaper calls this hook with the exam window, and the whole exam is driven from inside it:
    // check the export button is disabled, answer once, hand in, wait for review, export, then
    // press epEfTrBtn7.
    exam::ui::setExamWindowHook([&](exam::ui::ExamWindow& window) {
        ran = true;
        title = QString::fromStdString(window.session().title());
        window.show();
        QVERIFY(!button(window, "epEfTrBtn10")->isEnabled()); // not while answering
        button(window, "fcBG_one1")->click();  // one answer: a paper with none is discarded
        button(window, "epEfTrBtn3")->click(); // hand in, then review
        QTRY_COMPARE(window.windowTitle(), QString("查阅试卷"));
        QVERIFY(button(window, "epEfTrBtn10")->isEnabled());
        button(window, "epEfTrBtn10")->click();
        button(window, "epEfTrBtn7")->click();
    });
    // If no window opened, ran stays false, and the recorded dialog texts explain why.
    exam::ui::SitPaper(nullptr, *m_module, tessaro::testing::windowContext(TESSARO_TEST_SHARE_DIR),
                       1);
    QVERIFY2(ran, qPrintable(m_messages.join(" | ")));

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Exactly one file is opened, and it is named after the paper's title in the documents folder.
    QCOMPARE(m_opened, QStringList{QDir(documents).filePath(title + ".docx")});
    const std::string xml = documentXml(m_opened.value(0));
    for (const QString& text : {title, QString("一、单选[共50题，每题1分，总计50分]"),
                                QString("二、多选[共30题，每题2分，总计60分]"), QString("答案："),
                                QString("第80题"), QString("试题答案：")})
        QVERIFY2(xml.find(text.toStdString()) != std::string::npos, qPrintable(text));
    QVERIFY2(!m_messages.contains("导出试题发生错误，请退出后重试！"),
             qPrintable(m_messages.join("|")));
    // The export must leave the bank passing every consistency check.
    for (const auto& problem : bank::checkBank(m_module->db()))
        QFAIL(problem.describe().c_str());
}

QTEST_MAIN(ExamExportTest)
#include "ExamExportTest.moc"
