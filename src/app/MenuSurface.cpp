#include "MenuSurface.h"

#include "MenuTile.h"
#include "planning/Countdown.h"
#include "ui/Look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTimer>
#include <cmath>
#include <utility>

namespace tessaro::app {

namespace {
constexpr int kMargin = 28;
constexpr int kGap = 18;
constexpr int kSectionHead = 34;
constexpr int kLowSectionHead = 28;
constexpr int kLowScreen = 700;
constexpr int kForecastCardWidth = 300; // room for "考试预测 · " and a paper title
} // namespace

MenuSurface::MenuSurface(QWidget* parent) : QWidget(parent) {
    setObjectName("ShockwaveFlash1");
    setFocusPolicy(Qt::StrongFocus);
    m_wave = new QTimer(this);
    m_wave->setInterval(60);
    connect(m_wave, &QTimer::timeout, this, [this] {
        m_phase += 0.045;
        update(0, 0, width(), headerHeight());
    });
}

void MenuSurface::setMovie(const MenuLayout& layout, const QMap<int, QString>& subjectNames) {
    qDeleteAll(m_allTiles);
    m_allTiles.clear();
    m_columns.clear();
    m_footer.clear();
    m_layout = layout;
    describe();
    for (const MenuSection& section : layout.sections) {
        QVector<MenuTile*> column;
        for (const MenuItem& item : section.items) {
            QString caption = item.caption;
            bool available = true;
            if (item.subject > 0) {
                available = subjectNames.contains(item.subject);
                caption = available ? subjectNames.value(item.subject) : item.caption;
            } else if (item.paperKind > 0 && item.paperKind <= layout.paperTitles.size() &&
                       !layout.paperTitles.at(item.paperKind - 1).isEmpty()) {
                caption = layout.paperTitles.at(item.paperKind - 1);
            }
            MenuTile* tile = addTile(item, caption, section.colour);
            tile->setEnabled(available);
            // The painted section heading goes with each of its tiles.
            tile->setAccessibleDescription(
                QStringList{section.caption, tile->accessibleDescription()}.join("："));
            column.push_back(tile);
        }
        m_columns.push_back(column);
    }
    for (const MenuItem& item : layout.footer) {
        MenuTile* tile = addTile(item, item.caption, QColor(70, 96, 130));
        tile->setCompact(true);
        m_footer.push_back(tile);
    }
    layoutTiles();
    for (MenuTile* tile : m_allTiles) {
        if (tile->isEnabled()) {
            tile->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    update();
}

MenuTile* MenuSurface::addTile(const MenuItem& item, const QString& caption, const QColor& colour) {
    const QString badge = item.badge.isEmpty() ? caption.left(1) : item.badge;
    auto* tile = new MenuTile(caption, item.detail, badge, colour, this);
    tile->setObjectName("menu_" + item.command);
    tile->setCommand(item.command);
    // The tooltip names the shortcut and carries the detail line, which a low tile leaves out.
    const QString named = item.key.isEmpty() ? caption : QString("%1（%2）").arg(caption, item.key);
    tile->setToolTip(item.detail.isEmpty() ? named : named + "\n" + item.detail);
    if (!item.key.isEmpty()) {
        auto* shortcut = new QShortcut(QKeySequence(item.key), tile);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, tile, [tile] {
            if (tile->isEnabled())
                tile->animateClick();
        });
    }
    connect(tile, &QAbstractButton::clicked, this,
            [this, command = item.command] { emit FSCommand(command, QString()); });
    tile->installEventFilter(this);
    tile->show();
    m_allTiles.push_back(tile);
    return tile;
}

void MenuSurface::setCountdown(std::optional<int> daysLeft) {
    m_daysLeft = daysLeft;
    describe();
    update(0, 0, width(), headerHeight());
}

void MenuSurface::setForecast(const ForecastCard& card) {
    m_forecast = card;
    describe();
    update(0, 0, width(), headerHeight());
}

void MenuSurface::describe() {
    // The painted title, subtitle, countdown and forecast, read out as the surface's name and
    // description.
    setAccessibleName(m_layout.title);
    QStringList facts{m_layout.subtitle, "考试倒计时：" + countdownText()};
    if (!m_forecast.heading.isEmpty())
        facts << m_forecast.heading + "：" + m_forecast.figure + " 分，" + m_forecast.line;
    setAccessibleDescription(facts.join("。"));
}

QString MenuSurface::countdownText() const {
    const planning::CountdownDisplay display = planning::countdownFor(m_daysLeft);
    const QString heading = QString::fromStdString(display.heading);
    if (!display.numberShown)
        return heading;
    return QString("%1 %2 天").arg(heading, QString::fromStdString(display.number));
}

MenuTile* MenuSurface::tileFor(const QString& command) const {
    for (MenuTile* tile : m_allTiles) {
        if (tile->command() == command)
            return tile;
    }
    return nullptr;
}

bool MenuSurface::lowScreen() const {
    return height() < kLowScreen;
}

int MenuSurface::headerHeight() const {
    return lowScreen() ? 84 : std::max(112, height() / 5);
}
int MenuSurface::footerHeight() const {
    return lowScreen() ? 50 : 68;
}

void MenuSurface::layoutTiles() {
    m_sectionHeads.clear();
    const int columns = std::max<int>(1, m_columns.size());
    // On a low screen every column takes the same width: each then has room for its details.
    const bool low = lowScreen();
    const auto weightOf = [&](int c) { return low ? 1.0 : m_layout.sections[c].weight; };
    double weights = 0;
    for (int c = 0; c < m_columns.size(); ++c)
        weights += weightOf(c);
    const double unit = (width() - 2 * kMargin - (columns - 1) * kGap) / std::max(weights, 0.2);
    const int sectionHead = low ? kLowSectionHead : kSectionHead;
    const int top = headerHeight() + (low ? 8 : 18);
    const int bottom = height() - footerHeight() - 8;
    int most = 1;
    for (const auto& column : m_columns)
        most = std::max<int>(most, column.size());
    const int step = std::max(40, (bottom - top - sectionHead) / most);
    // The cards stand inset in their tiles, which leaves the gap between them.
    const int tileHeight = std::min(step - 2, 70);
    double left = kMargin;
    for (int c = 0; c < m_columns.size(); ++c) {
        const int columnWidth = int(unit * weightOf(c));
        m_sectionHeads.push_back(QRect(int(left), top, columnWidth, sectionHead - 6));
        for (int r = 0; r < m_columns[c].size(); ++r)
            m_columns[c][r]->setGeometry(int(left), top + sectionHead + r * step, columnWidth,
                                         tileHeight);
        left += columnWidth + kGap;
    }
    const int footerTop = height() - footerHeight() + 8;
    const int footerWidth = 150;
    int x = width() - kMargin - m_footer.size() * (footerWidth + 10) + 10;
    for (MenuTile* tile : m_footer) {
        tile->setGeometry(x, footerTop, footerWidth, footerHeight() - 18);
        x += footerWidth + 10;
    }
}

void MenuSurface::resizeEvent(QResizeEvent* event) {
    layoutTiles();
    QWidget::resizeEvent(event);
}

void MenuSurface::showEvent(QShowEvent* event) {
    m_wave->start();
    if (!m_allTiles.isEmpty() && !focusWidget())
        m_allTiles.front()->setFocus();
    QWidget::showEvent(event);
}

void MenuSurface::hideEvent(QHideEvent* event) {
    m_wave->stop();
    QWidget::hideEvent(event);
}

void MenuSurface::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit FSCommand("quit", QString());
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MenuSurface::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
            key == Qt::Key_Right) {
            moveFocus(static_cast<MenuTile*>(watched), key);
            return true;
        }
        if (key == Qt::Key_Escape) {
            emit FSCommand("quit", QString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MenuSurface::moveFocus(MenuTile* from, int key) {
    // The footer acts as one more row below the columns.
    QVector<QVector<MenuTile*>> rows = m_columns;
    int column = -1, row = -1;
    for (int c = 0; c < rows.size(); ++c) {
        if (int r = rows[c].indexOf(from); r >= 0) {
            column = c;
            row = r;
        }
    }
    auto focusIfEnabled = [](MenuTile* tile) {
        if (tile && tile->isEnabled())
            tile->setFocus(Qt::TabFocusReason);
        return tile && tile->isEnabled();
    };
    if (column < 0) { // in the footer
        const int at = m_footer.indexOf(from);
        if (key == Qt::Key_Left && at > 0)
            focusIfEnabled(m_footer[at - 1]);
        else if (key == Qt::Key_Right && at + 1 < m_footer.size())
            focusIfEnabled(m_footer[at + 1]);
        else if (key == Qt::Key_Up && !rows.isEmpty() && !rows.last().isEmpty())
            focusIfEnabled(rows.last().last());
        return;
    }
    if (key == Qt::Key_Down) {
        for (int r = row + 1; r < rows[column].size(); ++r) {
            if (focusIfEnabled(rows[column][r]))
                return;
        }
        if (!m_footer.isEmpty())
            focusIfEnabled(m_footer.front());
    } else if (key == Qt::Key_Up) {
        for (int r = row - 1; r >= 0; --r) {
            if (focusIfEnabled(rows[column][r]))
                return;
        }
    } else {
        const int step = key == Qt::Key_Left ? -1 : 1;
        for (int c = column + step; c >= 0 && c < rows.size(); c += step) {
            if (rows[c].isEmpty())
                continue;
            if (focusIfEnabled(rows[c][std::min<int>(row, rows[c].size() - 1)]))
                return;
        }
    }
}

void MenuSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, height());
    body.setColorAt(0, ui::look::fill(m_layout.backgroundBottom.lighter(103)));
    body.setColorAt(1, ui::look::fill(m_layout.backgroundBottom.darker(104)));
    p.fillRect(rect(), body);
    paintHeader(p);
    paintSections(p);

    // Footer rule and motto.
    const int footerTop = height() - footerHeight();
    p.setPen(ui::look::fill(QColor(180, 194, 212)));
    p.drawLine(kMargin, footerTop, width() - kMargin, footerTop);
    p.setPen(ui::look::fg(ui::look::toQColor(ui::artwork::kNote)));
    p.setFont(ui::look::songti(14));
    p.drawText(QRect(kMargin, footerTop, width() / 2, footerHeight()),
               Qt::AlignVCenter | Qt::AlignLeft, m_layout.motto);
    if (!std::exchange(m_painted, true))
        emit firstPainted();
}

void MenuSurface::paintHeader(QPainter& p) {
    const int h = headerHeight();
    const QColor top = m_layout.backgroundTop;
    QLinearGradient band(0, 0, width(), h);
    band.setColorAt(0, top.darker(115));
    band.setColorAt(1, top.lighter(125));
    p.fillRect(QRect(0, 0, width(), h), band);

    // Three slow waves give the band its life.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath wave;
        const qreal base = h * (0.62 + 0.1 * layer);
        wave.moveTo(0, h);
        for (int x = 0; x <= width(); x += 8) {
            const qreal y =
                base + std::sin(x / (120.0 + 40 * layer) + m_phase * (1 + 0.4 * layer) + layer) *
                           (8 + 3 * layer);
            wave.lineTo(x, y);
        }
        wave.lineTo(width(), h);
        wave.closeSubpath();
        p.fillPath(wave, QColor(255, 255, 255, 18 + 10 * layer));
    }

