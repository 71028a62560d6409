#pragma once

#include <set>
#include <string>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::question {

/// The bookmarks as a window that shows questions keeps them: read once when its questions are
/// loaded, asked for each question shown, and changed through the bank at once, so that every
/// window sees the same marks.
class Bookmarks {
public:
    explicit Bookmarks(store::DataModule& module) : m_module(module) {}

    /// Reads the marks of the bank.
    void load();
    bool contains(const std::string& id) const;
    /// Marks an unmarked question and unmarks a marked one, in the bank and here; returns
    /// whether it is marked now.
    bool toggle(const std::string& id);

private:
    store::DataModule& m_module;
    std::set<std::string> m_ids; ///< folded to upper case, as the bank compares ids
};

} // namespace tessaro::question
