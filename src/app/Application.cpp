#include "Application.h"

#include "ui/SystemMessage.h"

#include <exception>
#include <iostream>

namespace tessaro::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("unknown error");
    }
    return false;
}

void Application::report(const char* what) {
    std::cerr << "tessaro: " << what << "\n";
    if (m_reporting)
        return;
    m_reporting = true;
    ui::SystemMessageCall call{QMessageBox::Critical, "错误", "操作没有完成。", QMessageBox::Ok,
                               QString::fromUtf8(what)};
    ui::systemMessage(activeWindow(), call);
    m_reporting = false;
}

} // namespace tessaro::app
