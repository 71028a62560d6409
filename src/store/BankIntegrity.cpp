#include "BankIntegrity.h"

#include "Database.h"
#include "Schema.h"
#include "SearchIndex.h"

namespace tessaro::store::integrity {

std::string problemOf(Database& db, const std::atomic<bool>* stop) {
    const auto inspection = schema::inspectBank(db);
    if (inspection.problem != schema::BankProblem::None)
        return inspection.detail;
    db.stopWhen(stop);
    try {
        // The first lines say where: a heading names the database, the next the page.
        Statement st = db.prepare("pragma integrity_check(3)");
        std::string verdict;
        while (st.step())
            verdict += (verdict.empty() ? "" : "; ") + st.text(0);
        db.stopWhen(nullptr);
        return verdict == "ok" ? std::string() : "damaged: " + verdict;
    } catch (const DbError& error) {
        db.stopWhen(nullptr);
        if (stop && stop->load())
            return "the check was stopped";
        return std::string("damaged: ") + error.what();
    }
}

std::string problemOfFile(const std::filesystem::path& file, const std::atomic<bool>* stop) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return "no file at " + file.string();
    try {
        Database db(file.string(), Database::Mode::ReadOnly);
        return problemOf(db, stop);
    } catch (const DbError& error) {
        return error.what();
    }
}

namespace {

Verdict check(const std::filesystem::path& bank, const std::atomic<bool>& stop) {
    Verdict verdict;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(bank, ec))
        return {"no file at " + bank.string(), {}};
    try {
        Database db(bank.string(), Database::Mode::ReadOnly);
        verdict.bank = problemOf(db, &stop);
        const auto size = std::filesystem::file_size(bank, ec);
        if (verdict.bank.empty() && !stop.load() && !ec &&
            size <= BackgroundCheck::kIndexCheckLimit)
            verdict.searchIndex = SearchIndex(db).integrityProblem(&stop);
    } catch (const DbError& error) {
        verdict.bank = error.what();
    }
    return verdict;
}

} // namespace

BackgroundCheck::BackgroundCheck(std::filesystem::path bank,
                                 std::function<void(const Verdict&)> done)
    : m_thread([this, bank = std::move(bank), done = std::move(done)] {
          const Verdict verdict = check(bank, m_stop);
          if (!m_stop.load() && done)
              done(verdict);
          m_finished = true;
      }) {}

BackgroundCheck::~BackgroundCheck() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace tessaro::store::integrity
