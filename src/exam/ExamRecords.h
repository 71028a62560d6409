#pragma once

#include "store/PaperStore.h"

#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::exam {

/// The three figures of the records window.
struct RecordFigures {
    int taken = 0;   ///< epNumPanel1: papers listed
    int passed = 0;  ///< epNumPanel2: papers at or above 60 % of their own kind's full marks
    int average = 0; ///< epNumPanel3: average score, rounded half to even
};

/// The kept papers without their window (TFrmCheck, "查阅试卷"):
///
///     ExamRecords records(module, paperKind);
///     records.refresh();                     // rows newest first, figures, tip
///     grid shows records.rows()[i].title, scoreText(i), timeText(i);
///     open row i: ExamSession::OpenPaper(row.table, row.title, PaperMode::Old, row.score,
///                 row.timeUsed.value_or("")) and LoadPaper();
///     delete row i (after "即将删除试卷，要继续么？"): records.remove(i);
///
/// A paper left unmarked (the program ended during its exam) is listed with empty score and
/// time and can be opened and deleted like any other.
class ExamRecords {
public:
    ExamRecords(store::DataModule& module, int paperKind);

    /// Reads the records and works out the figures. A record without its kind (a paper of an
    /// older bank) gets the kind its questions show, stored for next time.
    void refresh();
    const std::vector<store::PaperRecord>& rows() const { return m_rows; }
    const RecordFigures& figures() const { return m_figures; }
    /// Lbtip: "[提示]：成绩少于 60 分的试卷，不被保留。"
    const std::string& tip() const { return m_tip; }
    /// Whether there is a paper to open (the hidden "查阅" button).
    bool canOpen() const { return !m_rows.empty(); }

    /// Grid texts of row i: the score in shortest form ('' when unmarked), the time used and
    /// the kind's title ('' when it cannot be told).
    std::string scoreText(int index) const;
    std::string kindText(int index) const;
    std::string timeText(int index) const;

    /// Removes paper i: its table when it exists, and its record in any case. The figures are
    /// not recomputed (as the window shows them until it is opened again); the row leaves the
    /// list.
    void remove(int index);

    /// The pass score of the figure "及格次数": (full marks div 5) × 3.
    static int passScore(int totalMarks) { return totalMarks / 5 * 3; }
    /// Rounds to the nearest whole number, halves to the even neighbour.
    static int roundHalfEven(double value);

private:
    void recogniseKinds();
    int kindOf(const store::PaperRecord& record) const { return record.kind.value_or(m_kind); }

    store::DataModule& m_module;
    store::PaperStore m_store;
    int m_kind;
    std::vector<store::PaperRecord> m_rows;
    RecordFigures m_figures;
    std::string m_tip;
};

} // namespace tessaro::exam
