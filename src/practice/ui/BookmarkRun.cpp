/*
 * Opens the practice window on every bookmarked question, or shows the no-bookmarks notice when
 * the list loads nothing.
 */
#include "BookmarkRun.h"

#include "PracticeWindow.h"
#include "practice/QuestionLists.h"
#include "ui/CursorScope.h"
#include "ui/MessageDialog.h"

#include <memory>

namespace tessaro::practice::ui {

void startBookmarkRun(QWidget* owner, store::DataModule& module,
                      const tessaro::ui::AppContext& context) {
    std::unique_ptr<PracticeWindow> practice;
    {
        // The busy cursor lasts only while the window is built and the list loaded, not through
        // the notice or the run.
        tessaro::ui::CursorScope cursor;
        practice = std::make_unique<PracticeWindow>(module, context, owner);
        practice->setWindowTitle("收藏题目");
        // A failed load drops the window, and that empty pointer alone selects the notice path
        // below.
        if (!practice->LoadQuestionList(bookmarkList()))
            practice.reset();
    }
    if (!practice) {
        const EmptyListNotice notice = noBookmarksNotice();
        tessaro::ui::ShowMsgDlg("提示", QString::fromStdString(notice.text),
                                tessaro::ui::MsgButtons::Ok, notice.page);
        return;
    }
    practice->setHint(QString("收藏题目：共 %1 题").arg(practice->session().listSize()));
    practice->exec();
}

} // namespace tessaro::practice::ui
