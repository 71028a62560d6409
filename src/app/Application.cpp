#include "Application.h"

#include "store/FailureReport.h"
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
    store::logFailure("event handler", what);
    if (m_reporting)
        return;
    m_reporting = true;
    ui::SystemMessageCall call{QMessageBox::Critical,
                               "错误",
                               QString::fromStdString(store::learnerMessage(what)),
                               QMessageBox::Ok,
                               {}};
    ui::systemMessage(activeWindow(), call);
    m_reporting = false;
}

} // namespace tessaro::app
