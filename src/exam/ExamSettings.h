#pragma once

#include "store/PlanSettingsStore.h"

#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::exam {

/// The examination settings without their window (TFrmEset): the pass mark of the current
/// paper kind (each kind keeps its own, never above its full marks), and the time limit
/// ExamTime, edited in whole minutes and stored in seconds.
///
///     ExamSettings settings(module, paperKind);
///     settings.load();                                  // also cuts a stored pass mark back
///     edit1 = settings.leastMarkText(); edit2 = settings.minutesText();
///     on edit1 change: if (settings.setLeastMarkText(text)) { message "最低分数不能超过总分数！";
///                      edit1 = settings.leastMarkText(); focus edit1; }
///     "默认" enabled while settings.defaultsEnabled(box1, box2); on click applyDefaults(...)
///     "关闭": if (!settings.save()) message "保存设置失败！"; close in both cases.
class ExamSettings {
public:
    static constexpr int kDefaultMinutes = 120;
    static constexpr int kMaxDigits = 3;

    ExamSettings(store::DataModule& module, int paperKind);

    /// Reads the first tab_plan row. True when the stored pass mark was above the full marks and
    /// has been cut back (the window says "最低分数不能超过总分数！").
    bool load();

    const std::string& leastMarkText() const { return m_leastMark; } ///< suiNumberEdit1
    const std::string& minutesText() const { return m_minutes; }     ///< suiNumberEdit2
    int totalMarks() const { return m_totalMarks; }
    int paperKind() const { return m_kind; }

    /// The pass-mark edit changed: '' becomes "0", non-digits are dropped, at most three
    /// digits. True when the value exceeded the full marks and was cut back to them.
    bool setLeastMarkText(const std::string& text);
    /// The minutes edit changed: digits only, at most three.
    void setMinutesText(const std::string& text);

    /// "默认" is enabled while at least one of the two boxes is ticked.
    static bool defaultsEnabled(bool leastMarkBox, bool timeBox) { return leastMarkBox || timeBox; }
    /// "默认": the pass mark becomes half the full marks, the time 120 minutes, as ticked.
    void applyDefaults(bool leastMarkBox, bool timeBox);

    /// "关闭": stores the kind's pass mark and ExamTime (minutes × 60), together. False when
    /// that failed.
    bool save();

private:
    store::DataModule& m_module;
    store::PlanSettingsStore m_store;
    int m_kind;
    int m_totalMarks = 0;
    std::string m_leastMark = "0";
    std::string m_minutes = "0";
};

} // namespace tessaro::exam
