#include "PointList.h"

#include <algorithm>

namespace tessaro::authoring {

bool PointList::contains(const std::string& ftid) const {
    return std::find(m_ftids.begin(), m_ftids.end(), ftid) != m_ftids.end();
}

void PointList::append(const std::string& ftid, const std::string& line) {
    m_ftids.push_back(ftid);
    m_lines.push_back(line);
}

void PointList::remove(std::size_t index) {
    if (index >= m_ftids.size())
        return;
    m_ftids.erase(m_ftids.begin() + static_cast<std::ptrdiff_t>(index));
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
}

void PointList::clear() {
    m_ftids.clear();
    m_lines.clear();
}

} // namespace tessaro::authoring
