#pragma once

#include "Countdown.h"

#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::planning {

/// What the plan window's fields hold: the chosen item, the two whole numbers as typed and the
/// examination day as ISO text (empty when none is set).
struct PlanEntry {
    int mark = 0;
    std::string amount;
    std::string minutes;
    std::string examDate;
};

/// The study-plan window's rules. The window views the plan until "设定" is pressed, edits it
/// until "保存" is pressed, and writes the plan row only then; closing while editing discards.
class StudyPlan {
public:
    explicit StudyPlan(store::DataModule& module) : m_module(module) {}

    /// Reads the stored plan (an empty plan when the table has no row) and starts viewing.
    void load();
    const PlanEntry& entry() const { return m_entry; }

    bool editing() const { return m_editing; }
    /// "设定" while viewing, "保存" while editing.
    std::string buttonCaption() const { return m_editing ? "保存" : "设定"; }
    /// Presses the button: starts editing, or stores what the fields hold and goes back to
    /// viewing. An examination day that is no date is refused: the message is returned, nothing
    /// is stored and editing goes on. Empty when the press went through.
    std::string press(const PlanEntry& fields);
    static constexpr const char* kBadExamDate = "考试日期无效，请按“年-月-日”填写，如 2027-06-01！";

    /// The field of the chosen item is open for typing, the other one is not.
    bool amountEnabled() const { return m_entry.mark == 0; }
    bool minutesEnabled() const { return m_entry.mark != 0; }
    void chooseItem(int mark) { m_entry.mark = mark == 0 ? 0 : 1; }

    /// Days from today to the examination day; nothing when no valid day is set.
    std::optional<int> daysLeft() const;
    CountdownDisplay countdown() const { return countdownFor(daysLeft()); }

    /// A whole number of at most three digits from a field; 0 for an empty field.
    static int fieldNumber(const std::string& text);
    /// A typed examination day as ISO text ("2027-6-1" reads "2027-06-01"); "" for an empty
    /// field; nothing when the text is no date.
    static std::optional<std::string> examDay(const std::string& typed);

private:
    store::DataModule& m_module;
    PlanEntry m_entry;
    bool m_editing = false;
};

} // namespace tessaro::planning
