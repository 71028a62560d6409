#pragma once

#include "Database.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaro::store {

/// Where a piece of indexed text comes from.
enum class TextSource {
    Question = 1,    ///< tab_exer.A15, the question's text
    Explanation = 2, ///< tab_exer.jx
    Note = 3,        ///< tab_answ.A14, the learner's note
    Stem = 4,        ///< tab_title.A15, the stem a group of questions shares
    Article = 5,     ///< tab_rule.n, a knowledge point's text
};

/// A stretch of text with the found words marked: byte ranges [first, second) into text.
struct Snippet {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> marks;
};

/// A question found: its id, where it sits in the syllabus and where the words were found.
struct QuestionHit {
    std::string id;
    std::string chapterCode; ///< A10
    std::string chapterName; ///< C2 of that chapter row; empty when there is none
    TextSource source = TextSource::Question;
    Snippet snippet;
};

/// A knowledge point found, with the catalogue entry it belongs to.
struct ArticleHit {
    std::string ftid;
    std::string entryId;   ///< id of its catalogue entry (tab_rule.id)
    std::string label;     ///< sn, trimmed
    std::string entryName; ///< n of its tab_fgmc entry; empty when there is none
    Snippet snippet;
};

struct SearchResults {
    std::vector<QuestionHit> questions;
    std::vector<ArticleHit> articles;
    bool truncated = false; ///< more texts matched than the limit let through
};

/// The full-text index of the bank: the plain text of every question, explanation, note, group
/// stem and knowledge point, in a table of its own (search_doc) with an FTS5 trigram index over
/// it (search_text), so that any run of three or more characters is found through the index.
/// Shorter words are looked for by a scan of the plain texts. The index is derived data: a bank
/// without it is sound, build() makes it, and every write of an indexed text refreshes the rows
/// it changed inside the write's own transaction. The only code that names these tables.
class SearchIndex {
public:
    explicit SearchIndex(Database& db) : m_db(db) {}

    /// What of the index the bank holds: none of it, all of it, or only a part (a table or
    /// trigger lost to damage or a tool), which must be built again before a text is written.
    enum class State { Absent, Complete, Incomplete };
    State state();
    /// True when the bank holds the whole index (it is built whole or not at all).
    bool exists() { return state() == State::Complete; }
    /// FTS5's own check of the full-text index against the texts it indexes; empty when they
    /// agree (or when there is no whole index). On a connection that may not write, the check
    /// runs on a copy of the bank in memory. While `stop` is set the check ends, saying so.
    std::string integrityProblem(const std::atomic<bool>* stop = nullptr);
    /// Builds the index from every indexed text in one transaction, replacing any index or part
    /// of one there is. progress(done, total) is called now and then; total counts the source
    /// rows.
    void build(const std::function<void(std::int64_t, std::int64_t)>& progress = {});
    /// Removes the index, or whatever part of it there is.
    void drop();

    // Refreshing after a write. Each does nothing when the bank holds no index.
    /// The text and explanation of a question (tab_exer).
    void questionChanged(std::string_view id);
    void noteChanged(std::string_view id);
    /// The stem of a question group (tab_title).
    void stemChanged(std::string_view groupId);
    /// Every question, note and knowledge point of an attached database's tab_exer, tab_answ and
    /// tab_rule (the rows a merge copied from it).
    void rowsOfAttached(std::string_view schemaName);

    /// Finds a text (any characters; searched for as one run, letter case aside). At most
    /// `limit` texts are taken.
    SearchResults search(std::string_view words, std::size_t limit = 500);

    /// How the stored index differs from a fresh build over the bank's texts, a part of it that
    /// is missing, and what FTS5's own check finds; empty when it agrees (or when there is no
    /// index at all).
    std::vector<std::string> differences();

    /// The words as an FTS5 phrase: in double quotes, with inner quotes doubled.
    static std::string phrase(std::string_view words);
    /// The number of characters (code points) of UTF-8 text.
    static std::size_t characters(std::string_view text);

private:
    using TextVisitor =
        std::function<void(TextSource, const std::string& ref, const std::string& text)>;
    /// Hands every indexed text of the bank, as plain text, to the visitor.
    void eachText(const TextVisitor& visit);
    void createTables();
    /// The tables and triggers of the index that the bank lacks.
    std::vector<std::string> missingParts();
    void put(TextSource source, std::string_view ref, std::string_view text);
    void indexQuestion(std::string_view id);
    void indexNote(std::string_view id);
    void indexStem(std::string_view groupId);
    void indexArticle(std::string_view ftid);

    Database& m_db;
};

} // namespace tessaro::store
