#pragma once

#include "store/Clock.h"

#include <cstdint>
#include <string>

namespace tessaro::exam {

/// The exam's stopwatch on the replaceable clock: elapsed time is now minus a start instant
/// while it counts; pausing freezes the elapsed value, resuming moves the start so that the
/// paused time does not count.
class Stopwatch {
public:
    /// Back to zero and counting.
    void restart();
    /// Back to zero and stopped.
    void reset();
    void pause();
    void resume();
    bool running() const { return m_running; }

    std::int64_t elapsedSeconds() const;
    /// "h:mm:ss", hours without a leading zero ("0:00:00").
    std::string text() const;

private:
    store::Clock::TimePoint m_start{};
    std::int64_t m_recordedMs = 0;
    bool m_running = false;
};

} // namespace tessaro::exam
