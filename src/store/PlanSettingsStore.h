#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class DataModule;

/// The learner's configuration: the study plan (tab_plan) and the question-type tables of the
/// paper kinds (tab_tx1..tab_tx5). The only code that names those tables.
class PlanSettingsStore {
public:
    explicit PlanSettingsStore(DataModule& module) : m_module(module) {}

    /// The plan's first row: the kind of target (0 answers, 1 minutes) and the two targets.
    struct StudyPlan {
        int planMark = 0;
        int planAmount = 0;
        int planTime = 0;
    };
    std::optional<StudyPlan> studyPlan();
    /// The examination day as stored in the plan, nothing without one.
    std::optional<std::string> examDate();
    /// Writes the plan and the examination day (empty: none) into the first row, adding the
    /// row when the table has none. The exam settings of the row (LeastMark, ExamTime) stay.
    void writeStudyPlan(const StudyPlan& plan, std::string_view examDate);

    /// One row of a paper kind's question-type table.
    struct TypeRow {
        int code = 0;       ///< A1
        std::string name;   ///< B1
        double minutes = 0; ///< time: the answer time of one question
    };
    /// The types of a paper kind in A1 order.
    std::vector<TypeRow> typesByCode(int paperKind);
    /// The types of a paper kind in table order.
    std::vector<TypeRow> typesInTableOrder(int paperKind);
    /// Stores the answer time of each listed type of a paper kind, all in one transaction:
    /// every one of them or, when a write fails (DbError), none.
    void saveAnswerTimes(int paperKind, const std::vector<TypeRow>& times);
    /// Full marks of a paper of the kind: the sum of B2 × B3.
    int totalMarks(int paperKind);

    /// One row of a paper kind's question-type table as a paper uses it.
    struct PaperType {
        int code = 0;     ///< A1
        std::string name; ///< B1, trimmed
        int count = 0;    ///< B2, questions of the type in a full paper
        int marks = 0;    ///< B3, marks per right answer
    };
    /// The types of a paper kind in table order, with their counts and marks.
    std::vector<PaperType> paperTypes(int paperKind);

    /// The examination settings of the plan's first row.
    struct ExamLimits {
        int leastMark = 0; ///< LeastMark, the pass mark in whole marks
        int examTime = 0;  ///< ExamTime, the time limit in seconds
    };
    ExamLimits examLimits();
    /// The pass mark of a paper kind: its own (Setting::PassMark) once set, else
    /// LeastMark capped by the kind's full marks.
    int passMark(int paperKind);
    void savePassMark(int paperKind, int marks);
    /// Throws DbError when the plan holds no row.
    void saveExamLimits(const ExamLimits& limits);

private:
    std::vector<TypeRow> types(int paperKind, const char* order);

    DataModule& m_module;
};

} // namespace tessaro::store
