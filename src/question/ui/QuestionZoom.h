#pragma once

class QWidget;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::ui {
class TextZoom;
}

namespace tessaro::question::ui {

class QuestionView;

/// The zoom of a question window's question text (Ctrl+wheel over the question, Ctrl+=,
/// Ctrl+-, Ctrl+0), one setting in the bank shared by every window that shows questions: read
/// when the window opens, written at each change.
class QuestionZoom {
public:
    QuestionZoom(QWidget& window, QuestionView& view, store::DataModule& module);
    int percent() const;
    /// Shows the view's text at the current zoom (after a layout change resets its fonts).
    void apply();

private:
    QuestionView& m_view;
    tessaro::ui::TextZoom* m_zoom = nullptr;
};

} // namespace tessaro::question::ui
