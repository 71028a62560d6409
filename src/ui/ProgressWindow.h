#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace tessaro::ui {

class ShapeButton;

/// The waiting panel TFrmProgress shown during long database work. It has no loop of its own:
/// each phase text is painted at once, before the work goes on.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    /// The shared window, created on first use.
    static ProgressWindow& instance();

    /// Shows the window (modeless) with a phase text, painted before this returns.
    void showPhase(const QString& text);
    /// Hides the window and withdraws a cancel offer; its last text stays for the next caller
    /// to replace.
    void finish();
    QString phaseText() const;

    /// Shows a "取消" button under the text until finish(); pressing it (or Esc) calls the
    /// action once and says that the work is being stopped. Only for work that runs off the
    /// interface thread: the window then takes clicks like any other.
    void offerCancel(std::function<void()> action);
    ShapeButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ProgressWindow();
    void paintNow();
    void cancel();

    QLabel* m_label = nullptr;
    ShapeButton* m_cancel = nullptr;
    std::function<void()> m_onCancel;
};

/// Shows the progress window for a piece of work and hides it however the work ends.
class ProgressScope {
public:
    /// With an action, the window offers "取消" (ProgressWindow::offerCancel).
    explicit ProgressScope(const QString& firstPhase, std::function<void()> onCancel = {});
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void phase(const QString& text);
};

} // namespace tessaro::ui
