#pragma once

class QCoreApplication;

namespace tessaro::ui {

/// Makes Qt's own texts Chinese: loads Qt's translations (qtbase_zh_CN from Qt's translations
/// folder) so that standard dialogs read "确定"/"取消", and makes Chinese (China) the default
/// locale for calendars and dates. Loading twice does nothing more. False when the translations
/// are not installed; the program still runs, with Qt's English texts.
bool installChineseTranslations(QCoreApplication& app);

} // namespace tessaro::ui
