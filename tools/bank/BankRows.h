#pragma once

#include "store/Database.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::bank {

// The rows a source turns into, with ids, orders and stored rich text settled.

/// A tab_answ row: the answer key; the learner-state columns start empty.
struct AnswerRow {
    std::string id;
    std::string answer;
    int optionCount = 0;
    std::vector<std::string> points;
    std::string chapter;
    int type = 0;
    int order = 0;
};

struct ContentRow {
    std::string id;
    store::Blob text;
    std::optional<store::Blob> explanation;
};

struct ChapterRow {
    std::string code, label, name;
    std::optional<store::Blob> guidance;
    bool charted = false;
    int order = 0;
};

struct PointRow {
    std::string id, section, label;
    std::optional<store::Blob> text;
};

struct EntryRow {
    std::string id, name;
    int order = 0;
};

/// The rows of the syllabus and the catalogue. Questions are not kept: the resolver hands each
/// to a QuestionRowSink as it meets it, so a bank of any size is written in bounded memory.
struct BankRows {
    std::vector<ChapterRow> chapters;
    std::vector<PointRow> points;
    std::vector<EntryRow> entries;
};

/// Receives each resolved question (and the stem of each group, before its members).
class QuestionRowSink {
public:
    virtual ~QuestionRowSink() = default;
    virtual void question(const AnswerRow& answer, const ContentRow& content) = 0;
    virtual void stem(const std::string& groupId, const store::Blob& stem) = 0;
};

} // namespace tessaro::bank
