#pragma once

#include <QLabel>

namespace tessaro::app {

/// A line in the main window's lower right corner saying what runs beside it (the whole check
/// of the bank, the day's snapshot) while the learner goes on working; hidden when nothing does.
class BackgroundWorkNote : public QLabel {
    Q_OBJECT
public:
    explicit BackgroundWorkNote(QWidget* window);

    /// Shows the phase's text; callable from any thread.
    void showPhase(const QString& text);
    /// Hides the line; callable from any thread.
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};

} // namespace tessaro::app
