#pragma once

#include "store/PointCatalogueStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::points {

/// The note shown for an article that no question refers to.
inline constexpr const char* kNoQuestionsNote = "虽然针对该内容的习题没有，您仍要仔细阅读！";

/// A counter as the catalogue grid shows it: right-aligned in nine characters (longer values
/// unpadded).
std::string counterText(const std::string& value);

/// The least question count of a key article of an entry: the entry's question count (as the
/// grid shows it) divided by its number of articles, truncated, and at least 1. A count that is
/// not a whole number, or an unknown number of articles, gives 1.
int keyThreshold(const std::string& entryQuestions, std::optional<std::int64_t> articleCount);

/// Entries whose trimmed code has one or two characters are headings and cannot be opened.
bool isOpenableEntry(const std::string& entryId);

/// The first name, from the top, that contains the trimmed search text (case-sensitive);
/// nothing for an empty search or no match.
std::optional<int> findRow(const std::vector<std::string>& names, const std::string& search);

/// The article's short name without trailing blanks.
std::string articleName(const store::ArticleRow& article);

/// The article list's item: the name, followed by "(q)" when questions refer to the article.
std::string articleLabel(const store::ArticleRow& article);

/// The note line of an article with questions: its four counters.
std::string ArticleNote(const store::ArticleRow& article);

/// The note line of any article: ArticleNote, or kNoQuestionsNote when no question refers to it.
std::string noteFor(const store::ArticleRow& article);

/// Text without trailing blanks.
std::string trimRight(const std::string& text);

} // namespace tessaro::points
