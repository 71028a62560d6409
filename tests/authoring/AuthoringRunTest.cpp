// Question entry, practice and correction through the windows, offscreen, on a copy of the demo
// bank, which the bank checker finds sound afterwards.
#include "BankChecker.h"
#include "GuiTestKit.h"
#include "WindowContext.h"
#include "WindowTestBank.h"
#include "authoring/QuestionEdit.h"
#include "authoring/QuestionEntry.h"
#include "authoring/ui/AddPoints.h"
#include "authoring/ui/EditWindow.h"
#include "authoring/ui/EntryWindow.h"
#include "authoring/ui/PickerWindow.h"
#include "authoring/ui/RichTextEdit.h"
#include "authoring/ui/RichTextEditor.h"
#include "practice/ui/NavigatorWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "richtext/RtfReader.h"
#include "store/DataModule.h"
#include "ui/MessageDialog.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFragment>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <random>

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

using tessaro::testing::cellText;
using tessaro::testing::child;
using tessaro::testing::choose;
using tessaro::testing::click;
using tessaro::testing::onNextModal;
using tessaro::testing::rowsInOrder;

// Records what a shown document holds: whether any text is bold, whether any picture appears, and
// its plain text.
struct Formatting {
    bool bold = false;
    bool picture = false;
    QString text;
};

Formatting formattingOf(const QTextDocument& document) {
    Formatting found;
    found.text = document.toPlainText();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            found.picture |= format.isImageFormat();
            // Picture fragments carry an image format and are left out of the bold test, so an
            // image never counts as bold text.
            found.bold |= !format.isImageFormat() && format.fontWeight() >= QFont::Bold;
        }
    return found;
}

// Asks the same question of the program's own document model. It is true only if some paragraph
// has a bold text run and some paragraph has a picture run; other block kinds are skipped.
bool documentHasBoldAndPicture(const richtext::Document& document) {
    bool bold = false, picture = false;
    for (const auto& block : document.blocks)
        if (const auto* paragraph = std::get_if<richtext::Paragraph>(&block))
            for (const auto& run : paragraph->runs) {
                picture |= run.kind == richtext::Run::Kind::Picture;
                bold |= run.kind == richtext::Run::Kind::Text && run.format.bold;
            }
    return bold && picture;
}

} // namespace

class AuthoringRunTest : public QObject {
    Q_OBJECT

private:
    // Holds the test bank with its window context and captured messages. It is rebuilt in init and
    // dropped in cleanup.
    std::unique_ptr<tessaro::testing::WindowTestBank> m_run;
    // Points into m_run and is set back to null before m_run goes.
    store::DataModule* m_module = nullptr;
    // Path of a small green PNG written into the bank's folder in init; several tests insert it as
    // a picture.
    QString m_picture;

    store::Database& db() { return m_module->db(); }
    // Returns the first value of the query as text; a NULL or empty result reads as <null>.
    QString text(const std::string& sql) {
        return QString::fromStdString(db().scalarText(sql).value_or("<null>"));
    }

