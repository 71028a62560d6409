#pragma once

#include "authoring/PointPicker.h"

#include <QObject>
#include <QString>
#include <array>

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QWidget;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::authoring {
class QuestionForm;
}

namespace tessaro::authoring::ui {

/// The captions that differ between the entry and the edit window.
struct QuestionFieldCaptions {
    QString countLabel, countName;   ///< Label3 and the accessible name of SE_Num
    QString answerLabel, answerName; ///< Label4 and the accessible name of Edit1
    QString typeLabel;               ///< Label5
    const char* pointsLabel;         ///< objectName of the points' label ("对应考点：")
};

/// The question form's controls on a window: the number of candidate answers (SE_Num), the
/// answer (Edit1), the type (ComboBox1), "添加考点" (BtnAddFg) and the points (ListBox1, Delete
/// removes the current one), each with its label. They are children of the window (placed by
/// objectName) and show and edit the form; no rules of their own.
class QuestionFields : public QObject {
    Q_OBJECT
public:
    QuestionFields(QWidget& window, store::DataModule& module, QuestionForm& form,
                   PickerMode pickerMode, QString limitMessage,
                   const QuestionFieldCaptions& captions);

    /// Lists the form's types in the type box.
    void fillTypes();
    /// Shows the form's state.
    void showForm();

    QLineEdit* answer() const { return m_answer; }
    QComboBox* type() const { return m_type; }
    /// The controls in Tab order.
    std::array<QWidget*, 5> tabChain() const;
    /// Whether the learner changed a field since the form was loaded, saved or cleared.
    bool changed() const { return m_changed; }
    void setUnchanged() { m_changed = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeChosen(int index);
    void addPoints();

    QWidget& m_window;
    store::DataModule& m_module;
    QuestionForm& m_form;
    PickerMode m_pickerMode;
    QString m_limitMessage;
    QSpinBox* m_count = nullptr;
    QLineEdit* m_answer = nullptr;
    QComboBox* m_type = nullptr;
    QWidget* m_add = nullptr;
    QListWidget* m_points = nullptr;
    bool m_showing = false;
    bool m_changed = false;
};

} // namespace tessaro::authoring::ui
