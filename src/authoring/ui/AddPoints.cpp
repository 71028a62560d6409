#include "AddPoints.h"

#include "PickerWindow.h"
#include "ui/SystemMessage.h"

namespace tessaro::authoring::ui {

QString entryLimitMessage() {
    return "试题对应考点最多为10条！\r如果要去掉考点，请选中要\r去掉的考点，再按键盘上的\r"
           "[Delete]键！";
}

QString editLimitMessage() {
    return "试题对应知识点最多为10条！\r如果要去掉知识点，请选中要\r去掉的知识点，再按键盘上的\r"
           "[Delete]键！";
}

bool AddPoints(QWidget* parent, store::DataModule& module, PointList& list, PickerMode mode,
               const QString& limitMessage) {
    if (list.full()) {
        tessaro::ui::systemMessage(parent, QMessageBox::Information, "提示", limitMessage);
        return false;
    }
    PickerWindow picker(module, PickerWindow::PickerPage, mode, list.ftids(),
                        static_cast<int>(list.size()), parent);
    if (picker.exec() != QDialog::Accepted)
        return false;
    const std::size_t before = list.size();
    picker.picker().mergeInto(list);
    return list.size() != before;
}

} // namespace tessaro::authoring::ui
