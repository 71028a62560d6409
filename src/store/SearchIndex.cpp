#include "SearchIndex.h"

#include "richtext/PlainText.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sqlite3.h>
#include <tuple>

namespace tessaro::store {

namespace {

// search_doc holds the plain texts; search_text indexes them (an FTS5 table over search_doc's
// content), kept in step by the triggers, so a write names only search_doc.
constexpr std::string_view kTables = R"(
create table search_doc (
  id integer primary key, kind integer not null, ref text collate nocase not null,
  body text not null, unique (kind, ref));
create virtual table search_text using fts5(
  body, content = 'search_doc', content_rowid = 'id', tokenize = 'trigram');
)";

constexpr std::string_view kTriggers = R"(
create trigger search_doc_ai after insert on search_doc begin
  insert into search_text (rowid, body) values (new.id, new.body);
end;
create trigger search_doc_ad after delete on search_doc begin
  insert into search_text (search_text, rowid, body) values ('delete', old.id, old.body);
end;
create trigger search_doc_au after update on search_doc begin
  insert into search_text (search_text, rowid, body) values ('delete', old.id, old.body);
  insert into search_text (rowid, body) values (new.id, new.body);
end;
)";

// Every part of a whole index: the texts, the FTS5 table and its shadow tables (an
// external-content table keeps no copy of the texts), and the triggers.
constexpr const char* kParts[] = {"search_doc",      "search_text",         "search_text_data",
                                  "search_text_idx", "search_text_docsize", "search_text_config",
                                  "search_doc_ai",   "search_doc_ad",       "search_doc_au"};