    const bool low = lowScreen();
    const int titleSize = low ? 30 : std::max(34, h / 3);
    p.setPen(Qt::white);
    QFont title = ui::look::sans(titleSize, true);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    const QRect titleBox(kMargin + 4, int(h * (low ? 0.06 : 0.12)), width() / 2,
                         int(titleSize * 1.3));
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, m_layout.title);
    const int titleWidth = p.fontMetrics().horizontalAdvance(m_layout.title);
    p.setPen(QColor(214, 228, 246));
    if (low) { // beside the title, clear of the waves
        p.setFont(ui::look::songti(14));
        p.drawText(QRect(titleBox.left() + titleWidth + 18, titleBox.top(), width() / 2,
                         titleBox.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, m_layout.subtitle);
    } else {
        p.setFont(ui::look::songti(std::max(15, h / 9)));
        p.drawText(QRect(kMargin + 6, titleBox.bottom() + 2, width() / 2, h / 5),
                   Qt::AlignLeft | Qt::AlignTop, m_layout.subtitle);
    }

    // Countdown card.
    const QRectF card(width() - kMargin - 260, h * 0.18, 260, h * 0.58);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawRoundedRect(card, 14, 14);
    p.setPen(QColor(214, 228, 246));
    p.setFont(ui::look::songti(14));
    p.drawText(card.adjusted(18, 8, -18, 0), Qt::AlignTop | Qt::AlignLeft, "考试倒计时");
    const planning::CountdownDisplay display = planning::countdownFor(m_daysLeft);
    // The plan's green and red, lightened to read on the dark header.
    const bool near = display.colour == planning::kCountdownRed;
    p.setPen(!display.numberShown ? QColor(255, 255, 255)
                                  : (near ? QColor(255, 120, 110) : QColor(140, 232, 96)));
    if (display.numberShown) {
        p.setFont(ui::look::sans(int(card.height() * 0.46), true));
        const QRectF figureBox = card.adjusted(18, card.height() * 0.3, -70, -4);
        p.drawText(figureBox, Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromStdString(display.number));
        p.setPen(Qt::white);
        p.setFont(ui::look::songti(16));
        p.drawText(card.adjusted(card.width() - 66, card.height() * 0.3, -18, -4),
                   Qt::AlignLeft | Qt::AlignVCenter, "天");
    } else {
        p.setFont(ui::look::sans(20, true));
        p.drawText(card.adjusted(18, card.height() * 0.3, -18, -4), Qt::AlignCenter,
                   countdownText());
    }
    paintForecast(p, card);
}

