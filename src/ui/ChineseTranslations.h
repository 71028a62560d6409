#pragma once

class QCoreApplication;
class QFileDialog;

namespace tessaro::ui {

/// Makes Qt's own texts Chinese: loads Qt's translations (qtbase_zh_CN from Qt's translations
/// folder) so that standard dialogs read "确定"/"取消", and makes Chinese (China) the default
/// locale for calendars and dates. Loading twice does nothing more. False when the translations
/// are not installed; the program still runs, with Qt's English texts.
bool installChineseTranslations(QCoreApplication& app);

/// Makes Qt's own file dialog read Chinese throughout: the labels and buttons, and in the
/// listing the column heads, the kind of each entry ("文件夹", "SQLITE 文件"), sizes and dates,
/// which Qt otherwise writes after the system's (often English) locale. The dialog is the
/// non-native one, so that it looks the same on every desktop.
void makeFileDialogChinese(QFileDialog& dialog, bool saving = false);

} // namespace tessaro::ui
