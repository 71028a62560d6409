#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessaro::authoring {

/// The knowledge points attached to a question being written: the lines the learner sees and
/// the point ids at the same indexes, kept in step.
class PointList {
public:
    static constexpr std::size_t kMaxPoints = 10;

    const std::vector<std::string>& lines() const { return m_lines; }
    const std::vector<std::string>& ftids() const { return m_ftids; }
    std::size_t size() const { return m_ftids.size(); }
    bool empty() const { return m_ftids.empty(); }
    /// No more points can be attached.
    bool full() const { return size() >= kMaxPoints; }
    bool contains(const std::string& ftid) const;

    void append(const std::string& ftid, const std::string& line);
    /// Removes the entry at an index from both lists; an index outside them does nothing.
    void remove(std::size_t index);
    void clear();

private:
    std::vector<std::string> m_lines;
    std::vector<std::string> m_ftids;
};

} // namespace tessaro::authoring
