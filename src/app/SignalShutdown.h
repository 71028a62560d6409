#pragma once

#include <QObject>

class QSocketNotifier;

namespace tessaro::app {

/// Ends the run on SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C) the way closing the
/// windows does: the open windows are closed from the top one down, so a practice window saves
/// the answer on screen and adds its study time, and then the event loop ends, after which the
/// bank is closed cleanly. The handlers only write a byte to a pipe; the work runs in the
/// event loop.
class SignalShutdown : public QObject {
    Q_OBJECT
public:
    explicit SignalShutdown(QObject* parent = nullptr);
    ~SignalShutdown() override;

    /// Starts the same shutdown as a signal does.
    void begin();
    bool running() const { return m_running; }

private:
    void step();

    QSocketNotifier* m_notifier = nullptr;
    bool m_running = false;
    int m_steps = 0;
};

} // namespace tessaro::app
