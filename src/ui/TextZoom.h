#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace tessaro::ui {

/// Zoom of a window's reading text in steps of ten per cent: Ctrl+wheel over the watched
/// widgets, Ctrl+= (or Ctrl++) larger, Ctrl+- smaller, Ctrl+0 back to the design size.
/// Each change goes to the apply callback with the new percentage.
class TextZoom : public QObject {
public:
    static constexpr int kLeast = 70;
    static constexpr int kMost = 250;
    static constexpr int kStep = 10;

    TextZoom(QWidget& window, std::function<void(int)> apply);

    /// Watches a widget and its children for Ctrl+wheel.
    void watch(QWidget& widget);
    int percent() const { return m_percent; }
    /// Sets the zoom without telling apply (e.g. the remembered value at opening).
    void setPercent(int percent);
    void step(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> m_apply;
    int m_percent = 100;
};

} // namespace tessaro::ui
