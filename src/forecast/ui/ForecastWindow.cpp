#include "ForecastWindow.h"

#include "ForecastPage.h"
#include "forecast/ChapterPractice.h"
#include "forecast/ExamForecast.h"
#include "practice/ui/PracticeWindow.h"
#include "question/ui/WindowCommands.h"
#include "ui/ClickGuard.h"
#include "ui/CursorScope.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/WindowPlacement.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace tessaro::forecast::ui {

namespace {

using question::ui::guarded;

std::function<void(practice::ui::PracticeWindow&)>& practiceHook() {
    static std::function<void(practice::ui::PracticeWindow&)> hook;
    return hook;
}

} // namespace

ForecastWindow::ForecastWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                               QWidget* parent)
    : QDialog(parent), m_module(module), m_context(context) {
    setObjectName("TFrmForecast");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("考试预测");
    build();
}

void ForecastWindow::setPracticeHook(std::function<void(practice::ui::PracticeWindow&)> hook) {
    practiceHook() = std::move(hook);
}

void ForecastWindow::build() {
    setStyleSheet("#TFrmForecast { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                  "stop:0 #f4e6dc, stop:0.6 #e9cdb9, stop:1 #d9ad92); }");
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 10, 16, 12);
    root->setSpacing(8);
    auto* title = new QLabel("考 试 预 测", this);
    title->setObjectName("Image1");
    title->setAccessibleName("考试预测");
    title->setFont(tessaro::ui::look::sans(26, true));
    title->setStyleSheet("color: #8c3210;");
    root->addWidget(title);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl1");
    m_pages->setAccessibleName("试卷种类");
    m_pages->setFont(tessaro::ui::look::songti(14, true));
    // All five kinds in view at once; a long title gives way (its full text is the tool tip).
    m_pages->tabBar()->setElideMode(Qt::ElideRight);
    m_pages->tabBar()->setUsesScrollButtons(false);
    m_pages->tabBar()->setExpanding(true);
    for (int kind = 1; kind <= 5; ++kind) {
        auto* page = new ForecastPage(kind, m_pages);
        page->openChapter = [this](const WeakChapter& chapter) {
            guarded([&] { openChapter(chapter); });
        };
        m_kindPages[kind - 1] = page;
        m_pages->addTab(page, QString::number(kind));
    }
    root->addWidget(m_pages, 1);

    auto* close = new QPushButton("关闭", this);
    close->setObjectName("CloseButton");
    close->setAccessibleName("关闭");
    close->setAutoDefault(false);
    close->setFont(tessaro::ui::look::songti(15, true));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    root->addWidget(close, 0, Qt::AlignRight);
}

void ForecastWindow::applyLayout() {
    setFixedSize(m_context.compact() ? QSize(760, 479) : QSize(860, 600));
    tessaro::ui::centreOnScreen(*this);
}

void ForecastWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_laidOut)
        return;
    m_laidOut = true;
    applyLayout();
    guarded([&] {
        // Open on the kind the home menu shows.
        if (const auto kind = refresh())
            m_pages->setCurrentIndex(*kind - 1);
    });
    m_pages->tabBar()->setFocus();
}

std::optional<int> ForecastWindow::refresh() {
    const tessaro::ui::CursorScope busy;
    ExamForecast forecasts(m_module);
    for (int kind = 1; kind <= 5; ++kind) {
        KindForecast forecast = forecasts.forecast(kind);
        forecasts.nameChapters(forecast);
        const QString title = QString::fromStdString(forecasts.kindTitle(kind));
        m_pages->setTabText(kind - 1, QString("&%1 %2").arg(kind).arg(title));
        m_pages->setTabToolTip(kind - 1, title);
        m_kindPages[kind - 1]->setAccessibleName(title);
        m_kindPages[kind - 1]->display(forecast);
    }
    return forecasts.homeKind();
}

void ForecastWindow::openChapter(const WeakChapter& chapter) {
    const ChapterPractice practice = practiceFor(chapter);
    const ChapterRun run = prepareChapterPractice(m_module, chapter.code, practice.mode);
    std::unique_ptr<practice::ui::PracticeWindow> window;
    {
        const tessaro::ui::CursorScope busy;
        window = std::make_unique<practice::ui::PracticeWindow>(m_module, m_context, this);
        window->setWindowTitle(QString::fromStdString(practice.caption));
        if (!window->LoadQuestionList(run.list))
            window.reset();
        else
            window->setHint(QString::fromStdString(run.heading));
    }
    if (!window) {
        const practice::EmptyListNotice notice = practice::emptyListNotice(practice.mode);
        tessaro::ui::ShowMsgDlg("提示", QString::fromStdString(notice.text),
                                tessaro::ui::MsgButtons::Ok, notice.page);
        return;
    }
    if (practiceHook())
        practiceHook()(*window);
    window->exec();
    window.reset();
    // The answers just given move the forecasts.
    const int current = m_pages->currentIndex();
    refresh();
    m_pages->setCurrentIndex(current);
}

} // namespace tessaro::forecast::ui
