#include "SignalShutdown.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessaro::app {

namespace {

int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// A window that refuses to close (or keeps asking) must not keep the program alive for ever.
constexpr int kMostSteps = 50;

extern "C" void onSignal(int) {
    const char byte = 1;
    (void)!::write(g_pipe[1], &byte, 1);
}

} // namespace

SignalShutdown::SignalShutdown(QObject* parent) : QObject(parent) {
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        (void)!::read(g_pipe[0], &byte, 1);
        begin();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

SignalShutdown::~SignalShutdown() {
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

void SignalShutdown::begin() {
    if (m_running)
        return;
    m_running = true;
    m_steps = 0;
    QTimer::singleShot(0, this, &SignalShutdown::step);
}

void SignalShutdown::step() {
    // Each modal window runs its own event loop: close the top one, let its opener carry on
    // (and clean up) in the loop below, then come back for the next.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && ++m_steps < kMostSteps) {
        modal->close();
        QTimer::singleShot(0, this, &SignalShutdown::step);
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace tessaro::app
