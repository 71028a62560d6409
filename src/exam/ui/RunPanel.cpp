/*
 * Draws text lines that creep up a dark gradient panel. A timer moves the offset one pixel per
 * step and repaints. paintEvent places the first line at the bottom edge less the offset, and step
 * returns the offset to 0 once the last line has left the top. start restarts from the bottom,
 * stop freezes the current position, and setLines resets the offset without starting the timer.
 */
#include "RunPanel.h"

#include "ui/Look.h"

#include <QPainter>
#include <QTimer>

namespace tessaro::exam::ui {

namespace {
// One pixel per 40 ms step, so 25 pixels a second.
constexpr int kStepMs = 40;
} // namespace

RunPanel::RunPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(tessaro::ui::look::songti(18, true));
    m_timer = new QTimer(this);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, [this] { step(); });
}

void RunPanel::setLines(const QStringList& lines) {
    m_lines = lines;
    m_offset = 0;
    update();
}

void RunPanel::start() {
    m_offset = 0;
    m_timer->start();
    update();
}

void RunPanel::stop() {
    m_timer->stop();
}

bool RunPanel::running() const {
    return m_timer->isActive();
}

int RunPanel::lineHeight() const {
    return fontMetrics().height() * 2;
}

int RunPanel::textHeight() const {
    return static_cast<int>(m_lines.size()) * lineHeight();
}

void RunPanel::step() {
    // The lines enter at the bottom edge and leave at the top; then they come round again.
    ++m_offset;
    // Wraps when the last line's bottom, at height - offset + textHeight, reaches 0. For example,
    // a 200-pixel panel with three 40-pixel lines restarts after 320 steps, about 12.8 seconds.
    if (m_offset > height() + textHeight())
        m_offset = 0;
    update();
}

void RunPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(24, 48, 86));
    back.setColorAt(1, QColor(12, 26, 50));
    p.fillRect(rect(), back);
    p.setFont(font());
    const int top = height() - m_offset;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QRect line(16, top + i * lineHeight(), width() - 32, lineHeight());
        if (line.bottom() < 0 || line.top() > height())
            continue;
        // The first line is drawn in gold as the heading.
        p.setPen(i == 0 ? QColor(255, 214, 102) : QColor(226, 236, 250));
        p.drawText(line, Qt::AlignCenter | Qt::TextWordWrap, m_lines[i]);
    }
}

} // namespace tessaro::exam::ui
