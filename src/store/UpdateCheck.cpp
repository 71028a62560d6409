#include "UpdateCheck.h"

#include "IdRules.h"
#include "QuestionTypes.h"
#include "Schema.h"
#include "richtext/RtfReader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace tessaro::store {

namespace {

// The longest texts the program writes into the merged tables, with room to spare: names and
// labels, the answer key, the identity, and rich text (pictures included).
constexpr std::size_t kMaxName = 1000;
constexpr std::size_t kMaxKey = 100;
constexpr std::size_t kMaxIdentity = 100;
constexpr std::size_t kMaxRichText = 32 * 1024 * 1024;

constexpr const char* kMergedTables[] = {"tab_kmmc", "tab_exer", "tab_answ", "tab_rule",
                                         "tab_fgmc"};
constexpr const char* kPointColumns[] = {"K3", "K4", "K5",  "K6",  "K7",
                                         "K8", "K9", "K10", "K11", "K12"};

const std::map<std::string, std::set<std::string>>& learnerColumns() {
    static const std::map<std::string, std::set<std::string>> columns{
        {"tab_answ", {"a14", "e1", "e2", "e2_1", "e3", "e4", "f1", "csbs", "ecount"}},
        {"tab_kmmc", {"c4", "d1", "d2", "c6"}},
        {"tab_rule", {"q1", "q2", "q4"}},
        {"tab_fgmc", {"q1", "q2", "q4"}},
    };
    return columns;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// The schema of a fresh update file: every table and index it may hold, with their columns.
struct Layout {
    std::map<std::string, std::vector<std::string>> columns; ///< lower-case names
    std::map<std::string, std::string> indexes;              ///< index name → its statement
};

const Layout& updateLayout() {
    static const Layout layout = [] {
        Layout out;
        Database reference(":memory:", Database::Mode::ReadWriteCreate);
        schema::createUpdateFile(reference);
        Statement st = reference.prepare("select type, lower(name), sql from sqlite_master");
        while (st.step()) {
            if (st.text(0) == "index" && !st.isNull(2))
                out.indexes[st.text(1)] = st.text(2);
            else if (st.text(0) == "table")
                out.columns[st.text(1)] = {};
        }
        for (auto& [table, names] : out.columns) {
            Statement info = reference.prepare("select lower(name) from pragma_table_info(?)");
            info.bind(1, table);
            while (info.step())
                names.push_back(info.text(0));
        }
        return out;
    }();
    return layout;
}

bool isText(const Value& value) {
    return std::holds_alternative<std::string>(value);
}

bool isInteger(const Value& value) {
    return std::holds_alternative<std::int64_t>(value);
}

bool isNull(const Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

const std::string& text(const Value& value) {
    static const std::string none;
    return isText(value) ? std::get<std::string>(value) : none;
}

/// The value as the key of a row in a finding.
std::string keyText(const Value& value) {
    if (isNull(value))
        return "NULL";
    if (isInteger(value))
        return std::to_string(std::get<std::int64_t>(value));
    if (std::holds_alternative<double>(value))
        return std::to_string(std::get<double>(value));
    if (isText(value))
        return text(value).substr(0, 40);
    return "blob";
}

bool isCode(std::string_view code) {
    return std::all_of(code.begin(), code.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

Blob bytesOf(const Value& value) {
    if (isText(value))
        return Blob(text(value).begin(), text(value).end());
    if (std::holds_alternative<Blob>(value))
        return std::get<Blob>(value);
    return {};
}

std::size_t sizeOf(const Value& value) {
    if (isText(value))
        return text(value).size();
    if (std::holds_alternative<Blob>(value))
        return std::get<Blob>(value).size();
    return 0;
}

} // namespace

/// The keys of the file's rows and of the bank's, as they are written: a reference must name
/// its row exactly, as `tessaro-bank check` requires.
struct UpdateCheck::Keys {
    std::set<std::string> chapters, entries, points, questions, contents;
    std::set<std::string> bankChapters, bankEntries, bankPoints, bankGroups;

    bool chapter(const std::string& code) const {
        return chapters.count(code) || bankChapters.count(code);
    }
    bool entry(const std::string& id) const { return entries.count(id) || bankEntries.count(id); }
    bool point(const std::string& id) const { return points.count(id) || bankPoints.count(id); }
};

std::string UpdateFinding::describe() const {
    std::string out = table.empty() ? "update file" : table;
    if (!row.empty())
        out += " [" + row + "]";
    if (!column.empty())
        out += " " + column;
    return out + ": " + detail;
}

UpdateCheck::UpdateCheck(Database& db, std::string schema, const std::atomic<bool>* stop)
    : m_db(db), m_schema(std::move(schema)), m_stop(stop), m_keys(std::make_unique<Keys>()) {}

UpdateCheck::~UpdateCheck() = default;

bool UpdateCheck::isLearnerColumn(std::string_view table, std::string_view column) {
    const auto it = learnerColumns().find(lower(table));
    return it != learnerColumns().end() && it->second.count(lower(column));
}

std::string UpdateCheck::richTextProblem(const Blob& bytes) {
    const richtext::ReadResult result = richtext::readRtf(std::span(bytes));
    if (!result.isRtf)
        return "it does not begin with \"{\\rtf\"";
    std::string out;
    for (const auto& warning : result.warnings)
        out += (out.empty() ? "" : "; ") + warning;
    return out;
}

std::string UpdateCheck::from(const char* table) const {
    return " from \"" + m_schema + "\"." + table;
}

bool UpdateCheck::stopped() const {
    return m_stop && m_stop->load();
}

std::optional<UpdateFinding> UpdateCheck::structure() {
    try {
        if (auto found = makeUp())
            return found;
    } catch (const DbError& error) {
        return UpdateFinding{UpdateFault::Damaged, {}, {}, {}, error.what()};
    }
    return integrity();
}

std::optional<UpdateFinding> UpdateCheck::makeUp() {
    const Layout& layout = updateLayout();
    std::vector<std::string> tables;
    {
        Statement st = m_db.prepare("select type, name, sql" + from("sqlite_master"));
        while (st.step()) {
            const std::string type = st.text(0), name = st.text(1);
            const std::string key = lower(name);
            const std::string sql = st.isNull(2) ? std::string() : st.text(2);
            if (type == "table" && key.starts_with("sqlite_"))
                continue;
            if (type == "table" && !lower(sql).starts_with("create virtual") &&
                layout.columns.count(key)) {
                tables.push_back(name);
                continue;
            }
            // Indexes SQLite makes for keys have no statement; others must be an update file's.
            if (type == "index" &&
                (sql.empty() || (layout.indexes.count(key) && layout.indexes.at(key) == sql)))
                continue;
            return UpdateFinding{UpdateFault::NotPlain,
                                 name,
                                 {},
                                 {},
                                 "a " + type + " that update files do not hold"};
        }
    }
    // Columns computed from expressions would run the file's own code whenever a row is read.
    for (const auto& table : tables) {
        Statement st =
            m_db.prepare("select name from pragma_table_xinfo(?1, ?2) where hidden <> 0");
        st.bind(1, table).bind(2, m_schema);
        if (st.step())
            return UpdateFinding{UpdateFault::NotPlain, table, {}, st.text(0), "a computed column"};
    }
    return std::nullopt;
}

std::optional<UpdateFinding> UpdateCheck::integrity() {
    m_db.stopWhen(m_stop);
    try {
        Statement st = m_db.prepare("pragma \"" + m_schema + "\".integrity_check(1)");
        const std::string verdict = st.step() ? st.text(0) : "no verdict";
        m_db.stopWhen(nullptr);
        if (verdict != "ok")
            return UpdateFinding{UpdateFault::Damaged, {}, {}, {}, "damaged: " + verdict};
    } catch (const DbError& error) {
        m_db.stopWhen(nullptr);
        if (stopped())
            return UpdateFinding{UpdateFault::Stopped, {}, {}, {}, "the check was stopped"};
        return UpdateFinding{UpdateFault::Damaged, {}, {}, {}, error.what()};
    }
    return std::nullopt;
}

bool UpdateCheck::sameColumns(const char* table) {
    std::vector<std::string> names;
    Statement st = m_db.prepare("select lower(name) from pragma_table_info(?1, ?2)");
    st.bind(1, table).bind(2, m_schema);
    while (st.step())
        names.push_back(st.text(0));
    std::vector<std::string> expected = updateLayout().columns.at(table);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    return !names.empty() && names == expected;
}

std::optional<UpdateFinding> UpdateCheck::rows() {
    try {
        for (const char* table : kMergedTables)
            if (!sameColumns(table))
                return std::nullopt; // the merge refuses it with the columns as its reason
        loadKeys();
        for (auto check : {&UpdateCheck::chapters, &UpdateCheck::entries, &UpdateCheck::points,
                           &UpdateCheck::questions, &UpdateCheck::contents, &UpdateCheck::identity})
            if (auto found = (this->*check)())
                return found;
    } catch (const DbError& error) {
        return UpdateFinding{UpdateFault::Damaged, {}, {}, {}, error.what()};
    }
    return std::nullopt;
}

void UpdateCheck::loadKeys() {
    auto load = [&](const std::string& sql, std::set<std::string>& keys) {
        Statement st = m_db.prepare(sql);
        while (st.step())
            if (isText(st.value(0)))
                keys.insert(st.text(0));
    };
    load("select C1" + from("tab_kmmc"), m_keys->chapters);
    load("select id" + from("tab_fgmc"), m_keys->entries);
    load("select ftid" + from("tab_rule"), m_keys->points);
    load("select A1" + from("tab_answ"), m_keys->questions);
    load("select A1" + from("tab_exer"), m_keys->contents);
    load("select C1 from main.tab_kmmc", m_keys->bankChapters);
    load("select id from main.tab_fgmc", m_keys->bankEntries);
    load("select ftid from main.tab_rule", m_keys->bankPoints);
    load("select A1 from main.tab_title", m_keys->bankGroups);
}

namespace {

/// Reads the rows of one table and collects the first finding, naming the row by its key.
class RowReader {
public:
    RowReader(const char* table, const Statement& st, const std::atomic<bool>* stop)
        : m_table(table), m_st(st), m_stop(stop) {}

    Value at(int column) const { return m_st.value(column); }
    const std::string& key() const { return m_key; }
    void setKey(const Value& key) { m_key = keyText(key); }

    std::optional<UpdateFinding> fault(UpdateFault fault, const char* column,
                                       std::string detail) const {
        return UpdateFinding{fault, m_table, m_key, column ? column : "", std::move(detail)};
    }

    /// NULL or text no longer than the bound.
    std::optional<UpdateFinding> optionalText(int index, const char* column,
                                              std::size_t most) const {
        const Value value = at(index);
        if (isNull(value))
            return std::nullopt;
        if (!isText(value))
            return fault(UpdateFault::BadValue, column, "must be text");
        if (text(value).size() > most)
            return fault(UpdateFault::TooLong, column,
                         "is longer than " + std::to_string(most) + " bytes");
        return std::nullopt;
    }

    /// Text, not empty, no longer than the bound.
    std::optional<UpdateFinding> requiredText(int index, const char* column,
                                              std::size_t most) const {
        const Value value = at(index);
        if (!isText(value) || text(value).empty())
            return fault(UpdateFault::BadValue, column, "must be text that is not empty");
        return optionalText(index, column, most);
    }

    std::optional<UpdateFinding> optionalInteger(int index, const char* column) const {
        const Value value = at(index);
        if (isNull(value) || isInteger(value))
            return std::nullopt;
        return fault(UpdateFault::BadValue, column, "must be a whole number");
    }

    /// NULL or rich text the reader reads; `required` refuses NULL too.
    std::optional<UpdateFinding> richText(int index, const char* column, bool required) const {
        const Value value = at(index);
        if (isNull(value))
            return required ? fault(UpdateFault::BadValue, column, "must hold rich text")
                            : std::nullopt;
        if (!isText(value) && !std::holds_alternative<Blob>(value))
            return fault(UpdateFault::NotRichText, column, "is not rich text");
        if (sizeOf(value) > kMaxRichText)
            return fault(UpdateFault::TooLong, column, "rich text is longer than 32 MiB");
        if (std::string problem = UpdateCheck::richTextProblem(bytesOf(value)); !problem.empty())
            return fault(UpdateFault::NotRichText, column, "is not readable rich text: " + problem);
        return std::nullopt;
    }

    bool stopped() const { return m_stop && m_stop->load(); }

private:
    const char* m_table;
    const Statement& m_st;
    const std::atomic<bool>* m_stop;
    std::string m_key;
};

} // namespace

std::optional<UpdateFinding> UpdateCheck::chapters() {
    Statement st = m_db.prepare("select C1, C1_1, C2, C7, jx, bh" + from("tab_kmmc"));
    RowReader row("tab_kmmc", st, m_stop);
    std::set<std::string> seen;
    while (st.step()) {
        if (row.stopped())
            return row.fault(UpdateFault::Stopped, nullptr, "the check was stopped");
        const Value key = row.at(0);
        row.setKey(key);
        const std::string code = text(key);
        if (!isText(key) || !isCode(code) ||
            (code.size() != 1 && code.size() != 2 && code.size() != 4 && code.size() != 6))
            return row.fault(UpdateFault::BadValue, "C1",
                             "a chapter code has 1, 2, 4 or 6 letters or digits");
        if (!seen.insert(lower(code)).second)
            return row.fault(UpdateFault::BadValue, "C1", "the code is there twice");
        if (code.size() > 1) {
            const std::string parent = code.substr(0, code.size() == 2 ? 1 : code.size() - 2);
            if (!m_keys->chapter(parent))
                return row.fault(UpdateFault::Dangling, "C1",
                                 "its parent row \"" + parent + "\" is nowhere");
        }
        if (auto found = row.optionalText(1, "C1_1", kMaxName))
            return found;
        if (auto found = row.optionalText(2, "C2", kMaxName))
            return found;
        if (auto found = row.optionalText(3, "C7", kMaxName))
            return found;
        if (auto found = row.richText(4, "jx", false))
            return found;
        if (auto found = row.optionalInteger(5, "bh"))
            return found;
    }
    return std::nullopt;
}

std::optional<UpdateFinding> UpdateCheck::entries() {
    Statement st = m_db.prepare("select id, n, bh" + from("tab_fgmc"));
    RowReader row("tab_fgmc", st, m_stop);
    while (st.step()) {
        if (row.stopped())
            return row.fault(UpdateFault::Stopped, nullptr, "the check was stopped");
        const Value key = row.at(0);
        row.setKey(key);
        const std::string id = text(key);
        if (!isText(key) || !isCode(id) || (id.size() != 2 && id.size() != 4 && id.size() != 6))
            return row.fault(UpdateFault::BadValue, "id",
                             "a catalogue id has 2, 4 or 6 letters or digits");
        const std::string top = id.substr(0, 2);
        if (id.size() > 2 && !m_keys->entry(top))
            return row.fault(UpdateFault::Dangling, "id",
                             "its top entry \"" + top + "\" is nowhere");
        if (auto found = row.optionalText(1, "n", kMaxName))
            return found;
        if (auto found = row.optionalInteger(2, "bh"))
            return found;
    }
    return std::nullopt;
}

std::optional<UpdateFinding> UpdateCheck::points() {
    Statement st = m_db.prepare("select ftid, id, sn, n" + from("tab_rule"));
    RowReader row("tab_rule", st, m_stop);
    while (st.step()) {
        if (row.stopped())
            return row.fault(UpdateFault::Stopped, nullptr, "the check was stopped");
        const Value key = row.at(0);
        row.setKey(key);
        const std::string ftid = text(key);
        if (!isText(key) || !isCode(ftid) || ftid.size() <= 6 || ftid.size() > ids::kMaxPointId)
            return row.fault(UpdateFault::BadValue, "ftid",
                             "a point id has 7 to 12 letters or digits");
        const Value entryValue = row.at(1);
        const std::string entry = text(entryValue);
        if (!isText(entryValue) || entry.size() != 6 || ftid.substr(0, 6) != entry)
            return row.fault(UpdateFault::BadValue, "id",
                             "a point belongs to the six-character section its id begins with");
        for (const std::string& needed : {entry, entry.substr(0, 2)})
            if (!m_keys->entry(needed))
                return row.fault(UpdateFault::Dangling, "id",
                                 "its catalogue entry \"" + needed + "\" is nowhere");
        if (auto found = row.optionalText(2, "sn", kMaxName))
            return found;
        if (auto found = row.richText(3, "n", false))
            return found;
    }
    return std::nullopt;
}

std::optional<UpdateFinding> UpdateCheck::questions() {
    std::string columns = "A1, A2, A2_1, A10, A13, xx";
    for (const char* column : kPointColumns)
        columns += std::string(", ") + column;
    Statement st = m_db.prepare("select " + columns + from("tab_answ"));
    RowReader row("tab_answ", st, m_stop);
    std::set<std::string> seen;
    while (st.step()) {
        if (row.stopped())
            return row.fault(UpdateFault::Stopped, nullptr, "the check was stopped");
        const Value key = row.at(0);
        row.setKey(key);
        const std::string id = text(key);
        if (!isText(key))
            return row.fault(UpdateFault::BadValue, "A1", "a question id is text");
        if (std::string problem = ids::questionIdProblem(id); !problem.empty())
            return row.fault(UpdateFault::BadValue, "A1", problem);
        if (!seen.insert(lower(id)).second)
            return row.fault(UpdateFault::BadValue, "A1", "the id is there twice");
        if (ids::isMemberId(id) && !m_keys->bankGroups.count(id.substr(0, ids::kGroupIdLength)))
            return row.fault(UpdateFault::Dangling, "A1", "its group is not in the bank");
        if (!m_keys->contents.count(id))
            return row.fault(UpdateFault::Dangling, "A1", "it has no tab_exer row");
        if (auto found = row.requiredText(1, "A2", kMaxKey))
            return found;
        const Value type = row.at(4);
        const std::int64_t code = isInteger(type) ? std::get<std::int64_t>(type) : 0;
        if (code != static_cast<int>(code) || !findQuestionType(static_cast<int>(code)))
            return row.fault(UpdateFault::UnknownType, "A13", "not a question type");
        const Value options = row.at(2);
        const bool choice = isChoiceType(static_cast<int>(code));
        if (choice && (!isInteger(options) || std::get<std::int64_t>(options) < 2 ||
                       std::get<std::int64_t>(options) > 6))
            return row.fault(UpdateFault::BadValue, "A2_1", "a choice offers 2 to 6 options");
        if (auto found = row.optionalInteger(2, "A2_1"))
            return found;
        const Value chapter = row.at(3);
        if (!isText(chapter) || text(chapter).size() < 3 || !m_keys->chapter(text(chapter)))
            return row.fault(UpdateFault::Dangling, "A10", "names no chapter row");
        if (auto found = row.optionalInteger(5, "xx"))
            return found;
        bool gap = false;
        for (int k = 0; k < 10; ++k) {
            const Value point = row.at(6 + k);
            if (isNull(point) || (isText(point) && text(point).empty())) {
                gap = true;
                continue;
            }
            if (gap)
                return row.fault(UpdateFault::BadValue, kPointColumns[k],
                                 "follows an empty knowledge-point column");
            if (!isText(point) || !m_keys->point(text(point)))
                return row.fault(UpdateFault::Dangling, kPointColumns[k],
                                 "names no knowledge point");
        }
    }
    return std::nullopt;
}

std::optional<UpdateFinding> UpdateCheck::contents() {
    Statement st = m_db.prepare("select A1, A15, jx" + from("tab_exer"));
    RowReader row("tab_exer", st, m_stop);
    while (st.step()) {
        if (row.stopped())
            return row.fault(UpdateFault::Stopped, nullptr, "the check was stopped");
        const Value key = row.at(0);
        row.setKey(key);
        if (!isText(key) || !m_keys->questions.count(text(key)))
            return row.fault(UpdateFault::Dangling, "A1", "has no tab_answ row");
        if (auto found = row.richText(1, "A15", true))
            return found;
        if (auto found = row.richText(2, "jx", false))
            return found;
    }
    return std::nullopt;
}

std::optional<UpdateFinding> UpdateCheck::identity() {
    Statement st = m_db.prepare("select sjbs, cpbs" + from("tab_sj"));
    RowReader row("tab_sj", st, m_stop);
    while (st.step()) {
        row.setKey(row.at(0));
        if (auto found = row.requiredText(0, "sjbs", kMaxIdentity))
            return found;
        if (auto found = row.requiredText(1, "cpbs", kMaxIdentity))
            return found;
    }
    return std::nullopt;
}

} // namespace tessaro::store
