#pragma once

#include "practice/PracticeSession.h"
#include "question/ui/RunCommandBar.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <memory>
#include <vector>

class QLabel;
class QTextBrowser;
class QTimer;
class QGridLayout;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::ui {
class ShapeButton;
} // namespace tessaro::ui

namespace tessaro::question::ui {
class QuestionView;
class QuestionZoom;
} // namespace tessaro::question::ui
namespace tessaro::authoring::ui {
class EditWindow;
}

namespace tessaro::practice::ui {

class TimeGauge;

/// TFrmLxxt: one practice run over the question list the navigator chose, drawn from a
/// PracticeSession; as TFrmRuleLxxt, the run over one knowledge point's questions. Every way of
/// closing the window records the question on screen and adds the run's time to the study log.
class PracticeWindow : public QDialog {
    Q_OBJECT
public:
    /// Review: a chapter-style run over the questions due for review, with its own hint.
    enum class Kind { Chapter, Point, Review };

    PracticeWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                   QWidget* parent = nullptr);
    PracticeWindow(store::DataModule& module, const tessaro::ui::AppContext& context, Kind kind,
                   QWidget* parent = nullptr);
    ~PracticeWindow() override;

    /// Loads the run's question list; false when it is empty.
    bool LoadQuestionList(const store::QuestionListQuery& list);
    /// Starts the run in recite mode (before it is shown) or leaves it.
    void setRecite(bool on);
    PracticeSession& session() { return m_session; }
    /// Tests see each question-edit window after it was loaded, before it is shown.
    static void setEditHook(std::function<void(authoring::ui::EditWindow&)> hook);
    question::ui::QuestionView& view() { return *m_view; }
    /// The hint board; a chapter run shows the chapter chosen in the navigator instead.
    void setHint(const QString& text);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void applyLayout();
    void buildTypeButtons();
    void chainTabs();
    void run(void (PracticeSession::*step)());
    void refresh(bool page);
    void syncAnswer();
    void finish();
    void describeNumbers();
    void step(bool forward);

    void epEfTrBtn1Click();
    void epEfTrBtn2Click();
    void epEfTrBtn3Click();
    void epEfTrBtn4Click();
    void epEfTrBtn5Click();
    void epEfTrBtn6Click();
    void epEfTrBtn7Click();
    void epEfTrBtn8Click();
    void epEfTrBtn9Click();
    void epEfTrBtn10Click();
    void epEfTrBtn11Click();
    void epEfTrBtn99Click();
    /// "收藏" (Ctrl+D): marks or unmarks the question on screen.
    void toggleBookmark();
    /// "背题模式" (Ctrl+B): shows the answers and explanations, recording nothing, or returns
    /// to practice.
    void toggleRecite();
    void showRecite();
    void FlatSpeedButton1Click();
    void FlatSpeedButton2Click();
    void Timer1Timer();
    void KZTimeCounter1Tick();

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    Kind m_kind;
    PracticeSession m_session;
    std::unique_ptr<question::ui::QuestionZoom> m_zoom;
    QLabel* m_verdictText = nullptr;
    bool m_started = false;
    bool m_finished = false;

    question::ui::QuestionView* m_view = nullptr;
    TimeGauge* m_gauge = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_stopwatch = nullptr;
    QLabel *m_groupsLabel = nullptr, *m_totalLabel = nullptr, *m_groupLabel = nullptr;
    QLabel *m_position = nullptr, *m_occurrence = nullptr;
    QLabel *m_status = nullptr, *m_edited = nullptr;
    QLabel* m_markLabel = nullptr;
    question::ui::RunCommandBar m_bar;
    QLabel* m_reciteBanner = nullptr;
    QTextBrowser* m_reciteExplanation = nullptr;
    tessaro::ui::ShapeButton *m_mark = nullptr, *m_recite = nullptr;
    QWidget* m_typeBoard = nullptr;
    QGridLayout* m_typeGrid = nullptr;
    std::vector<tessaro::ui::ShapeButton*> m_typeButtons;
    std::array<tessaro::ui::ShapeButton*, PracticeSession::kGroupSize> m_numbers{};
    tessaro::ui::ShapeButton *m_previousGroup = nullptr, *m_nextGroup = nullptr;
    tessaro::ui::ShapeButton *m_previous = nullptr, *m_next = nullptr, *m_check = nullptr;
    tessaro::ui::ShapeButton *m_answer = nullptr, *m_explanation = nullptr, *m_note = nullptr;
    tessaro::ui::ShapeButton *m_points = nullptr, *m_edit = nullptr, *m_void = nullptr;
    std::vector<tessaro::ui::ShapeButton*> m_commands;
    QTimer* m_gaugeTimer = nullptr;
    QTimer* m_stopwatchTimer = nullptr;
    /// Number faces by verdict (up, down) and the type faces.
    std::array<QPixmap, 3> m_upFaces, m_downFaces;
    QPixmap m_typeUp, m_typeDown;
};

} // namespace tessaro::practice::ui
