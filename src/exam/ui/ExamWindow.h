#pragma once

#include "exam/ExamSession.h"
#include "question/ui/RunCommandBar.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <memory>
#include <vector>

class QScrollArea;

class QLabel;
class QStackedWidget;
class QTimer;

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

namespace tessaro::exam::ui {

class RunPanel;

/// TFrmExam: a paper answered against the clock (mode "new") and reviewed once marked or when
/// reopened from the records (mode "old"), drawn from an ExamSession. Closing the window while
/// answering hands the paper in, as "关闭" does.
class ExamWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGridColumns = 5;

    ExamWindow(store::DataModule& module, const tessaro::ui::AppContext& context, int paperKind,
               QWidget* parent = nullptr);
    ~ExamWindow() override;

    ExamSession& session() { return m_session; }
    question::ui::QuestionView& view() { return *m_view; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildBoard();
    QWidget* buildGrid();
    void ensureGridButtons(int count);
    void sizeGridButton(tessaro::ui::ShapeButton& button) const;
    QWidget* buildCommands();
    QWidget* buildOverlay();
    void applyLayout();

    void FormShow();
    void refresh();
    void refreshGrid();
    void refreshQuestion();
    void refreshCommands();
    void syncAnswer();
    void selectQuestion(int question);
    /// The next (+1) or previous (-1) question, as "下一题" and "上一题" would go.
    void step(int steps);
    void handleOutcome(PaperOutcome outcome);
    void markWithProgress(int button);
    void finishWindow();
    void showPauseOverlay(bool show);
    void coverQuestion();

    void epEfTrBtn1Click();
    void epEfTrBtn2Click();
    void epEfTrBtn3Click();
    void epEfTrBtn4Click();
    void epEfTrBtn5Click();
    void epEfTrBtn6Click();
    void epEfTrBtn8Click();
    void epEfTrBtn9Click();
    void epEfTrBtn10Click();
    void epEfTrBtn11Click();
    void epEfTrBtn12Click();
    void epEfTrBtn13Click();
    void KZTimeCounter1Tick();
    /// "收藏" (Ctrl+D): marks or unmarks the question on screen.
    void toggleBookmark();

    store::DataModule& m_module; ///< "生成文档" exports through it
    const tessaro::ui::AppContext& m_context;
    const int m_paperKind;
    ExamSession m_session;
    bool m_laidOut = false;
    bool m_finished = false;
    bool m_handingIn = false;
    QPoint m_dragOffset;

    QLabel *m_caption = nullptr, *m_title = nullptr;
    QLabel *m_number = nullptr, *m_typeCaption = nullptr, *m_status = nullptr;
    QLabel* m_questionId = nullptr;
    question::ui::QuestionView* m_view = nullptr;
    std::unique_ptr<question::ui::QuestionZoom> m_zoom;
    QWidget* m_board = nullptr;
    QWidget* m_gridBox = nullptr;
    QStackedWidget* m_timeBook = nullptr;
    QLabel *m_time1 = nullptr, *m_time2 = nullptr, *m_scoreLabel = nullptr;
    QScrollArea* m_gridScroll = nullptr;
    std::vector<tessaro::ui::ShapeButton*> m_grid;
    QLabel* m_passNotice = nullptr;
    tessaro::ui::ShapeButton *m_previous = nullptr, *m_next = nullptr, *m_handIn = nullptr;
    tessaro::ui::ShapeButton *m_explanation = nullptr, *m_note = nullptr, *m_answer = nullptr;
    tessaro::ui::ShapeButton *m_close = nullptr, *m_settings = nullptr, *m_points = nullptr;
    tessaro::ui::ShapeButton *m_document = nullptr, *m_desktop = nullptr, *m_void = nullptr;
    tessaro::ui::ShapeButton* m_pause = nullptr;
    tessaro::ui::ShapeButton* m_mark = nullptr;
    QLabel* m_markLabel = nullptr;
    question::ui::RunCommandBar m_bar;
    QWidget* m_overlay = nullptr;
    RunPanel* m_runPanel = nullptr;
    QTimer* m_tick = nullptr;
    /// Up and down faces by GridFace.
    std::array<QPixmap, 4> m_upFaces, m_downFaces;
    /// "上一题" and "下一题" as they were when the exam was paused.
    bool m_previousBeforePause = false, m_nextBeforePause = false;
};

} // namespace tessaro::exam::ui
