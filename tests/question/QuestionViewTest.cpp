// The question view fed by a source of its own, without any practice code linked.
#include "question/ui/QuestionView.h"

#include "RecordingVoice.h"
#include "question/QuestionSource.h"
#include "ui/Animations.h"
#include "ui/MessageDialog.h"
#include "ui/Speech.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace tessaro;
using namespace tessaro::question;

namespace {

/// A source such as an exam session would be: one question and its answer state.
class FakeSource : public QuestionSource {
public:
    QuestionContent shown;
    int shownPage = kMultiple;
    PageState state = RestoreAnswer(kMultiple, 4, "");
    int writes = 0;

    const QuestionContent& content() const override { return shown; }
    int page() const override { return shownPage; }
    const PageState& pageState() const override { return state; }
    void setPageState(const PageState& newState) override {
        state = newState;
        ++writes;
    }
};

QuestionContent plainContent(const std::string& id, const std::string& words) {
    QuestionContent content;
    content.id = id;
    content.text.assign(words.begin(), words.end());
    return content;
}

class NoVoice : public tessaro::ui::SpeechEngine {
public:
    QString missing() const override { return tessaro::ui::speechMissingText(); }
    void say(const QString&, std::function<void()>) override { QFAIL("a missing voice spoke"); }
    void stop() override {}
    void setRate(double) override {}
};

template <typename T = QWidget> T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace

class QuestionViewTest : public QObject {
    Q_OBJECT
    QList<int>* m_widths = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_widths && event->type() == QEvent::Resize)
            m_widths->append(static_cast<QWidget*>(watched)->width());
        return QObject::eventFilter(watched, event);
    }