    // Returns the index of the navigator row whose C1 equals the code, or -1 when there is none.
    int rowOf(practice::ui::NavigatorWindow& navigator, const std::string& code) {
        const auto& rows = navigator.navigator().rows();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[i].C1 == code)
                return i;
        return -1;
    }

    QStringList problems() {
        QStringList found;
        for (const auto& problem : bank::checkBank(db()))
            found << QString::fromStdString(problem.describe());
        return found;
    }

    /// Checks two points of the second section the picker offers and confirms.
    void pickTwoPoints(QWidget& picker) {
        QCOMPARE(picker.objectName(), QString("TFrmSelectFG"));
        QCOMPARE(picker.windowTitle(), QString("欢迎"));
        // Confirming with nothing checked only brings a prompt, which is taken off the message
        // list before any points are picked.
        click(picker, "epEfButton1");
        QCOMPARE(m_run->messages.takeLast(), QString("请选择对应考点，退出请按关闭按钮！"));
        auto* entries = child<QComboBox>(picker, "ComboBox1");
        int section = -1;
        // Walks the sections and stops at the first one that lists at least two points.
        for (int i = 0; i < entries->count() && section < 0; ++i) {
            entries->setCurrentIndex(i);
            if (child<QListWidget>(picker, "CheckListBox1")->count() >= 2)
                section = i;
        }
        QVERIFY(section >= 0);
        auto* articles = child<QListWidget>(picker, "CheckListBox1");
        articles->item(0)->setCheckState(Qt::Checked);
        articles->item(1)->setCheckState(Qt::Checked);
        click(picker, "epEfButton1");
    }

    // Fills the entry window with question text made bold and followed by a picture, an
    // explanation, and a single-choice key C out of four options. It adds two points, saves, and
    // closes the window. After the save the form must be cleared while the saved count shows 1.
    void writeQuestion(authoring::ui::EntryWindow& entry) {
        QCOMPARE(child<QLabel>(entry, "Lb_cap")->text(),
                 QString("试题录入 [%1]").arg(m_chapterName));
        auto& content = *child<authoring::ui::RichTextEdit>(entry, "Re1");
        content.setFocus();
        QTest::keyClicks(&content, "Which law applies? ");
        content.selectAll();
        click(entry, "Re1Bold");
        QTextCursor end = content.textCursor();
        end.movePosition(QTextCursor::End);
        content.setTextCursor(end);
        QVERIFY(content.insertPictureFile(m_picture));
        child<authoring::ui::RichTextEdit>(entry, "Re2")->setPlainText("See the contract law.");
        auto* type = child<QComboBox>(entry, "ComboBox1");
        QCOMPARE(type->currentIndex(), 0);
        // The bank lists 辨析 first, which the learner grades: its answer box is fixed at "1".
        QCOMPARE(type->currentText(), QString("辨析"));
        QVERIFY(!child<QLineEdit>(entry, "Edit1")->isEnabled());
        // Choosing 单选 enables the answer box and sets five options.
        choose(entry, "ComboBox1", "单选");
        QCOMPARE(child<QSpinBox>(entry, "SE_Num")->value(), 5);
        child<QSpinBox>(entry, "SE_Num")->setValue(4);
        QTest::keyClicks(child<QLineEdit>(entry, "Edit1"), "c");
        // The lower-case letter typed into the answer box is shown in upper case.
        QCOMPARE(child<QLineEdit>(entry, "Edit1")->text(), QString("C"));
        // The picker is modal, so its steps are queued before the click that opens it.
        onNextModal([this](QWidget& picker) { pickTwoPoints(picker); });
        click(entry, "BtnAddFg");
        QCOMPARE(child<QListWidget>(entry, "ListBox1")->count(), 2);
        click(entry, "SpeedButton4");
        QVERIFY2(m_run->messages.isEmpty(), qPrintable(m_run->messages.join(',')));
        QCOMPARE(entry.SavedCount(), 1);
        QVERIFY(child<authoring::ui::RichTextEdit>(entry, "Re1")->toPlainText().isEmpty());
        QCOMPARE(child<QListWidget>(entry, "ListBox1")->count(), 0);
        click(entry, "SpeedButton7");
    }

    // Caption of the chapter that questions are entered into, shown in the entry window's heading.
    QString m_chapterName;
    std::string m_chapter;

/// The context the windows under test are handed.
    ui::AppContext& context() { return m_run->context(); }

