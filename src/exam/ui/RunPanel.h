#pragma once

#include <QStringList>
#include <QWidget>

class QTimer;

namespace tessaro::exam::ui {

/// A panel whose lines scroll slowly upwards and start again from the bottom once they have
/// all passed (epRunPanel1). It scrolls only while it runs.
class RunPanel : public QWidget {
    Q_OBJECT
public:
    explicit RunPanel(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }
    void start();
    void stop();
    bool running() const;
    /// How far the lines have moved up, in pixels.
    int offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();
    int lineHeight() const;
    int textHeight() const;

    QStringList m_lines;
    QTimer* m_timer = nullptr;
    int m_offset = 0;
};

} // namespace tessaro::exam::ui
