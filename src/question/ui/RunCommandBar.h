#pragma once

#include <QString>
#include <functional>
#include <string>

class QLabel;
class QWidget;

namespace tessaro::ui {
class ShapeButton;
}
namespace tessaro::question {
class QuestionRun;
struct Comparison;
} // namespace tessaro::question

namespace tessaro::question::ui {

class QuestionView;

/// The commands every question window offers on its run, practice and exam alike; a window
/// builds them in its own places and adds its own commands around them.
struct RunCommandBar {
    tessaro::ui::ShapeButton* previous = nullptr;    ///< "上一题"
    tessaro::ui::ShapeButton* next = nullptr;        ///< "下一题"
    tessaro::ui::ShapeButton* answer = nullptr;      ///< "答案" / "返回"
    tessaro::ui::ShapeButton* explanation = nullptr; ///< "解析"
    tessaro::ui::ShapeButton* note = nullptr;        ///< "笔记" / "有内容"
    tessaro::ui::ShapeButton* points = nullptr;      ///< "考点"
    tessaro::ui::ShapeButton* voiding = nullptr;     ///< the void button
    tessaro::ui::ShapeButton* bookmark = nullptr;    ///< "收藏" / "取消收藏"
    QLabel* marked = nullptr;                        ///< "★ 已收藏" beside the question

    /// Enables the commands the run's state allows and sets the captions that follow it; the
    /// void button reads voidCaption.
    void show(const QuestionRun& run, const std::string& voidCaption) const;
};

/// "★ 已收藏": the mark beside a bookmarked question, hidden until shown.
QLabel* bookmarkMark(QWidget* parent);

/// "答案": opens the answer panel over the view with the comparison asked for, or shuts it; the
/// button reads "返回" while the panel is open. Returns whether the panel opens.
bool toggleAnswerPanel(QuestionView& view, tessaro::ui::ShapeButton& answer,
                       const std::function<Comparison()>& comparison);
/// Shuts the answer panel without sliding, the button reading "答案" again.
void closeAnswerPanel(QuestionView& view, tessaro::ui::ShapeButton& answer);

} // namespace tessaro::question::ui