private slots:
    // Each test gets its own demo bank with real time, so one test's writes never reach the next.
    void init() {
        m_run = std::make_unique<tessaro::testing::WindowTestBank>(
            "authoring", TESSARO_DEMO_BANK, TESSARO_TEST_SHARE_DIR,
            tessaro::testing::WindowTestBank::Time::Real);
        m_module = &m_run->module();
        QVERIFY(m_module->Connected());
        QImage image(40, 24, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        m_picture = QString::fromStdString((m_run->bank().dir() / "seal.png").string());
        QVERIFY(image.save(m_picture));
        // Takes the first catalogue code of length 6 by bh as the chapter; an empty result leaves
        // the chapter empty.
        m_chapter = db().scalarText("select C1 from tab_kmmc where length(C1) = 6 order by bh "
                                    "limit 1")
                        .value_or("");
        m_chapterName = text("select C2 from tab_kmmc where C1 = '" + m_chapter + "'");
    }

    void cleanup() {
        // The hooks are static, so they are cleared before the bank goes; otherwise a later test
        // would call lambdas that hold this test's locals.
        practice::ui::NavigatorWindow::setPracticeHook({});
        practice::ui::NavigatorWindow::setEntryHook({});
        practice::ui::PracticeWindow::setEditHook({});
        m_module = nullptr;
        m_run.reset();
    }

    // Goes from the navigator through entry, then practice and correction. It checks the counts
    // shown and runs the bank checker before and after.
    void addPractiseAndEditAQuestion() {
        QVERIFY(problems().isEmpty());
        practice::ui::NavigatorWindow navigator(*m_module, context());
        navigator.show();
        // The chapter list is a tree; its rows in reading order are the navigator's rows.
        auto* grid = child<QTreeView>(navigator, "DBGrid1");
        const auto rowItem = [grid](int row) { return rowsInOrder(*grid->model()).value(row); };
        grid->setCurrentIndex(rowItem(0)); // a subject takes no questions
        click(navigator, "SpeedButton5");
        QCOMPARE(m_run->messages, QStringList{"请选择具体章节目录！"});
        m_run->messages.clear();

        const int row = rowOf(navigator, m_chapter);
        grid->setCurrentIndex(rowItem(row));
        const int total = child<QLCDNumber>(navigator, "epNum_all")->intValue();
        const QString count = cellText(rowItem(row), 1);
        bool wrote = false;
        // The click opens the entry window modally, so the hook defers its work with a zero timer
        // until the window runs. If any check inside failed, wrote stays false.
        practice::ui::NavigatorWindow::setEntryHook([&](authoring::ui::EntryWindow& entry) {
            auto* shown = &entry;
            QTimer::singleShot(0, [this, shown, &wrote] {
                writeQuestion(*shown);
                wrote = !QTest::currentTestFailed();
                if (shown->isVisible())
                    shown->close();
            });
        });
        click(navigator, "SpeedButton5");
        QVERIFY(wrote);
        // The total and the chapter's cell each grow by one, and the chapter stays selected.
        QCOMPARE(child<QLCDNumber>(navigator, "epNum_all")->intValue(), total + 1);
        QCOMPARE(cellText(rowItem(row), 1).toInt(), count.toInt() + 1);
        QCOMPARE(grid->currentIndex().siblingAtColumn(0), rowItem(row));
        // The entered question is read back as the row with F1 = 2, and its id must start with US
        // followed by the chapter code.
        const std::string id = db().scalarText("select A1 from tab_answ where F1 = 2").value_or("");
        QVERIFY(QString::fromStdString(id).startsWith(QString::fromStdString("US" + m_chapter)));
        QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));

        bool practised = false;
        practice::ui::NavigatorWindow::setPracticeHook([&](practice::ui::PracticeWindow& window) {
            auto* shown = &window;
            // Queues the work the same way as for entry: find the new question, check it, edit it,
            // then close the window.
            QTimer::singleShot(0, [this, shown, id, &practised] {
                practiseAndEdit(*shown, id);
                practised = !QTest::currentTestFailed();
                if (shown->isVisible())
                    shown->close();
            });
        });
        click(navigator, "SpeedButton1");
        QVERIFY(practised);
        // After practice, ecount is 1, and the stored RTF in tab_exer still holds bold text and a
        // picture.
        QCOMPARE(text("select ecount from tab_answ where A1 = '" + id + "'"), QString("1"));
        auto content = db().prepare("select A15 from tab_exer where A1 = ?");
        content.bind(1, id);
        QVERIFY(content.step());
        const auto bytes = content.blob(0);
        QVERIFY(documentHasBoldAndPicture(
            richtext::readRtf(std::span<const std::uint8_t>(bytes.data(), bytes.size())).document));
        QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));
    }

