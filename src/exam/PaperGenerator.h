#pragma once

#include "PaperComposition.h"
#include "RandomGenerator.h"
#include "store/PaperStore.h"
#include "store/QuestionStore.h"

#include <functional>
#include <string>
#include <vector>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::exam {

/// A paper just created: its record and filled table. Open it with ExamSession::OpenPaper in
/// mode "new".
struct NewPaper {
    std::string table; ///< "tab_exam" + number
    std::string title; ///< "2026年05月20日" + kind title + "[number]"
    int number = 0;
};

/// The result of creating a paper: the paper, or the message that says why there is none.
struct PaperResult {
    NewPaper paper;
    /// Empty on success; otherwise "建立数据表时发生错误！", "没有发现题目！" or
    /// "提取数据时发生错误！", to be shown with title "错误" on the page "错误". Nothing of the
    /// failed paper is left in the bank.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Creates mock papers (the menu commands "mnks" .. "mnks5"):
///
///     PaperGenerator generator(module);
///     generator.progress = [&](const std::string& text) { progressWindow.setText(text); };
///     const PaperResult result = generator.CreatePaper(kind);
///     if (!result.ok()) { ShowMsgDlg("错误", result.error, 1, "错误"); return; }
///     ExamSession session(module);
///     session.OpenPaper(result.paper.table, result.paper.title, PaperMode::New, 0, "0:00:00");
///     if (!session.LoadPaper()) { ... session.loadError() ...; return; }
///
/// The record, the table and the drawn questions are written in one transaction.
class PaperGenerator {
public:
    explicit PaperGenerator(store::DataModule& module);

    /// Progress texts as the work goes on ("正在初始化数据...", "正在建立数据表...",
    /// "正在整理数据...").
    std::function<void(const std::string&)> progress;

    /// Numbers, records, creates and fills a paper of kind 1..5, drawing each type the kind's
    /// type table switches on.
    PaperResult CreatePaper(int kind);

    /// Title of a new paper: today's local date, the kind's title text, "[number]".
    std::string paperTitle(int kind, int number);

    /// Draws `count` distinct questions of a type whose chapter begins with the prefix from the
    /// pool (already in least-answered order), reseeding the generator from the clock first.
    /// The last of the matching questions is never drawn unless it is the only one; when fewer
    /// distinct positions are offered than asked for, every one is taken. Returns their ids.
    std::vector<std::string> DrawRandom(const std::vector<store::PoolQuestion>& pool, int typeCode,
                                        int count, const std::string& prefix);
    /// The same draw out of the matching questions' ids alone, in the pool's order.
    std::vector<std::string> drawFrom(const std::vector<std::string>& candidates, int count);

    /// Positions 1..n−1 (1 for n = 1) picked for `count` draws out of n filtered rows: the
    /// draw's rule without the pool, for tests and the benchmark.
    std::vector<int> pickPositions(int rows, int count);

private:
    store::DataModule& m_module;
    store::PaperStore m_store;
    RandomGenerator m_random;
    void say(const std::string& text);
};

} // namespace tessaro::exam
