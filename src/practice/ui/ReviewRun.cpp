#include "ReviewRun.h"

#include "PracticeWindow.h"
#include "planning/ui/ReviewSettingsWindow.h"
#include "practice/QuestionLists.h"
#include "store/SharedValues.h"
#include "ui/CursorScope.h"
#include "ui/MessageDialog.h"

#include <memory>

namespace tessaro::practice::ui {

void startDueReview(QWidget* owner, store::DataModule& module) {
    QuestionListQuery query = dueReviewList();
    store::shared().QuestionListSql = std::move(query.sql);
    store::shared().QuestionListParams = std::move(query.params);
    std::unique_ptr<PracticeWindow> practice;
    {
        tessaro::ui::CursorScope cursor;
        practice = std::make_unique<PracticeWindow>(module, PracticeWindow::Kind::Review, owner);
        practice->setWindowTitle("今日复习");
        if (!practice->LoadQuestionList())
            practice.reset();
    }
    if (!practice) {
        const EmptyListNotice notice = nothingDueNotice();
        tessaro::ui::ShowMsgDlg("提示", QString::fromStdString(notice.text), 1, notice.page, "NO");
        return;
    }
    practice->setHint(QString("今日复习：%1 题到期").arg(practice->session().listSize()));
    practice->exec();
    planning::ui::offerReviewFit(module);
}

} // namespace tessaro::practice::ui
