#include "BankUpgrade.h"

#include "Counters.h"
#include "Schema.h"
#include "SearchIndex.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace tessaro::store {

namespace {

// The schema name the update file is attached under.
constexpr const char* kAlias = "upd";

// The merged tables, in the order they are copied.
constexpr const char* kMergedTables[] = {"tab_kmmc", "tab_exer", "tab_answ", "tab_rule",
                                         "tab_fgmc"};
constexpr MergeStep kMergedSteps[] = {MergeStep::Syllabus, MergeStep::Contents,
                                      MergeStep::Questions, MergeStep::Points,
                                      MergeStep::Catalogue};

// Tables only a whole bank carries; a file holding one is a bank, not an update.
constexpr const char* kBankOnlyTables[] = {"tab_title", "tab_cj", "tab_rz", "tab_plan", "tab_tx1"};

// The knowledge-point columns of a question.
constexpr const char* kPointColumns[] = {"K3", "K4", "K5",  "K6",  "K7",
                                         "K8", "K9", "K10", "K11", "K12"};

/// A read-only SQLite URI for a file path. Everything but unreserved characters and "/" is
/// percent-encoded, so "?", "#" and "%" in a folder name stay part of the path.
std::string readOnlyUri(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).lexically_normal().string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?mode=ro";
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> columnsOf(Database& db, const char* schema, const char* table) {
    Statement st = db.prepare("select name from pragma_table_info(?1, ?2) order by cid");
    st.bind(1, table).bind(2, schema);
    std::vector<std::string> names;
    while (st.step())
        names.push_back(st.text(0));
    return names;
}

/// "select K3 ... union all select K4 ..." over a schema's questions: every knowledge point
/// named, once per naming, with the question's id.
std::string pointReferences(const std::string& schema) {
    std::string sql;
    for (const char* column : kPointColumns) {
        if (!sql.empty())
            sql += " union all ";
        sql += std::string("select A1, ") + column + " from " + schema + ".tab_answ where " +
               column + " <> ''";
    }
    return sql;
}

} // namespace

BankUpgrade::BankUpgrade(Database& bank) : m_bank(bank) {}

BankUpgrade::~BankUpgrade() {
    close();
}

bool BankUpgrade::open(const fs::path& file) {
    close();
    m_error.clear();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        m_error = "not a file: " + file.string();
        return false;
    }
    try {
        m_bank.prepare("attach database ?1 as upd").bind(1, readOnlyUri(file)).run();
        m_attached = true;
        if (isUpdateFile())
            return true;
    } catch (const DbError& error) {
        m_error = error.what();
    }
    close();
    return false;
}

bool BankUpgrade::isUpdateFile() {
    if (m_bank.scalarInt("pragma upd.application_id").value_or(0) != schema::kApplicationId) {
        m_error = "not a Tessaro update file";
        return false;
    }
    const auto version = m_bank.scalarInt("pragma upd.user_version").value_or(0);
    if (version < 1 || version > schema::kUpdateVersion) {
        m_error = "update file of unknown version " + std::to_string(version);
        return false;
    }
    std::set<std::string> tables;
    Statement st = m_bank.prepare("select lower(name) from upd.sqlite_master where type = 'table'");
    while (st.step())
        tables.insert(st.text(0));
    for (const char* table : kBankOnlyTables)
        if (tables.count(table)) {
            m_error = "a question bank, not an update file";
            return false;
        }
    if (!tables.count("tab_sj")) {
        m_error = "the update file has no tab_sj";
        return false;
    }
    return true;
}

std::optional<UpdateFinding> BankUpgrade::checkMakeUp(const std::atomic<bool>* stop) {
    if (!m_attached)
        return UpdateFinding{UpdateFault::Damaged, {}, {}, {}, "no update file is open"};
    if (m_madeUp)
        return std::nullopt;
    auto found = UpdateCheck(m_bank, kAlias, stop).structure();
    m_madeUp = !found;
    return found;
}

std::optional<UpdateFinding> BankUpgrade::check(const std::atomic<bool>* stop) {
    if (auto found = checkMakeUp(stop))
        return found;
    if (m_checked)
        return std::nullopt;
    auto found = UpdateCheck(m_bank, kAlias, stop).rows();
    m_checked = !found;
    return found;
}

void BankUpgrade::close() {
    m_madeUp = m_checked = false;
    if (!m_attached)
        return;
    try {
        m_bank.exec("detach database upd");
    } catch (const DbError&) {
        // Detaching only fails while a statement on the file is still open; none outlives the
        // calls of this class.
    }
    m_attached = false;
}

