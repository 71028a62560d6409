#pragma once

#include "QuestionStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class Database;
class DataModule;

/// The learner's bookmarks (收藏), tab_mark: one row per marked question, with the day it was
/// marked. The only code that names the table.
class BookmarkStore {
public:
    static constexpr const char* kTableName = "tab_mark";
    /// A subquery of the marked ids, for the statements of other stores that select questions
    /// by their marks (the export of the bookmarked questions).
    static constexpr const char* kMarkedIds = "select qid from tab_mark";

    explicit BookmarkStore(DataModule& module) : m_module(module) {}

    /// Creates the table (the migration step that adds bookmarks); nothing when it is there.
    static void createTable(Database& db);

    bool isMarked(std::string_view id);
    /// Marks or unmarks a question, in a transaction of its own; marking a marked question or
    /// unmarking an unmarked one changes nothing.
    void setMarked(std::string_view id, bool marked);
    /// Marks an unmarked question and unmarks a marked one; returns whether it is marked now.
    bool toggle(std::string_view id);

    /// The ids of every marked question that exists, in id order.
    std::vector<std::string> ids();
    /// The marked questions below a chapter code (every code when it is empty), as a run takes
    /// them: by type, chapter and position, voided ones included.
    static QuestionListQuery list(const std::string& chapterCode = {});
    /// The chapter codes (A10) of the marked questions, one per mark.
    std::vector<std::string> chapters();
    /// How many existing questions below the chapter code are marked.
    long long countBelow(const std::string& chapterCode);

    /// The ids of the marks that name no question.
    static std::vector<std::string> dangling(Database& db);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