private:
    void practiseAndEdit(practice::ui::PracticeWindow& window, const std::string& id) {
        // Steps forward at most 400 times, or until next is disabled, to reach the new question.
        for (int step = 0; step < 400 && window.session().currentRow()->A1 != id; ++step) {
            if (!window.session().nextEnabled())
                break;
            click(window, "epEfTrBtn2");
        }
        QCOMPARE(QString::fromStdString(window.session().currentRow()->A1),
                 QString::fromStdString(id));
        // Label21 marks a question the user added. Label24 stays empty until the question has been
        // edited.
        QCOMPARE(child<QLabel>(window, "Label21")->text(), QString("本题是您加入的题目！"));
        QCOMPARE(child<QLabel>(window, "Label24")->text(), QString());
        const Formatting shown = formattingOf(*child<QTextBrowser>(window, "Re1")->document());
        QVERIFY(shown.bold);
        QVERIFY(shown.picture);
        QVERIFY(shown.text.startsWith("Which law applies?"));

        bool edited = false;
        // The editor must load the formatting, the key C and both points. Appending text, deleting
        // one point and saving must then show in the practice window with bold and picture intact.
        practice::ui::PracticeWindow::setEditHook([&](authoring::ui::EditWindow& editor) {
            auto* shownEditor = &editor;
            QTimer::singleShot(0, [this, shownEditor, &edited] {
                auto& editor = *shownEditor;
                QCOMPARE(editor.windowTitle(), QString("试题修改"));
                auto& content = *child<authoring::ui::RichTextEdit>(editor, "RxDBRichEdit1");
                const Formatting loaded = formattingOf(*content.document());
                QVERIFY(loaded.bold);
                QVERIFY(loaded.picture);
                // RxDBRichEdit3 stays hidden for this newly entered question.
                QVERIFY(!child<QWidget>(editor, "RxDBRichEdit3")->isVisible());
                QCOMPARE(child<QLineEdit>(editor, "Edit1")->text(), QString("C"));
                QCOMPARE(child<QListWidget>(editor, "ListBox1")->count(), 2);
                QTextCursor end = content.textCursor();
                end.movePosition(QTextCursor::End);
                content.setTextCursor(end);
                QTest::keyClicks(&content, " (revised)");
                child<QListWidget>(editor, "ListBox1")->setCurrentRow(0);
                QTest::keyClick(child<QListWidget>(editor, "ListBox1"), Qt::Key_Delete);
                QCOMPARE(child<QListWidget>(editor, "ListBox1")->count(), 1);
                click(editor, "SpeedButton4");
                edited = !QTest::currentTestFailed();
            });
        });
        click(window, "epEfTrBtn11");
        QVERIFY(edited);
        QCOMPARE(child<QLabel>(window, "Label24")->text(), QString("本题被您修改过"));
        const Formatting after = formattingOf(*child<QTextBrowser>(window, "Re1")->document());
        QVERIFY(after.bold);
        QVERIFY(after.picture);
        QVERIFY(after.text.contains("(revised)"));
        // The practice gauge keeps running after the edit.
        QVERIFY(window.session().gaugeRunning());
    }

