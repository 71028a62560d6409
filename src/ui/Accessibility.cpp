#include "Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace tessaro::ui {

namespace {

/// The dynamic property holding a value display's caption.
constexpr const char* kCaption = "tessaroAccessibleCaption";

QString withoutAmpersand(QString text) {
    text.remove(QRegularExpression("&(?!&)"));
    return text;
}

/// What a value display shows, as plain text.
QString shownValue(const QWidget& display) {
    if (const auto* label = qobject_cast<const QLabel*>(&display)) {
        const QString text = label->text();
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        return (rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text).simplified();
    }
    if (const auto* panel = qobject_cast<const QLCDNumber*>(&display)) {
        const double value = panel->value();
        return value == panel->intValue() ? QString::number(panel->intValue())
                                          : QString::number(value);
    }
    return {};
}

/// A label or digit panel read as "caption：value".
class ValueDisplay : public QAccessibleWidget {
public:
    explicit ValueDisplay(QWidget* display) : QAccessibleWidget(display, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name && t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        const QString value = shownValue(*widget());
        if (t == QAccessible::Value)
            return value;
        const QString caption = widget()->property(kCaption).toString();
        if (value.isEmpty())
            return caption;
        // A display that already says what it is ("得分：86 分") is read as it stands.
        if (value.contains(caption))
            return value;
        return caption + QStringLiteral("：") + value;
    }
};

/// A drop-down named by its caption (its accessible name or its buddy label), its current entry
/// as its value; the list of entries is its child, as screen readers expect.
class DropDown : public QAccessibleWidget {
public:
    explicit DropDown(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->isEnabled() && !blockedByModal(*box()))
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

/// A button whose accessible actions click it as the mouse would, and do nothing while it is
/// disabled or a modal window is open over its window.
class Button : public QAccessibleWidget {
public:
    explicit Button(QAbstractButton* button) : QAccessibleWidget(button, roleOf(button)) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    static QAccessible::Role roleOf(QAbstractButton* button) {
        if (qobject_cast<QCheckBox*>(button))
            return QAccessible::CheckBox;
        if (qobject_cast<QRadioButton*>(button))
            return QAccessible::RadioButton;
        return QAccessible::PushButton;
    }

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !text.isEmpty())
            return text;
        text = withoutAmpersand(button()->text());
        if (text.isEmpty())
            text = button()->toolTip();
        // The clear button Qt adds to a line edit has neither text nor tip.
        if (text.isEmpty() && qobject_cast<QLineEdit*>(button()->parentWidget()))
            text = QStringLiteral("清除");
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        if (auto* push = qobject_cast<QPushButton*>(button()))
            state.defaultButton = push->isDefault();
        return state;
    }

    QStringList actionNames() const override {
        const QString own = button()->isCheckable() ? toggleAction() : pressAction();
        return QStringList{own} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction() && action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!button()->isEnabled() || !button()->isVisible() || blockedByModal(*button()))
            return;
        button()->click();
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction() || action == toggleAction()) {
            const QKeySequence key = button()->shortcut();
            if (!key.isEmpty())
                return {key.toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* programInterfaces(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(kCaption).isValid())
        return new ValueDisplay(widget);
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return new DropDown(box);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return new Button(button);
    return nullptr;
}

/// Drops an interface made for the widget before it became what it is now (a label announces
/// its first text while it is constructed), so that the next query makes the right one.
template <typename Wanted> void renew(QWidget& widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    if (face && !dynamic_cast<Wanted*>(face))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(programInterfaces);
        return true;
    }();
    (void)installed;
}

void nameWithValue(QWidget& display, const QString& caption) {
    installAccessibility();
    display.setProperty(kCaption, caption);
    // An accessible name would stand in place of the value; a label also reports each new
    // text as a change of its name only while it has none.
    display.setAccessibleName(QString());
    renew<ValueDisplay>(display);
}

void nameDropDown(QComboBox& box, const QString& caption) {
    installAccessibility();
    box.setAccessibleName(caption);
    renew<DropDown>(box);
}

void announce(QWidget& display, bool moveFocus) {
    QAccessibleEvent named(&display, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    if (moveFocus && display.isVisible()) {
        if (display.focusPolicy() == Qt::NoFocus)
            display.setFocusPolicy(Qt::TabFocus);
        // A progress window that came and went may have taken the activation with it.
        display.window()->activateWindow();
        display.setFocus(Qt::OtherFocusReason);
    }
}

bool blockedByModal(const QWidget& widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // Windows the modal window owns are not blocked; its owners and their other windows are.
    for (const QWidget* window = widget.window(); window; window = window->parentWidget()) {
        window = window->window();
        if (window == modal)
            return false;
    }
    return true;
}

} // namespace tessaro::ui
