// The question view fed by a source of its own, without any practice code linked.
#include "question/ui/QuestionView.h"

#include "question/QuestionSource.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <QTextEdit>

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

template <typename T = QWidget> T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace

class QuestionViewTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheSourceAndWritesAnswersBack() {
        FakeSource source;
        source.shown = plainContent("Q1", "first question");
        ui::QuestionView view;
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
