#pragma once

#include "question/AnswerCodec.h"
#include "question/QuestionContent.h"
#include "question/QuestionSource.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTextBrowser;
class QVariantAnimation;
class QToolButton;

namespace tessaro::ui {
class Reader;
}

namespace tessaro::question::ui {

/// The question view every practice and exam window shows a question through: the question
/// area Panel1 (panes Re1 and Re2 with the splitter FlatSplitter1 between them), the sliding
/// answer-comparison panel Panel2 over it, and the answer area Notebook1 with its six pages.
/// It holds the state of the answer page and applies the option rules to it; the window reads
/// that state when the learner leaves or checks the question.
class QuestionView : public QWidget {
    Q_OBJECT
public:
    explicit QuestionView(QWidget* parent = nullptr);

    /// The question to show and where the answers entered go; the view does not own it.
    void setSource(QuestionSource* source) { m_source = source; }
    /// Shows the source's page, answer and, when it changed, its question.
    void refresh();

    /// Shows a question's rich text; a grouped question shows its stem above its own text.
    void showContent(const QuestionContent& content);

    void setPage(int page);
    int page() const { return m_page; }
    void setPageState(const PageState& state);
    const PageState& pageState() const { return m_state; }
    /// The vertical caption at the left of a page (the practice window shows the type there).
    void setSideLabel(int page, const QString& text);

    /// Fills the panel with a comparison, then slides it open or shut.
    void showComparison(const Comparison& comparison);
    void SlideAnswerPanel();
    void closeAnswerPanel();
    bool answerPanelOpen() const;
    /// Whether the panel is still on its way (only while animations are on).
    bool sliding() const;
    int answerPanelWidth() const;

    /// Small fonts and sizes for the 800 layout.
    void setCompact(bool compact);
    /// The question text at percent of its layout's size (100 = design size).
    void setTextZoom(int percent);
    int textZoom() const { return m_zoom; }

    /// Reads the question aloud, and once answered (the answer panel open) the verdict and the
    /// explanation; a second press stops. The "朗读" button and F8 press it. Without a voice
    /// the learner is told what to install.
    void toggleReading();
    bool reading() const;
    /// Where the verdict to read comes from once the window has marked the question (nothing
    /// while it has not); without it the verdict is read while the answer panel is open.
    void setReadingVerdict(std::function<std::optional<Comparison>()> verdict) {
        m_readingVerdict = std::move(verdict);
    }
    /// Where the reading speed comes from (-1.0 to 1.0), asked each time reading starts.
    void setReadingRate(std::function<double()> rate) { m_readingRate = std::move(rate); }

signals:
    /// The learner changed the answer on the page.
    void answerEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildChoicePage(int page, const QString& group, const QString& prefix, int count);
    QWidget* buildFillInPage();
    QWidget* buildSelfPage();
    QWidget* wrapPage(int page, QWidget* controls);
    void optionPressed(int page, int index);
    void answerChanged();
    void render();
    void placePanel(int width);
    void slideTo(int step);
    void placeReadButton();

    static constexpr int kSlideStepMs = 12;
    QFrame* m_panel1 = nullptr;
    QSplitter* m_splitter = nullptr;
    QTextBrowser* m_re1 = nullptr;
    QTextBrowser* m_re2 = nullptr;
    QFrame* m_panel2 = nullptr;
    QLabel* m_verdict = nullptr;
    QPlainTextEdit* m_memo1 = nullptr;
    QPlainTextEdit* m_memo2 = nullptr;
    QStackedWidget* m_notebook = nullptr;
    std::array<QLabel*, kPageCount> m_sideLabels{};
    std::array<std::array<QToolButton*, kMaxOptions>, kPageCount> m_options{};
    QLineEdit* m_edit = nullptr;
    QComboBox* m_combo = nullptr;
    int m_page = kSelfAssessed;
    PageState m_state;
    bool m_panelOpen = false;
    QuestionSource* m_source = nullptr;
    QVariantAnimation* m_slide = nullptr;
    std::vector<int> m_slideSteps;
    std::string m_shownContent;
    bool m_compact = false;
    int m_zoom = 100;
    QToolButton* m_readButton = nullptr;
    tessaro::ui::Reader* m_reader = nullptr;
    std::optional<QuestionContent> m_content;
    std::optional<Comparison> m_comparison;
    std::function<double()> m_readingRate;
    std::function<std::optional<Comparison>()> m_readingVerdict;
};

} // namespace tessaro::question::ui
