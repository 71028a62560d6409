#pragma once

#include "BankOutput.h"
#include "BankRows.h"
#include "BankSource.h"

#include <functional>
#include <set>
#include <string>

namespace tessaro::bank {

/// The items of a six-character chapter that the source gives none itself, made when the
/// resolver reaches the chapter (so a large source need not be held whole).
using ChapterItems = std::function<std::vector<Item>(const Chapter&)>;

/// Checks a source and turns it into rows: assigns ids and orders, validates codes, answers and
/// references, and stores rich text. Throws SourceError at the first problem, naming its place.
class SourceResolver {
public:
    /// Questions and stems go to the sink as they are resolved; `items` (when given) supplies
    /// the items of chapters that list none.
    SourceResolver(const BankSource& source, BankOutput output, QuestionRowSink& sink,
                   ChapterItems items = {});

    /// The syllabus and catalogue rows, once every question has gone to the sink.
    BankRows resolve();

private:
    void catalogueEntry(const CatalogueEntry& entry, const std::string& parent);
    void addPoint(const Point& point, const std::string& section, int n);
    void chapter(const Chapter& row, const std::string& parent, int& order);
    void chapterItems(const Chapter& row);
    void question(const Question& q, const std::string& id, const std::string& chapter,
                  int position, const std::string& group);
    std::string answerOf(const Question& q) const;
    void checkPoints(const Question& q) const;
    store::Blob questionText(const Question& q) const;
    void checkFullBank() const;

    const BankSource& m_source;
    BankOutput m_output;
    QuestionRowSink& m_sink;
    ChapterItems m_items;
    BankRows m_rows;
    std::set<std::string> m_entryIds, m_pointIds, m_chapterCodes, m_questionIds, m_groupIds;
};

} // namespace tessaro::bank
