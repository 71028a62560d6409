#include "ReviewRun.h"

#include "PracticeWindow.h"
#include "planning/ui/ReviewSettingsWindow.h"
#include "practice/QuestionLists.h"
#include "ui/CursorScope.h"
#include "ui/MessageDialog.h"

#include <memory>

namespace tessaro::practice::ui {

void startDueReview(QWidget* owner, store::DataModule& module,
                    const tessaro::ui::AppContext& context) {
    const QuestionListQuery list = dueReviewList();
    std::unique_ptr<PracticeWindow> practice;
    {
        tessaro::ui::CursorScope cursor;
        practice =
            std::make_unique<PracticeWindow>(module, context, PracticeWindow::Kind::Review, owner);
        practice->setWindowTitle("今日复习");
        if (!practice->LoadQuestionList(list))
            practice.reset();
    }
    if (!practice) {
        const EmptyListNotice notice = nothingDueNotice();
        tessaro::ui::ShowMsgDlg("提示", QString::fromStdString(notice.text),
                                tessaro::ui::MsgButtons::Ok, notice.page);
        return;
    }
    practice->setHint(QString("今日复习：%1 题到期").arg(practice->session().listSize()));
    practice->exec();
    planning::ui::offerReviewFit(module);
}

} // namespace tessaro::practice::ui
