#pragma once

#include "Exporter.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tessaro::importing {

/// What the export window asks: which questions, in which format, named how and saved where.
struct ExportChoices {
    enum class What { WrongBook, Chapter, Own, Bookmarks };
    enum class Format { Docx, Xlsx, Csv, Gift };

    What what = What::WrongBook;
    /// The chapter (or subject) code the questions are taken from; empty means the whole bank.
    std::string chapter;
    /// Wrong questions only: answered wrongly on this day (YYYY-MM-DD) or later.
    std::optional<std::string> since;
    /// Wrong questions only: answered wrongly at least this many times in a row (1 = all).
    int wrongTimes = 1;
    Format format = Format::Docx;
    AnswerPlacement placement = AnswerPlacement::AfterPageBreak;
    std::string name = "错题本";
    std::filesystem::path folder;
};

/// The file name first offered for a kind of export ("错题本", "章节试题" …).
std::string defaultNameOf(ExportChoices::What what);
/// The format first offered: the wrong list and the bookmarks are read and printed, a chapter
/// or one's own questions go to a table first.
ExportChoices::Format defaultFormatOf(ExportChoices::What what);

/// The file extension of a format, with its dot.
std::string extensionOf(ExportChoices::Format format);
/// Whether the answers can be placed (the wrong-question book only).
bool placesAnswers(ExportChoices::Format format);
/// Why the choices cannot be exported, in the learner's words, or "" when they can.
std::string problemWith(const ExportChoices& choices);
/// The exporter's request for choices that have no problem.
ExportRequest requestFor(const ExportChoices& choices);

} // namespace tessaro::importing
