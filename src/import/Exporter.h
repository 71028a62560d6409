#pragma once

#include "ImportItem.h"
#include "export/DocumentSink.h"
#include "export/NewFile.h"
#include "store/QuestionStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::importing {

/// A question of the bank as the import formats carry it: the stored text split back into its
/// stem and the option paragraphs "A．…" the import (and the bank) append to it.
ImportItem itemOfRow(const store::ExportRow& row);

/// Questions as a GIFT file: single choice "{=right ~wrong}", multiple choice with weights,
/// true/false "{T}"/"{F}", self-assessed "{}", the explanation as general feedback "####".
std::string giftText(const std::vector<store::ExportRow>& rows);
/// Questions as the spreadsheet template in CSV (UTF-8 with a byte-order mark, so spreadsheet
/// programs read the Chinese text): 题型, 题干, 选项A … 选项F, 答案, 解析, 章节, 考点.
std::string templateCsv(const std::vector<store::ExportRow>& rows);
/// The same rows, for a workbook.
std::vector<std::vector<std::string>> templateTable(const std::vector<store::ExportRow>& rows);

/// How the wrong-question book places the answers.
enum class AnswerPlacement { AfterPageBreak, BesideEachQuestion };

/// Plays the wrong-question book into a document: the title, each question numbered with its
/// rich text, and its answer and explanation either right below it or all together after a
/// page break.
void playWrongBook(exporting::DocumentSink& sink, const std::string& title,
                   const std::vector<store::ExportRow>& rows, AnswerPlacement placement);
/// Writes questions as the wrong-question book ("错题本"), a .docx through the document writer:
/// the title, each question numbered with its rich text, and its answer and explanation either
/// right below it or all together after a page break.
std::string writeWrongBook(const std::filesystem::path& file, const std::string& title,
                           const std::vector<store::ExportRow>& rows, AnswerPlacement placement);

/// What to export where: the questions (store::ExportFilter) and the file; the format follows
/// the extension (.docx, .csv, .xlsx, .gift or .txt for GIFT).
struct ExportRequest {
    store::ExportFilter filter;
    std::filesystem::path folder;
    std::string stem = "错题本";
    std::string extension = ".docx";
    AnswerPlacement placement = AnswerPlacement::AfterPageBreak;
};
struct ExportResult {
    exporting::SaveResult saved;
    int questions = 0;
    /// No question met the filter: nothing was written.
    bool nothingToExport = false;
};
/// Reads the questions and saves a new file (never replacing one); nothing is written to the
/// bank. With no question to export the error says so and no file is made.
ExportResult exportQuestions(store::DataModule& module, const ExportRequest& request);

} // namespace tessaro::importing