private slots:
    void init() { tessaro::ui::setAnimationsEnabled(false); }

    void accessibilityToggleRecordsTheAnswer_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::newRow("single") << int(kSingle) << "fcBG_one2"
                                << "B";
        QTest::newRow("multiple") << int(kMultiple) << "fcBG_many4"
                                  << "D";
        QTest::newRow("true/false") << int(kTrueFalse) << "fcBG_yn2"
                                    << "B";
    }
    void accessibilityToggleRecordsTheAnswer() {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, answer);
        FakeSource source;
        source.shown = plainContent("Q1", "question");
        source.shownPage = page;
        source.state = RestoreAnswer(page, 4, "");
        question::ui::QuestionView view;
        view.setSource(&source);
        view.show();
        view.refresh();
        auto* option = child<QAbstractButton>(view, button.toLatin1().constData());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(option);
        QVERIFY(face && face->actionInterface());
        QVERIFY(face->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(option->isChecked());
        QCOMPARE(CaptureAnswer(page, source.state), answer.toStdString());
        QCOMPARE(CaptureAnswer(page, view.pageState()), answer.toStdString());
    }

    void readsTheQuestionThenTheVerdictAndExplanation() {
        testing::Heard heard;
        testing::VoiceScope voice(heard);
        FakeSource source;
        source.shownPage = kSingle;
        source.state = RestoreAnswer(kSingle, 3, "");
        source.shown = plainContent("Q1", "Which one?\nA. first\nB. second\nC. third");
        const std::string why = "Rule 7 says so.";
        source.shown.jx = std::vector<std::uint8_t>(why.begin(), why.end());
        question::ui::QuestionView view;
        view.setSource(&source);
        view.setReadingRate([] { return 0.4; });
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.refresh();
        auto* button = child<QToolButton>(view, "ReadAloudButton");
        QVERIFY(button->isVisible());
        QCOMPARE(button->accessibleName(), QString("朗读"));

        // F8 starts: the question and each option, one after the other.
        QTest::keyClick(&view, Qt::Key_F8);
        QVERIFY(view.reading());
        QVERIFY(button->isChecked());
        QCOMPARE(button->accessibleName(), QString("停止朗读"));
        QCOMPARE(heard.rate, 0.4);
        heard.finishAll();
        QCOMPARE(heard.texts, QStringList({"Which one?", "A. first", "B. second", "C. third"}));
        QVERIFY(!view.reading());
        QVERIFY(!button->isChecked());

        // Answered: the verdict, both answers, then the explanation.
        QTest::mouseClick(child<QAbstractButton>(view, "fcBG_one1"), Qt::LeftButton);
        view.showComparison(compareAnswer(kSingle, view.pageState(), "B"));
        view.SlideAnswerPanel();
        heard.texts.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        heard.finishAll();
        QCOMPARE(heard.texts, QStringList({"Which one?", "A. first", "B. second", "C. third",
                                           "很遗憾，做错了，请继续努力！", "你的答案：A",
                                           "正确答案：B", "解析：", "Rule 7 says so."}));

        // The button, or F8, stops in the middle; nothing more is said.
        heard.texts.clear();
        QTest::keyClick(&view, Qt::Key_F8);
        QCOMPARE(heard.texts.size(), 1);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!view.reading());
        QVERIFY(!heard.finish());
        QCOMPARE(heard.texts.size(), 1);

        // Another question stops the reading of the last one.
        QTest::keyClick(&view, Qt::Key_F8);
        QVERIFY(view.reading());
        source.shown = plainContent("Q2", "Next?");
        view.refresh();
        QVERIFY(!view.reading());
    }

    void withoutAVoiceTheButtonSaysWhatToInstall() {
        tessaro::ui::setSpeechEngineFactory([] { return std::make_unique<NoVoice>(); });
        QStringList told;
        tessaro::ui::setMsgDlgHook([&told](tessaro::ui::MessageDialog& dialog) {
            for (QLabel* label : dialog.findChildren<QLabel*>())
                told << label->text();
            return 1;
        });
        FakeSource source;
        source.shown = plainContent("Q1", "Which one?");
        question::ui::QuestionView view;
        view.setSource(&source);
        view.show();
        view.refresh();
        QTest::mouseClick(child<QToolButton>(view, "ReadAloudButton"), Qt::LeftButton);
        QVERIFY(!view.reading());
        QVERIFY(!child<QToolButton>(view, "ReadAloudButton")->isChecked());
        QVERIFY2(told.join("|").contains("speech-dispatcher-espeak-ng"),
                 qPrintable(told.join("|")));
        QVERIFY(told.join("|").contains("朗读引擎"));
        tessaro::ui::setMsgDlgHook({});
        tessaro::ui::setSpeechEngineFactory({});
    }

    void answerPanelSlidesStepByStepToItsEnd() {
        tessaro::ui::setAnimationsEnabled(true);
        question::ui::QuestionView view;
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int full = child<QWidget>(view, "Panel1")->width();
        const std::vector<int> steps = panelSteps(0, full, true);
        QList<int> seen;
        auto* panel = child<QWidget>(view, "Panel2");
        panel->installEventFilter(this);
        m_widths = &seen;
        view.SlideAnswerPanel();
        QVERIFY(view.sliding());
        QVERIFY(view.answerPanelWidth() < full);
        QTRY_VERIFY(!view.sliding());
        QCOMPARE(view.answerPanelWidth(), full);
        QVERIFY(view.answerPanelOpen());
        // Every width the panel took is one of the steps, ending with the full width.
        for (int width : seen)
            QVERIFY2(std::find(steps.begin(), steps.end(), width) != steps.end(),
                     qPrintable(QString::number(width)));
        QCOMPARE(seen.last(), full);
        view.SlideAnswerPanel();
        QTRY_COMPARE(view.answerPanelWidth(), 0);
        QVERIFY(!view.answerPanelOpen());
        m_widths = nullptr;
    }

    void showsTheSourceAndWritesAnswersBack() {
        FakeSource source;
        source.shown = plainContent("Q1", "first question");
        question::ui::QuestionView view;
        view.setSource(&source);
        view.resize(600, 400);
        view.show();
        view.refresh();
        QCOMPARE(view.page(), int(kMultiple));
        QCOMPARE(child<QTextEdit>(view, "Re1")->toPlainText(), QString("first question"));
        QVERIFY(child<QAbstractButton>(view, "fcBG_many4")->isVisibleTo(&view));
        QVERIFY(!child<QAbstractButton>(view, "fcBG_many5")->isVisibleTo(&view));

        child<QAbstractButton>(view, "fcBG_many3")->click();
        child<QAbstractButton>(view, "fcBG_many1")->click();
        QCOMPARE(source.writes, 2);
        QCOMPARE(CaptureAnswer(kMultiple, source.state), std::string("AC"));

        source.shown = plainContent("Q2", "second question");
        source.shownPage = kSelfAssessed;
        source.state = RestoreAnswer(kSelfAssessed, 1, "1");
        view.refresh();
        QCOMPARE(view.page(), int(kSelfAssessed));
        QCOMPARE(child<QComboBox>(view, "FlatComboBox1")->currentIndex(), 1);
        QCOMPARE(child<QTextEdit>(view, "Re1")->toPlainText(), QString("second question"));
    }
};

QTEST_MAIN(QuestionViewTest)
#include "QuestionViewTest.moc"
