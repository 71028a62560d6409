#pragma once

#include "BankRows.h"
#include "BankSource.h"
#include "store/Database.h"

#include <map>
#include <optional>
#include <string>

namespace tessaro::bank {

/// Writes resolved rows into the tables of a bank or update file; every counter is computed
/// from the rows themselves, every learner-state column gets its initial value. Questions are
/// written as they arrive and only their counts are kept, so the syllabus and catalogue rows,
/// whose counters they make, are written after the last question.
class BankWriter : public QuestionRowSink {
public:
    explicit BankWriter(store::Database& db);

    void question(const AnswerRow& answer, const ContentRow& content) override;
    void stem(const std::string& groupId, const store::Blob& stem) override;

    void syllabus(const BankRows& rows, bool withReservedRow);
    void catalogue(const BankRows& rows);
    void identity(const BankSource& source);
    void settings(const BankSource& source);

private:
    store::Database& m_db;
    store::Statement m_answer, m_content;
    std::optional<store::Statement> m_stem;     ///< update files have no stems table
    std::map<std::string, int> m_chapterCounts; ///< questions below each syllabus code
    std::map<std::string, int> m_pointCounts;   ///< questions naming each point
    std::map<std::string, int> m_entryCounts;   ///< questions below each catalogue entry
};

} // namespace tessaro::bank
