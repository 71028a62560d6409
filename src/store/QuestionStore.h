#pragma once

#include "AuthoredQuestion.h"
#include "Database.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaro::store {

class DataModule;

/// The column list every question query selects, in the order of the question row.
inline constexpr const char* kQuestionColumns =
    "a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,e4,f1,xx,csbs,ecount";

/// A question list as SQL text (Jet dialect) and the values bound to it in order: what a window
/// that runs questions is handed.
struct QuestionListQuery {
    std::string sql;
    std::vector<std::string> params;
};

/// A question of a mock paper's pool, as the draws filter it.
struct PoolQuestion {
    std::string id;      ///< A1
    int type = 0;        ///< A13
    std::string chapter; ///< A10
};

/// A question as a mock paper copies it, values as stored, in the order of kPaperCopyColumns.
using PaperCopy = std::vector<Value>;
/// The paper columns a PaperCopy fills, in its order: the key and learner state of tab_answ
/// with the explanation (jx) of tab_exer.
inline constexpr const char* kPaperCopyColumns =
    "a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,e4,jx,csbs,f1";
inline constexpr int kPaperCopyColumnCount = 24;

/// The knowledge-point columns K3..K12 of one question; nothing where a column is NULL.
using QuestionPoints = std::array<std::optional<std::string>, 10>;

/// The lists of a chapter's questions the navigator can start.
enum class ChapterList { New, NewInChapterOrder, Wrong, Review };

/// Which questions an export takes.
struct ExportFilter {
    enum class Kind { Wrong, Chapter, Own, Bookmarks };
    Kind kind = Kind::Wrong;
    std::string chapterPrefix; ///< only questions whose chapter code begins with it ('' = all)
    int worstMastery = -1;     ///< Wrong: E4 at most this (-1 every wrong question)
    std::string since;         ///< Wrong: last answered on this day or later ('' = any day)
};

/// A question as an export writes it.
struct ExportRow {
    std::string id, key, chapter, chapterName;
    int type = 0, optionCount = 0, mastery = 0;
    std::vector<std::string> points;
    Blob content;
    std::optional<Blob> explanation;
};

/// The questions: tab_answ (key and learner state), tab_exer (rich text and explanation) and
/// tab_title (the stems of question groups). The only code that names these tables for the
/// program's windows and sessions.
class QuestionStore {
public:
    explicit QuestionStore(DataModule& module) : m_module(module) {}

    /// A question's rich text (A15) and explanation (jx, nothing when NULL).
    struct Text {
        Blob text;
        std::optional<Blob> explanation;
    };
    /// Nothing when the question has no tab_exer row.
    std::optional<Text> questionText(std::string_view id);
    /// The stem of a question group, by the group's 16-character id.
    std::optional<Blob> groupStem(std::string_view groupId);

    /// The questions below a chapter code (every question whose A10 starts with it). New:
    /// never answered and not voided; wrong: E4 below 0 and not voided; review: answered
    /// ones, voided included.
    static QuestionListQuery chapterList(ChapterList list, const std::string& chapterCode);
    /// Every question that names a knowledge point in any of K3..K12, answered or not, voided
    /// or not, each once, in id order.
    static QuestionListQuery pointList(const std::string& pointId);
    /// The questions of the given ids, in the order given; ids without a question are passed
    /// over.
    static QuestionListQuery idList(const std::vector<std::string>& ids);
    /// Runs a question list and hands each row (columns kQuestionColumns) to the reader.
    void readList(const QuestionListQuery& query,
                  const std::function<void(const Statement&)>& readRow);
    /// Hands the question's row (columns kQuestionColumns) to the reader; false when there is
    /// no such question.
    bool readQuestion(std::string_view id, const std::function<void(const Statement&)>& readRow);
    /// The pool of a mock paper: questions whose chapter begins with one of the prefixes, not
    /// voided, least-answered first (E3, then A1).
    std::vector<PoolQuestion> examPool(const std::vector<std::string>& chapterPrefixes);
    /// The statement examPool runs (columns A1, A13, A10), for a non-empty list of prefixes.
    static QuestionListQuery examPoolQuery(const std::vector<std::string>& chapterPrefixes);
    /// Whether a mock paper's pool holds any question.
    bool hasExamPool(const std::vector<std::string>& chapterPrefixes);
    /// What one draw of a paper chooses from: the ids of the pool's questions of a type whose
    /// chapter begins with the draw's prefix, in the pool's order. Only these rows are read.
    std::vector<std::string> drawCandidates(const std::vector<std::string>& chapterPrefixes,
                                            int typeCode, const std::string& drawPrefix);
    /// The statement drawCandidates runs (column A1), for a non-empty list of prefixes.
    static QuestionListQuery drawCandidatesQuery(const std::vector<std::string>& chapterPrefixes,
                                                 int typeCode, const std::string& drawPrefix);
    /// The questions with those ids as a paper copies them, each once; ids without a tab_exer
    /// row are left out.
    std::vector<PaperCopy> paperCopies(const std::vector<std::string>& ids);
    /// K3..K12 of a question, nothing when the question does not exist.
    std::optional<QuestionPoints> questionPoints(const std::string& questionId);
    /// A new run starts: every question's answer of the previous run (E2_1) is cleared.
    void clearRunAnswers();

    /// Writes the answer of this run and the question's history after it.
    struct History {
        std::string E2_1, E2, E1;
        int E3 = 0, E4 = 0;
    };
    void storeAnswer(std::string_view id, const History& history);
    /// Clears the answer of this run (E2_1) only.
    void clearRunAnswer(std::string_view id);
    /// Voids the question (F1 = 1, E2 = "zero") or takes the void back (F1 = 0; E2 cleared
    /// when the question was never answered, so that it is new again, else kept).
    void setVoided(std::string_view id, bool voided);
    /// The learner's note (A14), with its text in the search index, in one transaction.
    void saveNote(std::string_view id, std::string_view note);
    /// Marks that the question's answer time ran out (csbs = "Y").
    void markTimeUp(std::string_view id);

    // The learner's own questions and corrections.
    /// Highest number in the last four characters of the learner's ids (those beginning with
    /// "U"); ids not ending in four digits and imported ones ("USI" and digits, numbered on
    /// their own) are passed over. 0 when there is none.
    int maxLearnerNumber();
    bool exists(std::string_view id);
    /// Highest number of the imported questions' ids ("USI" and digits); 0 for none.
    std::int64_t maxImportNumber();
    /// The questions an export takes, in chapter order: the wrong-question list (E4 < 0, not
    /// voided), a chapter's questions, or the learner's own (F1 = 2).
    std::vector<ExportRow> exportRows(const ExportFilter& filter);
    /// The key (A2) and rich text (A15) of every question of a chapter, for finding the ones
    /// an import would add twice.
    std::vector<std::pair<std::string, Blob>> chapterKeysAndTexts(std::string_view chapter);
    /// The key row (F1 = 2) and the rich-text row of a new question.
    void insertQuestion(const NewQuestion& question);
    std::optional<EditableQuestion> editable(std::string_view id);
    /// The non-empty K3..K12 of a question in column order.
    std::vector<std::string> pointsOf(std::string_view id);
    /// Writes answer, count, type, points, rich text and stem back and adds 1 to ecount.
    /// Throws DbError when the question is not there.
    void saveCorrection(const EditableQuestion& question);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
