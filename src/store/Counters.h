#pragma once

#include "Database.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

/// The question counters the rows determine: C3 of the syllabus rows (questions whose chapter
/// code begins with the row's code), q of the knowledge points (namings in K3..K12) and q of the
/// catalogue entries (questions naming a point that begins with the entry's id). Every write
/// that adds questions or changes what they name keeps these through this one class, inside its
/// own transaction. Answer counters (C4, D1, D2, q1, q2, q4) move with answers and are not here.
class Counters {
public:
    explicit Counters(Database& db) : m_db(db) {}

    /// One new question: C3 + 1 on its chapter and each of its leading codes, q + 1 on each
    /// point per naming, q + 1 on each catalogue entry of its points (each entry once).
    void addQuestion(std::string_view chapter, const std::vector<std::string>& points);

    /// Many new questions at once: the increments of addQuestion summed, one update per row.
    struct NewKeys {
        std::string chapter;
        std::vector<std::string> points;
    };
    void addQuestions(const std::vector<NewKeys>& questions);

    /// Sets C3 of these syllabus rows to the questions below them.
    void recountChapters(const std::vector<std::string>& codes);
    /// Sets q of these points and catalogue entries from the questions.
    void recountPoints(const std::vector<std::string>& points,
                       const std::vector<std::string>& entries);

    /// What recountPoints would set, without writing: the maps come with their keys.
    void countPoints(std::map<std::string, std::int64_t>& points,
                     std::map<std::string, std::int64_t>& entries);
    /// What recountChapters would set for one code.
    std::int64_t countChapter(std::string_view code);

    /// A chapter code and each of its leading codes, longest first.
    static std::vector<std::string> chapterAndParents(std::string_view chapter);
    /// The catalogue entries of points at the levels the counters use: their first two, four and
    /// six characters, each once, in that order.
    static std::vector<std::string> entriesOfPoints(const std::vector<std::string>& points);

private:
    Database& m_db;
};

} // namespace tessaro::store
