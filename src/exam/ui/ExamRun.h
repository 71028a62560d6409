#pragma once

#include "store/PaperStore.h"
#include "ui/AppContext.h"

#include <functional>

class QWidget;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::exam::ui {

class ExamWindow;

/// "mnks": creates a paper of the kind, opens the exam window on it and returns when the
/// window has closed. A paper that cannot be created or opened is removed, its message shown,
/// and the learner is back where the command came from.
void SitPaper(QWidget* owner, store::DataModule& module, const tessaro::ui::AppContext& context,
              int kind);

/// Reopens a kept paper for review (the records window's "查阅"). False when it cannot be
/// opened ("无法打开试卷！" was shown).
bool ReviewPaper(QWidget* owner, store::DataModule& module, const tessaro::ui::AppContext& context,
                 int kind, const store::PaperRecord& record);

/// Tests and benchmarks see each exam window once its paper is loaded, before it is shown
/// modally; the hook may close it (without a hook the window runs as usual).
using ExamWindowHook = std::function<void(ExamWindow&)>;
void setExamWindowHook(ExamWindowHook hook);

} // namespace tessaro::exam::ui
