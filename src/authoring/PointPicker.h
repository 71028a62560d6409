#pragma once

#include "PointList.h"
#include "store/PointCatalogueStore.h"

#include <string>
#include <vector>

namespace tessaro::authoring {

/// How the picker was opened: by the entry window, by the edit window, or otherwise.
enum class PickerMode { None = 0, Entry = 1, Edit = 2 };

/// One point of the entry shown. shown is the check mark the learner sees (the pre-check sets
/// it too); picked follows only the learner's own clicks and decides what is attached.
struct PickerArticle {
    std::string ftid;
    std::string sn;
    bool shown = false;
    bool picked = false;
};

/// The knowledge-point picker without its window: the catalogue entries, the points of the
/// chosen entry with their check marks, and the confirmation rule.
class PointPicker {
public:
    /// A question holds at most this many points, those it has and those added together.
    static constexpr int kMaxPoints = static_cast<int>(PointList::kMaxPoints);
    static constexpr const char* kNothingChecked = "请选择对应考点，退出请按关闭按钮！";

    enum class Confirm { Accepted, NothingChecked, TooMany };

    /// callerPoints: the point ids the calling window holds; existing: how many points the question already has.
    PointPicker(store::PointCatalogueStore& store, PickerMode mode,
                std::vector<std::string> callerPoints, int existing);

    /// Loads the entries and shows the first one, nothing pre-checked.
    void show();
    /// The learner chose another entry: its points, pre-checked where the caller has them.
    void chooseEntry(int index);
    /// The learner clicked a check box.
    void setChecked(int index, bool checked);

    const std::vector<store::CatalogueChoice>& entries() const { return m_entries; }
    int entryIndex() const { return m_entry; }
    const std::string& entryName() const;
    const std::vector<PickerArticle>& articles() const { return m_articles; }
    int checkedCount() const;
    /// The checked points the caller does not hold yet: what a confirmation adds.
    int addedCount() const;

    Confirm confirm() const;
    /// The message a refused confirmation shows.
    std::string refusal(Confirm result) const;

    /// Appends the points the learner checked and the caller lacks, in list order, each listed
    /// as entry name + "[" + label + "]".
    void mergeInto(PointList& list) const;

private:
    void load(int index, bool precheck);

    store::PointCatalogueStore& m_store;
    PickerMode m_mode;
    std::vector<std::string> m_callerPoints;
    int m_existing;
    std::vector<store::CatalogueChoice> m_entries;
    int m_entry = -1;
    std::vector<PickerArticle> m_articles;
};

} // namespace tessaro::authoring