UpdateIdentity BankUpgrade::identity() {
    Statement st = m_bank.prepare("select sjbs, cpbs from upd.tab_sj limit 1");
    if (!st.step())
        return {};
    return {st.text(0), st.text(1)};
}

bool BankUpgrade::productKnown(const std::string& cpbs) {
    return m_bank.prepare("select 1 from main.tab_sj where cpbs = ?1").bind(1, cpbs).step();
}

bool BankUpgrade::alreadyApplied(const std::string& sjbs) {
    return m_bank.prepare("select 1 from main.tab_sj where sjbs = ?1").bind(1, sjbs).step();
}

std::int64_t BankUpgrade::questionCount() {
    try {
        return m_bank.scalarInt("select count(*) from upd.tab_answ").value_or(0);
    } catch (const DbError&) {
        return 0;
    }
}

bool BankUpgrade::sameColumns(const char* table) {
    auto names = [](std::vector<std::string> columns) {
        std::set<std::string> out;
        for (auto& column : columns)
            out.insert(lower(std::move(column)));
        return out;
    };
    const auto update = names(columnsOf(m_bank, kAlias, table));
    if (update.empty()) {
        m_error = std::string("the update file has no ") + table;
        return false;
    }
    if (update != names(columnsOf(m_bank, "main", table))) {
        m_error = std::string("the columns of ") + table + " differ from the bank's";
        return false;
    }
    return true;
}

void BankUpgrade::copyTable(const char* table) {
    std::string list;
    for (const auto& column : columnsOf(m_bank, "main", table))
        if (!UpdateCheck::isLearnerColumn(table, column))
            list += (list.empty() ? "" : ", ") + quoted(column);
    m_bank.exec(std::string("insert into main.") + table + " (" + list + ") select " + list +
                " from upd." + table);
}

// The keys whose question counters the merge changes: the syllabus rows the update adds or puts
// questions below (each chapter code of its questions and the codes leading to it), the points
// it adds or its questions name, and the catalogue entries it adds or above those points. The
// counters module recounts them over the merged tables.
void BankUpgrade::recountCounters() {
    const auto column = [this](const std::string& sql) {
        std::vector<std::string> values;
        for (Statement st = m_bank.prepare(sql); st.step();)
            if (!st.isNull(0) && !st.text(0).empty())
                values.push_back(st.text(0));
        return values;
    };
    std::vector<std::string> chapters = column("select C1 from upd.tab_kmmc");
    for (const auto& code : column("select distinct A10 from upd.tab_answ"))
        for (auto& prefix : Counters::chapterAndParents(code))
            chapters.push_back(std::move(prefix));
    std::vector<std::string> points = column("select ftid from upd.tab_rule");
    std::vector<std::string> named =
        column("with refs (A1, p) as (" + pointReferences("upd") + ") select distinct p from refs");
    points.insert(points.end(), named.begin(), named.end());
    std::vector<std::string> entries = column("select id from upd.tab_fgmc");
    for (auto& entry : Counters::entriesOfPoints(points))
        entries.push_back(std::move(entry));
    Counters counters(m_bank);
    counters.recountChapters(chapters);
    counters.recountPoints(points, entries);
}

bool BankUpgrade::merge(const UpdateIdentity& identity,
                        const std::function<void(MergeStep)>& onStep) {
    m_error.clear();
    auto step = [&](MergeStep s) {
        if (onStep)
            onStep(s);
    };
    try {
        if (!m_attached) {
            m_error = "no update file is open";
            return false;
        }
        if (const auto found = check()) {
            m_error = found->describe();
            return false;
        }
        for (const char* table : kMergedTables)
            if (!sameColumns(table))
                return false;
        Transaction tx(m_bank);
        for (std::size_t i = 0; i < std::size(kMergedTables); ++i) {
            step(kMergedSteps[i]);
            copyTable(kMergedTables[i]);
        }
        step(MergeStep::Counters);
        SearchIndex(m_bank).rowsOfAttached("upd");
        recountCounters();
        step(MergeStep::Identity);
        m_bank.prepare("insert into main.tab_sj (sjbs, cpbs) values (?1, ?2)")
            .bind(1, identity.sjbs)
            .bind(2, identity.cpbs)
            .run();
        tx.commit();
        return true;
    } catch (const DbError& error) {
        m_error = error.what();
        return false;
    }
}

} // namespace tessaro::store
