#include "RunCommandBar.h"

#include "QuestionView.h"
#include "question/QuestionRun.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"

#include <QLabel>

namespace tessaro::question::ui {

namespace {

void setCaption(tessaro::ui::ShapeButton* button, const QString& caption) {
    if (!button)
        return;
    button->setText(caption);
    button->setAccessibleName(caption);
}

void enable(tessaro::ui::ShapeButton* button, bool on) {
    if (button)
        button->setEnabled(on);
}

} // namespace

void RunCommandBar::show(const QuestionRun& run, const std::string& voidCaption) const {
    const RunCommands commands = run.commands();
    enable(previous, commands.has(RunCommand::Previous));
    enable(next, commands.has(RunCommand::Next));
    enable(answer, commands.has(RunCommand::Answer));
    enable(explanation, commands.has(RunCommand::Explanation));
    enable(points, commands.has(RunCommand::Points));
    enable(note, commands.has(RunCommand::Note));
    enable(voiding, commands.has(RunCommand::Void));
    enable(bookmark, commands.has(RunCommand::Bookmark));
    if (note)
        note->setText(QString::fromUtf8(noteCaption(run.hasNote())));
    setCaption(voiding, QString::fromStdString(voidCaption));
    const bool isMarked = run.bookmarked();
    setCaption(bookmark, isMarked ? "取消收藏" : "收藏");
    if (marked)
        marked->setVisible(isMarked && !run.paused());
}

QLabel* bookmarkMark(QWidget* parent) {
    auto* label = new QLabel("★ 已收藏", parent);
    label->setObjectName("Lb_mark");
    label->setFont(tessaro::ui::look::songti(14, true));
    label->setStyleSheet("color: #c77700;");
    label->hide();
    return label;
}

bool toggleAnswerPanel(QuestionView& view, tessaro::ui::ShapeButton& answer,
                       const std::function<Comparison()>& comparison) {
    const bool opening = !view.answerPanelOpen();
    if (opening)
        view.showComparison(comparison());
    answer.setText(opening ? "返回" : "答案");
    view.SlideAnswerPanel();
    return opening;
}

void closeAnswerPanel(QuestionView& view, tessaro::ui::ShapeButton& answer) {
    view.closeAnswerPanel();
    answer.setText("答案");
}

} // namespace tessaro::question::ui
