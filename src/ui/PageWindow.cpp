#include "PageWindow.h"

#include "AssetPictures.h"
#include "ClickGuard.h"
#include "SystemMessage.h"
#include "WindowSizing.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tessaro::ui {

PageWindow::PageWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("PageWindow");
    ClickGuard::install(*this);
    auto* root = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("PageText");
    m_browser->setOpenExternalLinks(true);
    m_browser->setOpenLinks(true);
    root->addWidget(m_browser, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton("关闭", QDialogButtonBox::RejectRole);
    close->setObjectName("PageClose");
    close->setAccessibleName("关闭");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(buttons);
    setAttribute(Qt::WA_DeleteOnClose);
    sizeAtDesign(*this, QSize(800, 600));
}

bool PageWindow::open(const QString& path) {
    const QFileInfo file(path);
    if (!file.isReadable()) {
        systemMessage(parentWidget(), QMessageBox::Warning, "提示",
                      QString("无法打开页面：%1").arg(file.fileName()));
        return false;
    }
    m_browser->setSearchPaths({file.absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? file.completeBaseName() : title);
    m_browser->setAccessibleName(windowTitle());
    return true;
}

void showPage(QWidget* parent, const std::filesystem::path& assetFolder, const QString& relative) {
    auto* window = new PageWindow(parent);
    if (!window->open(assetPath(assetFolder, relative))) {
        delete window;
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tessaro::ui