void MenuSurface::paintForecast(QPainter& p, const QRectF& countdownCard) {
    const QRectF card(countdownCard.left() - 16 - kForecastCardWidth, countdownCard.top(),
                      kForecastCardWidth, countdownCard.height());
    // Only where it leaves the title its room.
    if (m_forecast.heading.isEmpty() || card.left() < kMargin + 300)
        return;
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawRoundedRect(card, 14, 14);
    p.setPen(QColor(214, 228, 246));
    p.setFont(forecastHeadingFont());
    p.drawText(
        card.adjusted(16, 8, -12, 0), Qt::AlignTop | Qt::AlignLeft,
        p.fontMetrics().elidedText(m_forecast.heading, Qt::ElideRight, int(card.width()) - 28));
    p.setPen(QColor(255, 214, 120));
    p.setFont(ui::look::sans(int(card.height() * 0.34), true));
    const QRectF figureBox = card.adjusted(16, card.height() * 0.24, -16, -card.height() * 0.3);
    p.drawText(figureBox, Qt::AlignLeft | Qt::AlignVCenter, m_forecast.figure);
    p.setPen(Qt::white);
    p.setFont(ui::look::songti(13));
    p.drawText(card.adjusted(16, card.height() * 0.68, -12, -4), Qt::AlignLeft | Qt::AlignVCenter,
               m_forecast.line);
}

QFont MenuSurface::forecastHeadingFont() const {
    // A long paper title takes a smaller size rather than losing its end.
    const int room = kForecastCardWidth - 28;
    QFont font = ui::look::songti(14);
    for (int size = 14;
         size > 11 && QFontMetrics(font).horizontalAdvance(m_forecast.heading) > room;)
        font = ui::look::songti(--size);
    return font;
}

bool MenuSurface::forecastHeadingWhole() const {
    return QFontMetrics(forecastHeadingFont()).horizontalAdvance(m_forecast.heading) <=
           kForecastCardWidth - 28;
}

void MenuSurface::paintSections(QPainter& p) {
    for (int c = 0; c < m_sectionHeads.size() && c < m_layout.sections.size(); ++c) {
        const QRect head = m_sectionHeads[c];
        const MenuSection& section = m_layout.sections[c];
        p.setPen(Qt::NoPen);
        p.setBrush(section.colour);
        p.drawRoundedRect(QRectF(head.left() + 3, head.top() + 5, 5, head.height() - 10), 2, 2);
        p.setPen(section.colour.darker(125));
        p.setFont(ui::look::sans(17, true));
        p.drawText(head.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, section.caption);
    }
}

} // namespace tessaro::app
