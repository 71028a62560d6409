#include "Bookmarks.h"

#include "store/BookmarkStore.h"

#include <cctype>

namespace tessaro::question {

namespace {

std::string folded(std::string id) {
    for (char& c : id)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

} // namespace

void Bookmarks::load() {
    m_ids.clear();
    for (const auto& id : store::BookmarkStore(m_module).ids())
        m_ids.insert(folded(id));
}

bool Bookmarks::contains(const std::string& id) const {
    return m_ids.count(folded(id)) > 0;
}

bool Bookmarks::toggle(const std::string& id) {
    const bool marked = store::BookmarkStore(m_module).toggle(id);
    if (marked)
        m_ids.insert(folded(id));
    else
        m_ids.erase(folded(id));
    return marked;
}

} // namespace tessaro::question
