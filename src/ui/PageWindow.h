#pragma once

#include <QDialog>
#include <filesystem>

class QTextBrowser;

namespace tessaro::ui {

/// Shows one of the shipped HTML pages (help, the collected regulations, contacts) in a window
/// of the program's own, so the pages open on every desktop, with or without a handler for
/// HTML files. Links between the shipped pages follow inside it; others go to the desktop.
class PageWindow : public QDialog {
public:
    explicit PageWindow(QWidget* parent = nullptr);

    /// Loads the page at an absolute path; false (with the reason shown) when it is missing.
    bool open(const QString& path);
    QTextBrowser& browser() { return *m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};

/// Opens the page below the asset folder in a PageWindow that stays until closed.
void showPage(QWidget* parent, const std::filesystem::path& assetFolder, const QString& relative);

} // namespace tessaro::ui
