#include "PointPicker.h"

#include <algorithm>

namespace tessaro::authoring {

PointPicker::PointPicker(store::PointCatalogueStore& store, PickerMode mode,
                         std::vector<std::string> callerPoints, int existing)
    : m_store(store), m_mode(mode), m_callerPoints(std::move(callerPoints)), m_existing(existing) {}

void PointPicker::show() {
    m_entries = m_store.pickerEntries();
    load(0, false);
}

void PointPicker::chooseEntry(int index) {
    load(index, m_mode != PickerMode::None);
}

void PointPicker::load(int index, bool precheck) {
    m_articles.clear();
    m_entry = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
    if (m_entry < 0)
        return;
    for (auto& article : m_store.pointsOfEntry(m_entries[m_entry].id)) {
        const bool attached = precheck && std::find(m_callerPoints.begin(), m_callerPoints.end(),
                                                    article.ftid) != m_callerPoints.end();
        m_articles.push_back({article.ftid, article.sn, attached, false});
    }
}

void PointPicker::setChecked(int index, bool checked) {
    if (index < 0 || index >= static_cast<int>(m_articles.size()))
        return;
    m_articles[index].shown = checked;
    m_articles[index].picked = checked;
}

const std::string& PointPicker::entryName() const {
    static const std::string none;
    return m_entry >= 0 ? m_entries[m_entry].name : none;
}

int PointPicker::checkedCount() const {
    return static_cast<int>(
        std::count_if(m_articles.begin(), m_articles.end(), [](auto& a) { return a.shown; }));
}

int PointPicker::addedCount() const {
    return static_cast<int>(std::count_if(m_articles.begin(), m_articles.end(), [this](auto& a) {
        return a.picked && std::find(m_callerPoints.begin(), m_callerPoints.end(), a.ftid) ==
                               m_callerPoints.end();
    }));
}

PointPicker::Confirm PointPicker::confirm() const {
    if (checkedCount() == 0)
        return Confirm::NothingChecked;
    // Points the question already has are shown checked but are not added again.
    return m_existing + addedCount() <= kMaxPoints ? Confirm::Accepted : Confirm::TooMany;
}

std::string PointPicker::refusal(Confirm result) const {
    switch (result) {
    case Confirm::NothingChecked:
        return kNothingChecked;
    case Confirm::TooMany:
        return "对应考点最多不能超过" + std::to_string(kMaxPoints) + "条，已有考点" +
               std::to_string(m_existing) + "条！";
    case Confirm::Accepted:
        break;
    }
    return {};
}

void PointPicker::mergeInto(PointList& list) const {
    for (const auto& article : m_articles)
        if (article.picked && !list.contains(article.ftid))
            list.append(article.ftid, entryName() + "[" + article.sn + "]");
}

} // namespace tessaro::authoring