constexpr int kProgressStep = 500;
constexpr std::size_t kBefore = 24; // characters of a snippet before the first match
constexpr std::size_t kLength = 90; // characters of a whole snippet

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string plainOf(const Statement& row, int column) {
    if (row.isNull(column))
        return {};
    const Blob bytes = row.blob(column);
    return std::string(richtext::trimmed(richtext::plainTextOfRtf(std::span(bytes))));
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// Byte offset after `count` characters from `from`, or the end.
std::size_t advance(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t at = from;
    while (at < text.size() && count > 0) {
        ++at;
        while (at < text.size() && isContinuation(text[at]))
            ++at;
        --count;
    }
    return at;
}

/// Byte offset `count` characters before `from`, or 0.
std::size_t retreat(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t at = from;
    while (at > 0 && count > 0) {
        --at;
        while (at > 0 && isContinuation(text[at]))
            --at;
        --count;
    }
    return at;
}

Snippet snippetOf(std::string_view body, std::string_view words) {
    const std::string haystack = asciiLower(body);
    const std::string needle = asciiLower(words);
    const std::size_t first = needle.empty() ? std::string::npos : haystack.find(needle);
    const std::size_t begin = first == std::string::npos ? 0 : retreat(body, first, kBefore);
    const std::size_t end = advance(body, begin, kLength);
    Snippet snippet;
    if (begin > 0)
        snippet.text = "…";
    const std::size_t shift = snippet.text.size();
    for (std::size_t i = begin; i < end; ++i) {
        const char c = body[i];
        snippet.text += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    for (std::size_t at = first; at != std::string::npos && at + needle.size() <= end;
         at = haystack.find(needle, at + needle.size()))
        snippet.marks.emplace_back(at - begin + shift, at - begin + shift + needle.size());
    if (end < body.size())
        snippet.text += "…";
    return snippet;
}

std::string trimmedWords(std::string_view words) {
    return std::string(richtext::trimmed(words));
}

} // namespace

std::vector<std::string> SearchIndex::missingParts() {
    std::vector<std::string> missing;
    Statement st = m_db.prepare("select 1 from sqlite_master where name = ?1 "
                                "and type in ('table', 'trigger')");
    for (const char* part : kParts) {
        st.bind(1, part);
        if (!st.step())
            missing.emplace_back(part);
        st.reset();
    }
    return missing;
}

SearchIndex::State SearchIndex::state() {
    const std::size_t missing = missingParts().size();
    if (missing == 0)
        return State::Complete;
    return missing == std::size(kParts) ? State::Absent : State::Incomplete;
}

void SearchIndex::createTables() {
    m_db.exec(kTables);
}

void SearchIndex::drop() {
    m_db.exec("drop trigger if exists search_doc_ai; drop trigger if exists search_doc_ad;"
              "drop trigger if exists search_doc_au;");
    try {
        m_db.exec("drop table if exists search_text");
    } catch (const DbError&) {
        // A full-text table whose shadow tables are gone cannot be opened to be dropped; its
        // entry is taken out of the schema by hand, and the connection reads the schema again.
        const auto version = m_db.scalarInt("pragma schema_version").value_or(0);
        m_db.exec("pragma writable_schema = 1;"
                  "delete from sqlite_master where type = 'table' and name = 'search_text';"
                  "pragma writable_schema = 0;");
        m_db.exec("pragma schema_version = " + std::to_string(version + 1));
    }
    for (const char* shadow : {"search_text_data", "search_text_idx", "search_text_docsize",
                               "search_text_config", "search_text_content", "search_doc"})
        m_db.exec(std::string("drop table if exists ") + shadow);
}

void SearchIndex::eachText(const TextVisitor& visit) {
    Statement exer = m_db.prepare("select A1, A15, jx from tab_exer");
    while (exer.step()) {
        const std::string id = exer.text(0);
        visit(TextSource::Question, id, plainOf(exer, 1));
        visit(TextSource::Explanation, id, plainOf(exer, 2));
    }
    Statement notes = m_db.prepare("select A1, A14 from tab_answ where A14 <> ''");
    while (notes.step())
        visit(TextSource::Note, notes.text(0), notes.text(1));
    Statement stems = m_db.prepare("select A1, A15 from tab_title");
    while (stems.step())
        visit(TextSource::Stem, stems.text(0), plainOf(stems, 1));
    Statement rules = m_db.prepare("select ftid, n from tab_rule");
    while (rules.step())
        visit(TextSource::Article, rules.text(0), plainOf(rules, 1));
}

void SearchIndex::build(const std::function<void(std::int64_t, std::int64_t)>& progress) {
    Transaction tx(m_db);
    drop();
    createTables();
    const std::int64_t total =
        m_db.scalarInt("select (select count(*) from tab_exer) * 2 + "
                       "(select count(*) from tab_answ where A14 <> '') + "
                       "(select count(*) from tab_title) + (select count(*) from tab_rule)")
            .value_or(0);
    std::int64_t done = 0;
    Statement insert = m_db.prepare("insert into search_doc (kind, ref, body) values (?, ?, ?)");
    eachText([&](TextSource source, const std::string& ref, const std::string& text) {
        const std::string_view body = richtext::trimmed(text);
        if (!body.empty()) {
            insert.bind(1, static_cast<int>(source)).bind(2, ref).bind(3, body);
            insert.run();
        }
        if (progress && ++done % kProgressStep == 0)
            progress(done, total);
    });
    // One pass over all texts is much faster than indexing them row by row.
    m_db.exec("insert into search_text (search_text) values ('rebuild');");
    m_db.exec(kTriggers);
    tx.commit();
    if (progress)
        progress(total, total);
}

void SearchIndex::put(TextSource source, std::string_view ref, std::string_view text) {
    const std::string body = std::string(richtext::trimmed(text));
    if (body.empty()) {
        m_db.prepare("delete from search_doc where kind = ? and ref = ?")
            .bind(1, static_cast<int>(source))
            .bind(2, ref)
            .run();
        return;
    }
    m_db.prepare("insert into search_doc (kind, ref, body) values (?1, ?2, ?3) "
                 "on conflict (kind, ref) do update set ref = excluded.ref, body = excluded.body "
                 "where body is not excluded.body or ref <> excluded.ref collate binary")
        .bind(1, static_cast<int>(source))
        .bind(2, ref)
        .bind(3, body)
        .run();
}

// Each text is filed under its row's own key, whatever letter case the caller used.
void SearchIndex::indexQuestion(std::string_view id) {
    Statement st = m_db.prepare("select A1, A15, jx from tab_exer where A1 = ?");
    st.bind(1, id);
    if (!st.step()) {
        put(TextSource::Question, id, {});
        put(TextSource::Explanation, id, {});
        return;
    }
    put(TextSource::Question, st.text(0), plainOf(st, 1));
    put(TextSource::Explanation, st.text(0), plainOf(st, 2));
}

void SearchIndex::indexNote(std::string_view id) {
    Statement st = m_db.prepare("select A1, A14 from tab_answ where A1 = ?");
    st.bind(1, id);
    if (st.step())
        put(TextSource::Note, st.text(0), st.isNull(1) ? std::string() : st.text(1));
    else
        put(TextSource::Note, id, {});
}

void SearchIndex::indexStem(std::string_view groupId) {
    Statement st = m_db.prepare("select A1, A15 from tab_title where A1 = ?");
    st.bind(1, groupId);
    if (st.step())
        put(TextSource::Stem, st.text(0), plainOf(st, 1));
    else
        put(TextSource::Stem, groupId, {});
}

void SearchIndex::indexArticle(std::string_view ftid) {
    Statement st = m_db.prepare("select ftid, n from tab_rule where ftid = ?");
    st.bind(1, ftid);
    if (st.step())
        put(TextSource::Article, st.text(0), plainOf(st, 1));
    else
        put(TextSource::Article, ftid, {});
}

void SearchIndex::questionChanged(std::string_view id) {
    if (exists())
        indexQuestion(id);
}

void SearchIndex::noteChanged(std::string_view id) {
    if (exists())
        indexNote(id);
}

void SearchIndex::stemChanged(std::string_view groupId) {
    if (exists())
        indexStem(groupId);
}

void SearchIndex::rowsOfAttached(std::string_view schemaName) {
    if (!exists())
        return;
    // The schema name is checked against the attached databases, never pasted from input.
    Statement known = m_db.prepare("select 1 from pragma_database_list where name = ?");
    known.bind(1, schemaName);
    if (!known.step())
        throw DbError("no attached database " + std::string(schemaName));
    const std::string schema(schemaName);
    std::vector<std::string> ids;
    Statement exer = m_db.prepare("select A1 from \"" + schema +
                                  "\".tab_exer union select A1 from \"" + schema + "\".tab_answ");
    while (exer.step())
        ids.push_back(exer.text(0));
    for (const auto& id : ids) {
        indexQuestion(id);
        indexNote(id);
    }
    Statement rules = m_db.prepare("select ftid from \"" + schema + "\".tab_rule");
    while (rules.step())
        indexArticle(rules.text(0));
}

std::string SearchIndex::phrase(std::string_view words) {
    std::string out = "\"";
    for (const char c : words) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::size_t SearchIndex::characters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

namespace {

struct Found {
    TextSource source;
    std::string ref;
    std::string body;
};

std::vector<Found> matches(Database& db, const std::string& words, std::size_t limit) {
    // Trigrams find runs of three or more characters; shorter ones need a scan of the texts.
    const bool indexed = SearchIndex::characters(words) >= 3;
    Statement st = db.prepare(
        indexed ? "select d.kind, d.ref, d.body from search_text join search_doc d "
                  "on d.id = search_text.rowid where search_text match ?1 "
                  "order by search_text.rowid limit ?2"
                : "select kind, ref, body from search_doc where instr(lower(body), lower(?1)) > 0 "
                  "order by id limit ?2");
    st.bind(1, indexed ? SearchIndex::phrase(words) : words);
    st.bind(2, static_cast<std::int64_t>(limit));
    std::vector<Found> found;
    while (st.step())
        found.push_back({static_cast<TextSource>(st.integer(0)), st.text(1), st.text(2)});
    return found;
}

} // namespace

SearchResults SearchIndex::search(std::string_view wordsIn, std::size_t limit) {
    SearchResults results;
    const std::string words = trimmedWords(wordsIn);
    if (words.empty() || !exists())
        return results;
    auto found = matches(m_db, words, limit + 1);
    if (found.size() > limit) {
        results.truncated = true;
        found.resize(limit);
    }
    Statement question = m_db.prepare("select a.A1, a.A10, k.C2 from tab_answ a "
                                      "left join tab_kmmc k on k.C1 = a.A10 where a.A1 = ?");
    Statement members = m_db.prepare(
        "select a.A1, a.A10, k.C2 from tab_answ a left join tab_kmmc k on k.C1 = a.A10 "
        "where a.A1 >= ?1 || '-' and a.A1 < ?1 || '.' order by a.A1");
    Statement article = m_db.prepare("select r.ftid, r.id, rtrim(r.sn), f.n from tab_rule r "
                                     "left join tab_fgmc f on f.id = r.id where r.ftid = ?");
    std::set<std::string> seen;
    auto addQuestions = [&](Statement& st, const Found& hit) {
        while (st.step()) {
            std::string id = st.text(0);
            if (!seen.insert(asciiLower(id)).second)
                continue;
            results.questions.push_back({std::move(id), st.text(1),
                                         st.isNull(2) ? std::string() : st.text(2), hit.source,
                                         snippetOf(hit.body, words)});
        }
        st.reset();
    };
    for (const auto& hit : found) {
        if (hit.source == TextSource::Article) {
            article.bind(1, hit.ref);
            if (article.step())
                results.articles.push_back({article.text(0), article.text(1), article.text(2),
                                            article.isNull(3) ? std::string() : article.text(3),
                                            snippetOf(hit.body, words)});
            article.reset();
        } else if (hit.source == TextSource::Stem) {
            members.bind(1, hit.ref);
            addQuestions(members, hit);
        } else {
            question.bind(1, hit.ref);
            addQuestions(question, hit);
        }
    }
    std::stable_sort(results.questions.begin(), results.questions.end(),
                     [](const QuestionHit& a, const QuestionHit& b) {
                         return std::tie(a.chapterCode, a.id) < std::tie(b.chapterCode, b.id);
                     });
    std::stable_sort(results.articles.begin(), results.articles.end(),
                     [](const ArticleHit& a, const ArticleHit& b) { return a.ftid < b.ftid; });
    return results;
}

namespace {

using Docs = std::map<std::pair<int, std::string>, std::string>;

Docs storedDocs(Database& db) {
    Docs docs;
    Statement st = db.prepare("select kind, ref, body from search_doc");
    while (st.step())
        docs[{static_cast<int>(st.integer(0)), st.text(1)}] = st.text(2);
    return docs;
}

std::string describe(const std::pair<int, std::string>& key) {
    static constexpr const char* kNames[] = {"",     "question", "explanation",
                                             "note", "stem",     "article"};
    const bool known = key.first >= 1 && key.first <= 5;
    return std::string(known ? kNames[key.first] : "unknown text") + " " + key.second;
}

/// FTS5's own check of the index against search_doc. It is asked for with an INSERT that
/// changes nothing, rolled back all the same.
std::string ftsProblem(Database& db, const std::atomic<bool>* stop) {
    const ExpectedDamage expected(db);
    if (stop)
        db.stopWhen(stop);
    std::string problem;
    try {
        Transaction tx(db);
        db.exec("insert into search_text (search_text, rank) values ('integrity-check', 1);");
    } catch (const DbError& error) {
        problem = stop && stop->load() ? "the check was stopped" : error.what();
    }
    if (stop)
        db.stopWhen(nullptr);
    return problem;
}

/// A copy of a database in memory, which may be written whatever the original allows; null
/// when stopped meanwhile.
std::unique_ptr<Database> copyInMemory(Database& db, const std::atomic<bool>* stop) {
    auto copy = std::make_unique<Database>(":memory:", Database::Mode::ReadWriteCreate);
    sqlite3_backup* backup = sqlite3_backup_init(copy->handle(), "main", db.handle(), "main");
    if (!backup)
        throw DbError(std::string("copy into memory: ") + sqlite3_errmsg(copy->handle()));
    // All pages in one step: one read transaction, which a writer meanwhile cannot restart.
    const int rc = sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK || rc != SQLITE_DONE)
        throw DbError(std::string("copy into memory: ") + sqlite3_errstr(rc));
    if (stop && stop->load())
        return nullptr;
    return copy;
}

} // namespace

std::string SearchIndex::integrityProblem(const std::atomic<bool>* stop) {
    if (!exists())
        return {};
    if (sqlite3_db_readonly(m_db.handle(), "main") != 1)
        return ftsProblem(m_db, stop);
    try {
        const auto copy = copyInMemory(m_db, stop);
        return copy ? ftsProblem(*copy, stop) : "the check was stopped";
    } catch (const DbError& error) {
        return error.what();
    }
}

std::vector<std::string> SearchIndex::differences() {
    std::vector<std::string> out;
    if (const auto missing = missingParts(); missing.size() == std::size(kParts)) {
        return out;
    } else if (!missing.empty()) {
        std::string names;
        for (const auto& part : missing)
            names += (names.empty() ? "" : ", ") + part;
        out.push_back("the search index is incomplete, without " + names +
                      "; it is built again when the program opens the bank");
        return out;
    }
    const Docs stored = storedDocs(m_db);
    Docs fresh;
    eachText([&](TextSource source, const std::string& ref, const std::string& text) {
        if (const auto body = richtext::trimmed(text); !body.empty())
            fresh[{static_cast<int>(source), ref}] = std::string(body);
    });
    for (const auto& [key, body] : fresh) {
        const auto it = stored.find(key);
        if (it == stored.end())
            out.push_back(describe(key) + " is missing from the search index");
        else if (it->second != body)
            out.push_back(describe(key) + " differs in the search index");
    }
    for (const auto& [key, body] : stored)
        if (!fresh.count(key))
            out.push_back(describe(key) + " is in the search index but not in the bank");
    if (const auto problem = integrityProblem(); !problem.empty())
        out.push_back("the search index does not match its texts: " + problem);
    return out;
}

} // namespace tessaro::store