private slots:
    void usageNotesReadLineForLine() {
        authoring::ui::PickerWindow notes(*m_module, authoring::ui::PickerWindow::NotesPage,
                                          authoring::PickerMode::None, {}, 0);
        // Lines are split on newline without trimming, so blank and space-only lines keep their
        // places among the 21.
        const QStringList lines = child<QPlainTextEdit>(notes, "Memo1")->toPlainText().split('\n');
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines[0], QString("使用方法如下："));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[7], QString("   7月有几天？"));
        QCOMPARE(lines[11], QString("   "));
        QCOMPARE(lines[19], QString("动填写1；"));
        // The notes page shows epLabel1 and hides epLabel2.
        QVERIFY(child<QWidget>(notes, "epLabel1")->isVisibleTo(&notes));
        QVERIFY(!child<QWidget>(notes, "epLabel2")->isVisibleTo(&notes));
    }

    void pickerLimitAndClose() {
        authoring::PointList list;
        for (int i = 0; i < 10; ++i)
            list.append("X" + std::to_string(i), "line");
        // With ten points already, AddPoints refuses and reports the limit message.
        QVERIFY(!authoring::ui::AddPoints(nullptr, *m_module, list, authoring::PickerMode::Entry,
                                          authoring::ui::entryLimitMessage()));
        QCOMPARE(m_run->messages, QStringList{authoring::ui::entryLimitMessage()});
        list.clear();
        // With an empty list the picker opens. Leaving it through epEfButton2 returns false and
        // adds nothing.
        onNextModal([](QWidget& picker) { click(picker, "epEfButton2"); });
        QVERIFY(!authoring::ui::AddPoints(nullptr, *m_module, list, authoring::PickerMode::Entry,
                                          authoring::ui::entryLimitMessage()));
        QVERIFY(list.empty());
    }

    void pasteKeepsFormattingAndPictures_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // RTF carries the PNG as hex in a pngblip picture, and HTML carries it as a base64 data
        // URL. Both hold bold text, plain text and one picture.
        QTest::newRow("word processor RTF")
            << "text/rtf"
            << QByteArray("{\\rtf1\\ansi{\\b Bold} plain{\\pict\\pngblip\\picw8\\pich8 ") +
                   png.toHex() + "}}";
        QTest::newRow("web page HTML")
            << "text/html"
            << QByteArray("<p><b>Bold</b> plain<img src=\"data:image/png;base64,") +
                   png.toBase64() + "\"></p>";
    }

    void pasteKeepsFormattingAndPictures() {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        authoring::ui::RichTextEdit edit;
        auto* mime = new QMimeData; // the clipboard takes it over
        mime->setData(format, data);
        if (format == "text/html")
            mime->setHtml(QString::fromUtf8(data));
        QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
        edit.paste();
        // Pasted content, read as the program's document, must keep the bold run and the picture.
        const richtext::Document document = edit.richDocument();
        QVERIFY(documentHasBoldAndPicture(document));
        QVERIFY(edit.toPlainText().contains("Bold plain"));
    }

    void typedTextReadsBackIdentically() {
        authoring::ui::RichTextEditor editor("Re1", "试题内容");
        auto& edit = editor.edit();
        edit.setFocus();
        QTest::keyClicks(&edit, "plain ");
        // Each button is clicked before and after its text, switching that format on for that run
        // only.
        const std::pair<const char*, const char*> formats[] = {{"Re1Bold", "bold "},
                                                               {"Re1Italic", "italic "},
                                                               {"Re1Underline", "under "},
                                                               {"Re1Superscript", "2"},
                                                               {"Re1Subscript", "x"}};
        for (const auto& [button, typed] : formats) {
            click(editor, button);
            QTest::keyClicks(&edit, typed);
            click(editor, button);
        }
        auto* size = child<QComboBox>(editor, "Re1FontSize");
        size->setCurrentIndex(size->findData(22));
        // setCurrentIndex does not emit activated, so it is emitted by hand to apply size 22.
        emit size->activated(size->currentIndex());
        QTest::keyClicks(&edit, "big");
        QVERIFY(edit.insertPictureFile(m_picture));
        const richtext::Document typed = edit.richDocument();
        QVERIFY(documentHasBoldAndPicture(typed));
        authoring::ui::RichTextEdit reread;
        // Turning the typed document into RTF and reading it into a fresh edit must give an equal
        // document and the same plain text.
        reread.setRichText(authoring::rtfBytes(typed));
        QVERIFY(reread.richDocument() == typed);
        QCOMPARE(reread.toPlainText(), edit.toPlainText());
        // Inserting the picture is the last undo step: undo removes it and redo brings it back.
        edit.undo();
        QVERIFY(!formattingOf(*edit.document()).picture);
        edit.redo();
        QVERIFY(formattingOf(*edit.document()).picture);
    }

    // After a 简答 question is saved, the form must come back on the first type and still work for
    // an objective question.
    void subjectiveSaveLeavesAUsableForm() {
        authoring::ui::EntryWindow entry(*m_module, context(), m_chapter);
        entry.show();
        auto* type = child<QComboBox>(entry, "ComboBox1");
        auto* count = child<QSpinBox>(entry, "SE_Num");
        auto* answer = child<QLineEdit>(entry, "Edit1");
        QTest::keyClicks(child<authoring::ui::RichTextEdit>(entry, "Re1"), "Explain the rule.");
        choose(entry, "ComboBox1", "简答");
        // A 简答 question has neither an option count nor an answer key to fill in.
        QVERIFY(!count->isEnabled());
        QVERIFY(!answer->isEnabled());
        click(entry, "SpeedButton4");
        QVERIFY2(m_run->messages.isEmpty(), qPrintable(m_run->messages.join(',')));
        QCOMPARE(child<QLabel>(entry, "Lb_saved")->text(), QString("试题已保存，本次共录入1题。"));
        // The form starts again from the first type, which the learner grades (辨析); choosing
        // an objective type gives usable boxes and five options again.
        QCOMPARE(type->currentIndex(), 0);
        QVERIFY(!count->isEnabled());
        QTest::keyClicks(child<authoring::ui::RichTextEdit>(entry, "Re1"), "Pick one.");
        choose(entry, "ComboBox1", "单选");
        QVERIFY(count->isEnabled());
        QVERIFY(answer->isEnabled());
        QCOMPARE(count->value(), 5);
        QCOMPARE(answer->text(), QString());
        count->setValue(4);
        QTest::keyClicks(answer, "b");
        click(entry, "SpeedButton4");
        QVERIFY2(m_run->messages.isEmpty(), qPrintable(m_run->messages.join(',')));
        QCOMPARE(child<QLabel>(entry, "Lb_saved")->text(), QString("试题已保存，本次共录入2题。"));
        // Lists both entered rows in the order they were entered: type 71 stored with key 1 and
        // count 1, then type 61 with key B and four options.
        QCOMPARE(text("select group_concat(A13||':'||A2||':'||A2_1, ' ') from "
                      "(select * from tab_answ where F1 = 2 order by rowid)"),
                 QString("71:1:1 61:B:4"));
        QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));
    }

    void answerKeysThatCanNeverBeRightAreRefused_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        const QString single = "单选题的答案应是一个字母（A到D）！";
        const QString multiple = "多选题的答案应是两个或更多不同的字母（A到D）！";
        // The key must fit the option count, so with four options only A to D count. A
        // single-choice key is one letter. A multiple-choice key is two or more different letters,
        // stored sorted, so DBA is stored as ABD. With one option, even B is out of range.
        QTest::newRow("single, one letter") << "单选" << 4 << "d"
                                            << "D";
        QTest::newRow("single, beyond the options") << "单选" << 4 << "E"
                                                    << "";
        QTest::newRow("single, two letters") << "单选" << 4 << "AB"
                                             << "";
        QTest::newRow("single, not a letter") << "单选" << 4 << "1"
                                              << "";
        QTest::newRow("single, one option") << "单选" << 1 << "B"
                                            << "";
        QTest::newRow("multiple, two letters") << "多选" << 4 << "AC"
                                               << "AC";
        QTest::newRow("multiple, out of order") << "多选" << 4 << "DBA"
                                                << "ABD";
        QTest::newRow("multiple, one letter") << "多选" << 4 << "A"
                                              << "";
        QTest::newRow("multiple, repeated") << "多选" << 4 << "AA"
                                            << "";
        QTest::newRow("multiple, beyond the options") << "多选" << 4 << "AE"
                                                      << "";
    }

    void answerKeysThatCanNeverBeRightAreRefused() {
        QFETCH(QString, type);
        QFETCH(int, options);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        authoring::ui::EntryWindow entry(*m_module, context(), m_chapter);
        entry.show();
        QCOMPARE(child<QSpinBox>(entry, "SE_Num")->maximum(), 6); // A to F, as the view shows
        auto* box = child<QComboBox>(entry, "ComboBox1");
        box->setCurrentIndex(box->findText(type));
        // Emitted by hand, since setCurrentIndex alone does not emit activated.
        emit box->activated(box->currentIndex());
        QTest::keyClicks(child<authoring::ui::RichTextEdit>(entry, "Re1"), "Which?");
        child<QSpinBox>(entry, "SE_Num")->setValue(options);
        QTest::keyClicks(child<QLineEdit>(entry, "Edit1"), typed);
        click(entry, "SpeedButton4");
        // A refused key gives one message that starts with the type's name. Nothing is saved, and
        // the focus goes back to the answer box.
        if (stored.isEmpty()) {
            QCOMPARE(m_run->messages.size(), 1);
            QVERIFY2(m_run->messages[0].startsWith(type + "题的答案应是"),
                     qPrintable(m_run->messages[0]));
            QCOMPARE(entry.SavedCount(), 0);
            QCOMPARE(entry.focusWidget(), child<QWidget>(entry, "Edit1"));
        } else {
            QVERIFY2(m_run->messages.isEmpty(), qPrintable(m_run->messages.join(',')));
            QCOMPARE(text("select A2 from tab_answ where F1 = 2"), stored);
        }
        // The edit window keeps to the same rule.
        m_run->messages.clear();
        // An existing single-choice question with four options must refuse E in the edit window
        // too and stay unsaved.
        authoring::ui::EditWindow editor(
            *m_module, context(),
            db().scalarText("select A1 from tab_answ where A13 = 61 and A2_1 = 4 limit 1")
                .value_or(""));
        QVERIFY(editor.load());
        auto* answer = child<QLineEdit>(editor, "Edit1");
        answer->clear();
        QTest::keyClicks(answer, "E");
        click(editor, "SpeedButton4");
        QCOMPARE(m_run->messages, QStringList{"单选题的答案应是一个字母（A到D）！"});
        QVERIFY(!editor.saved());
    }

    void unsavedWorkIsAskedAbout_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("letGo");
        // Three ways out (Esc, the 关闭 button, and closing the window) are each tried with the
        // question answered by Cancel to keep and by Ok to let go.
        for (const char* way : {"Esc", "关闭", "close button"}) {
            QTest::newRow(qPrintable(QString(way) + ", keep")) << way << false;
            QTest::newRow(qPrintable(QString(way) + ", let go")) << way << true;
        }
    }

    void unsavedWorkIsAskedAbout() {
        QFETCH(QString, way);
        QFETCH(bool, letGo);
        QStringList asked;
        // Ok lets the unsaved work go and the window closes; Cancel keeps the window open.
        ui::setSystemMessageHook([&](const ui::SystemMessageCall& call) {
            asked << call.text;
            return letGo ? QMessageBox::Ok : QMessageBox::Cancel;
        });
        const auto leave = [&](QDialog& window, const char* button) {
            if (way == "Esc")
                QTest::keyClick(&window, Qt::Key_Escape);
            else if (way == "close button")
                window.close();
            else
                click(window, button);
        };
        const QString question = "试题还没有保存，要放弃所做的修改吗？";
        {
            authoring::ui::EntryWindow entry(*m_module, context(), m_chapter);
            entry.show();
            leave(entry, "SpeedButton7");
            QVERIFY2(asked.isEmpty(), "nothing typed, nothing to ask");
            QVERIFY(!entry.isVisible());
            entry.show();
            QTest::keyClicks(child<authoring::ui::RichTextEdit>(entry, "Re1"), "Half a question");
            leave(entry, "SpeedButton7");
            QCOMPARE(asked, QStringList{question});
            QCOMPARE(entry.isVisible(), !letGo);
        }
        asked.clear();
        authoring::ui::EditWindow editor(
            *m_module, context(),
            db().scalarText("select A1 from tab_answ where A13 = 61 limit 1").value_or(""));
        QVERIFY(editor.load());
        editor.show();
        auto* count = child<QSpinBox>(editor, "SE_Num");
        // Changing the loaded option count by one is enough to make the question unsaved.
        count->setValue(count->value() > 2 ? count->value() - 1 : count->value() + 1);
        leave(editor, "SpeedButton3");
        QCOMPARE(asked, QStringList{question});
        QCOMPARE(editor.isVisible(), !letGo);
    }

    void pickerAddsToAQuestionUpToTenPoints() {
        // A section with at least five points, four of them on the question already.
        const std::string section =
            db().scalarText("select id from tab_rule group by id having count(*) >= 5 limit 1")
                .value_or("");
        QVERIFY(!section.empty());
        authoring::PointList list;
        auto st = db().prepare("select ftid from tab_rule where id = ? order by ftid limit 4");
        st.bind(1, section);
        while (st.step())
            list.append(st.text(0), "line");
        bool picked = false;
        // Finds the section that shows the four listed points already checked, then checks one
        // more, which brings the list to five.
        onNextModal([&](QWidget& picker) {
            auto* entries = child<QComboBox>(picker, "ComboBox1");
            auto* articles = child<QListWidget>(picker, "CheckListBox1");
            for (int i = 0; i < entries->count(); ++i) {
                entries->setCurrentIndex(i);
                int checked = 0;
                for (int row = 0; row < articles->count(); ++row)
                    checked += articles->item(row)->checkState() == Qt::Checked ? 1 : 0;
                if (checked == 4)
                    break;
            }
            for (int row = 0; row < articles->count(); ++row)
                if (articles->item(row)->checkState() != Qt::Checked) {
                    articles->item(row)->setCheckState(Qt::Checked);
                    break;
                }
            click(picker, "epEfButton1");
            picked = true;
        });
        QVERIFY(authoring::ui::AddPoints(nullptr, *m_module, list, authoring::PickerMode::Entry,
                                         authoring::ui::entryLimitMessage()));
        QVERIFY(picked);
        QVERIFY2(m_run->messages.isEmpty(), qPrintable(m_run->messages.join(',')));
        // Five points stay under the limit, so no message appears.
        QCOMPARE(list.size(), std::size_t(5));
    }

    void pickerStandsClearOfTheEntryButtons_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("800") << "800";
        QTest::newRow("1024") << "1024";
    }

    void pickerStandsClearOfTheEntryButtons() {
        QFETCH(QString, mode);
        // The row's mode name sets the context's screen mode before the window is built.
        context().screenMode = testing::screenModeNamed(mode);
        authoring::ui::EntryWindow entry(*m_module, context(), m_chapter);
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        QStringList covered;
        bool seen = false;
        onNextModal([&](QWidget& picker) {
            QCOMPARE(picker.objectName(), QString("TFrmSelectFG"));
            seen = true;
            // The picker's frame must miss all five entry buttons, compared in global coordinates,
            // and must lie wholly inside the screen's available area.
            const QRect over = picker.frameGeometry();
            for (const char* name :
                 {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton7"}) {
                auto* button = child<QWidget>(entry, name);
                const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
                if (over.intersects(at))
                    covered << name;
            }
            QVERIFY(picker.screen()->availableGeometry().contains(over));
            // Framed as the program's other windows.
            const QImage shot = picker.grab().toImage();
            // The middle pixels of the grab's left and top edges must have the frame colour.
            QCOMPARE(shot.pixelColor(0, shot.height() / 2), QColor::fromRgb(ui::kWindowFrameRgb));
            QCOMPARE(shot.pixelColor(shot.width() / 2, 0), QColor::fromRgb(ui::kWindowFrameRgb));
        });
        click(entry, "BtnAddFg");
        QVERIFY(seen);
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(", ")));
    }

    void layouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("entry");
        QTest::addColumn<QSize>("edit");
        QTest::newRow("800") << "800" << QSize(762, 480) << QSize(780, 490);
        QTest::newRow("1024") << "1024" << QSize(931, 611) << QSize(944, 623);
    }

    void layouts() {
        QFETCH(QString, mode);
        QFETCH(QSize, entry);
        QFETCH(QSize, edit);
        context().screenMode = testing::screenModeNamed(mode);
        authoring::ui::EntryWindow entryWindow(*m_module, context(), m_chapter);
        // Entry and edit windows take a fixed size in each screen mode, and in the 1024 mode the
        // question box also has a fixed place.
        QCOMPARE(entryWindow.size(), entry);
        if (mode == "1024")
            QCOMPARE(child<QWidget>(entryWindow, "Re1Box")->geometry(), QRect(59, 80, 566, 225));
        authoring::ui::EditWindow editWindow(
            *m_module, context(),
            db().scalarText("select A1 from tab_answ where A1 like '%-%' limit 1").value_or(""));
        QVERIFY(editWindow.load());
        QCOMPARE(editWindow.size(), edit);
        QCOMPARE(child<QWidget>(editWindow, "SpeedButton4")->y(), mode == "800" ? 428 : 458);
        QVERIFY(child<QWidget>(editWindow, "RxDBRichEdit3")->isVisibleTo(&editWindow));
        for (QWidget* window : std::initializer_list<QWidget*>{&entryWindow, &editWindow})
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                // Every control a user can operate, apart from Qt's own qt_ children, must have an
                // accessible name.
                const bool operated =
                    qobject_cast<QAbstractButton*>(widget) ||
                    qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                    qobject_cast<QComboBox*>(widget) || qobject_cast<QListWidget*>(widget) ||
                    qobject_cast<authoring::ui::RichTextEdit*>(widget);
                if (operated && !widget->objectName().startsWith("qt_"))
                    QVERIFY2(!widget->accessibleName().isEmpty(),
                             qPrintable(widget->objectName() + " of " + window->objectName()));
            }
    }
};

QTEST_MAIN(AuthoringRunTest)
#include "AuthoringRunTest.moc"
