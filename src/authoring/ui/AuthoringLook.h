#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPainter;
class QWidget;

namespace tessaro::authoring::ui {

/// The authoring windows have a large design and a small one, scaled to the window size of the
/// "800" screen mode.
/// A rectangle of the large design placed by the scale of the small one (1 for the large).
QRect scaled(const QRect& design, double sx, double sy);

QLabel* fieldLabel(const QString& name, const QString& text, QWidget* parent);
/// Asks before unsaved work is thrown away (Esc, "关闭", "取消", the close button); true when
/// the learner lets it go.
bool discardUnsaved(QWidget* parent);
/// The background the borderless authoring windows are drawn on: a panel with a title strip.
void paintAuthoringBackground(QPainter& painter, const QRect& area);

} // namespace tessaro::authoring::ui
