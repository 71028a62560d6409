#pragma once

#include "planning/AnswerTimes.h"
#include "planning/DisplaySettings.h"
#include "planning/MusicSettings.h"
#include "store/SettingsStore.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning::ui {

class SwitchButton;

/// What the settings window shows.
enum class SettingsMode {
    Music,      ///< background music ("music", every "设置" button)
    AnswerTimes ///< the answer time per question type of the current paper kind ("sztime")
};

/// TFrmConfig "系统设置": background music, the look and the reading speed, or the answer time
/// per question type of the current paper kind, which is stored when the window closes.
class ConfigWindow : public QDialog {
    Q_OBJECT
public:
    /// The answer times are those of the context's paper kind; the owner reads them again from
    /// the bank once the window has closed.
    ConfigWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                 QWidget* parent = nullptr, SettingsMode mode = SettingsMode::Music);

    SettingsMode mode() const { return m_mode; }
    const std::vector<QDoubleSpinBox*>& timeFields() const { return m_fields; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void build();
    void FormShow();
    void fillAnswerTimes();
    void RxSwitch1Toggled(bool on);
    void FlatComboBox1Change(int index);
    void saveAnswerTimes();
    void lookChosen(int index);
    void speedChosen(int steps);

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    SettingsMode m_mode = SettingsMode::Music;
    MusicSettings m_music;
    AnswerTimes m_times;
    SwitchButton* m_switch = nullptr;
    QComboBox* m_tunes = nullptr;
    DisplaySettings m_display;
    QComboBox* m_look = nullptr;
    QSpinBox* m_speed = nullptr;
    QScrollArea* m_list = nullptr;
    QLabel* m_timesCaption = nullptr;
    QWidget* m_rows = nullptr;
    std::vector<QDoubleSpinBox*> m_fields;
    bool m_saved = false;
};

/// Shows the program in the look the learner chose, the desktop's when following it.
void applyChosenLook(store::DataModule& module);
/// Applies the chosen look now and again whenever the choice changes, while the handle is kept.
[[nodiscard]] store::SettingsStore::Watch followChosenLook(store::DataModule& module);

/// Opens the settings window in its background-music mode, owned by a window of the caller.
/// Every "设置" button of the program opens it through here.
void openSettings(QWidget* owner, store::DataModule& module,
                  const tessaro::ui::AppContext& context);

} // namespace tessaro::planning::ui
