#include "ProgressWindow.h"

#include "Look.h"
#include "MessageDialog.h"
#include "ShapeButton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <utility>

namespace tessaro::ui {

namespace {

constexpr int kWidth = 358;
constexpr int kHeight = 63;
constexpr int kHeightWithCancel = 98;

} // namespace

ProgressWindow& ProgressWindow::instance() {
    static ProgressWindow* window = new ProgressWindow;
    return *window;
}

ProgressWindow::ProgressWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TFrmProgress");
    setWindowTitle("进度条");
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, look::panelBackground());
    setPalette(pal);

    auto* bevel = new QFrame(this);
    bevel->setObjectName("epBevel1");
    bevel->setGeometry(0, 0, kWidth, kHeightWithCancel);
    bevel->setStyleSheet("QFrame#epBevel1 { border: 1px solid #6d8db5; border-radius: 3px;"
                         " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                         " stop:0 #dbe6f2, stop:1 #c1d1e3); }");
    m_label = new QLabel("请等待...", this);
    m_label->setObjectName("Label1");
    m_label->setFont(look::songti(16, true));
    m_label->setStyleSheet("color: #800000; background: transparent;");
    m_label->move(16, 24);
    m_label->resize(width() - 32, 22);
    m_cancel = new ShapeButton("取消", this);
    m_cancel->setObjectName("CancelButton");
    m_cancel->setAccessibleName("取消");
    m_cancel->setCursor(Qt::ArrowCursor);
    m_cancel->setGeometry(kWidth - 16 - 88, 58, 88, 28);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::cancel);
}

void ProgressWindow::offerCancel(std::function<void()> action) {
    m_onCancel = std::move(action);
    setFixedSize(kWidth, kHeightWithCancel);
    m_cancel->setEnabled(true);
    m_cancel->show();
    m_cancel->setFocus();
}

void ProgressWindow::cancel() {
    if (!m_onCancel)
        return;
    const auto action = std::exchange(m_onCancel, nullptr);
    m_cancel->setEnabled(false);
    m_label->setText("正在取消，请稍候……");
    action();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_onCancel) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::paintNow() {
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::showPhase(const QString& text) {
    m_label->setText(text);
    if (!isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
        keepAbove(*this);
        show();
        raise();
    }
    paintNow();
}

void ProgressWindow::finish() {
    hide();
    m_onCancel = nullptr;
    m_cancel->hide();
    setFixedSize(kWidth, kHeight);
}

QString ProgressWindow::phaseText() const {
    return m_label->text();
}

ProgressScope::ProgressScope(const QString& firstPhase, std::function<void()> onCancel) {
    if (onCancel)
        ProgressWindow::instance().offerCancel(std::move(onCancel));
    ProgressWindow::instance().showPhase(firstPhase);
}

ProgressScope::~ProgressScope() {
    ProgressWindow::instance().finish();
}

void ProgressScope::phase(const QString& text) {
    ProgressWindow::instance().showPhase(text);
}

} // namespace tessaro::ui
