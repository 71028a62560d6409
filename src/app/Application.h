#pragma once

#include <QApplication>

namespace tessaro::app {

/// The program's application object. An error that escapes a window's handler (a database
/// error during a command, say) is reported in a message box and the command abandoned; the
/// program and its windows stay.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const char* what);
    bool m_reporting = false;
};

} // namespace tessaro::app
