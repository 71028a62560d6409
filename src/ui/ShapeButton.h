#pragma once

#include <QPixmap>
#include <QPushButton>

class QVariantAnimation;

namespace tessaro::ui {

/// The program's button, in one of two looks. Plain, it is the rounded command button
/// (fcShapeBtn, epEfTrBtn): a soft blue gradient that lights up under the pointer, black text,
/// grey text when disabled. Given faces, it is a picture button with an up and a down face and
/// its caption drawn over them, the kind the question-number and question-type boards are made
/// of; checked shows the down face. Both looks draw a focus ring while the button has keyboard
/// focus.
class ShapeButton : public QPushButton {
    Q_OBJECT
public:
    explicit ShapeButton(QWidget* parent = nullptr);
    explicit ShapeButton(const QString& caption, QWidget* parent = nullptr);

    /// Turns the button into a picture button: bold 宋体 13 px captions, reached by Tab but not
    /// taking focus from a click, never the dialog's default.
    void setFaces(const QPixmap& up, const QPixmap& down);
    bool hasFaces() const { return m_faced; }
    const QPixmap& upFace() const { return m_up; }
    const QPixmap& downFace() const { return m_down; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void animateHover(bool in);
    void paintShape(QPainter& p);
    void paintFaces(QPainter& p);

    QVariantAnimation* m_hover = nullptr;
    qreal m_hoverLevel = 0.0;
    bool m_faced = false;
    QPixmap m_up;
    QPixmap m_down;
};

} // namespace tessaro::ui
