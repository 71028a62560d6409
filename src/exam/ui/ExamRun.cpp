#include "ExamRun.h"

#include "ExamWindow.h"
#include "exam/PaperGenerator.h"
#include "store/DataModule.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"

namespace tessaro::exam::ui {

namespace {

ExamWindowHook& hook() {
    static ExamWindowHook instance;
    return instance;
}

void showError(const std::string& text) {
    tessaro::ui::ShowMsgDlg("错误", QString::fromStdString(text), tessaro::ui::MsgButtons::Ok,
                            tessaro::ui::MsgPage::Error);
}

/// Loads the paper the window was given; the progress window says what is going on.
bool load(ExamWindow& window, tessaro::ui::ProgressScope& progress) {
    progress.phase(QString::fromStdString(window.session().loadingText()));
    return window.session().LoadPaper();
}

void run(ExamWindow& window) {
    if (hook())
        hook()(window);
    else
        window.exec();
}

} // namespace

void setExamWindowHook(ExamWindowHook newHook) {
    hook() = std::move(newHook);
}

void SitPaper(QWidget* owner, store::DataModule& module, const tessaro::ui::AppContext& context,
              int kind) {
    std::string error;
    {
        tessaro::ui::ProgressScope progress("正在初始化数据...");
        PaperGenerator generator(module);
        generator.progress = [&](const std::string& text) {
            progress.phase(QString::fromStdString(text));
        };
        const PaperResult result = generator.CreatePaper(kind);
        if (result.ok()) {
            ExamWindow window(module, context, kind, owner);
            window.session().OpenPaper(result.paper.table, result.paper.title, PaperMode::New, 0,
                                       "0:00:00");
            if (load(window, progress)) {
                tessaro::ui::ProgressWindow::instance().finish();
                run(window);
                return;
            }
            error = window.session().loadError();
        } else {
            error = result.error;
        }
    }
    showError(error);
}

bool ReviewPaper(QWidget* owner, store::DataModule& module, const tessaro::ui::AppContext& context,
                 int kind, const store::PaperRecord& record) {
    std::string error;
    {
        tessaro::ui::ProgressScope progress("正在初始化数据...");
        progress.phase("正在提取数据...");
        ExamWindow window(module, context, kind, owner);
        window.session().OpenPaper(record.table, record.title, PaperMode::Old, record.score,
                                   record.timeUsed.value_or(""));
        if (load(window, progress)) {
            tessaro::ui::ProgressWindow::instance().finish();
            run(window);
            return true;
        }
        error = window.session().loadError();
    }
    showError(error);
    return false;
}

} // namespace tessaro::exam::ui
