#pragma once

#include "Database.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::store {

/// A question type as the paper kind's type table lists it.
struct ExportTypeRow {
    std::string name; ///< B1, blanks trimmed
    int count = 0;    ///< B2: questions of the type in a full paper
    int marks = 0;    ///< B3: marks per question
};

/// One knowledge point of a question with what the document shows of it.
struct ExportPoint {
    std::string id;                        ///< tab_rule.ftid
    std::string label;                     ///< sn, blanks trimmed; empty when the point is missing
    std::optional<std::string> sourceName; ///< tab_fgmc name of the point's first 4 characters
    Blob article;                          ///< n, rich text; empty when none
};

/// One question of a paper, in paper order, with its rich texts as stored.
struct ExportQuestion {
    std::string id;                  ///< A1
    int type = 0;                    ///< A13
    std::string answer;              ///< A2
    Blob content;                    ///< tab_exer.A15; empty when the question has no row
    std::optional<Blob> stem;        ///< tab_title.A15 of the first 16 characters of the id
    std::optional<Blob> explanation; ///< jx of the paper row; none when null or empty
    bool hasPoints = false;          ///< K3 holds a point
    std::vector<ExportPoint> points; ///< the non-blank ones of K3..K12, in column order
};

/// Everything a reviewed paper's document is made of.
struct PaperExportData {
    std::string title;                     ///< tab_cj.A3 of the paper
    std::map<int, ExportTypeRow> types;    ///< the paper kind's type table, by type code
    std::vector<ExportQuestion> questions; ///< ordered by A13, then A1
};

} // namespace tessaro::store
