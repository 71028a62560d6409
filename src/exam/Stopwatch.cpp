#include "Stopwatch.h"

#include "store/Durations.h"

namespace tessaro::exam {

namespace {

std::int64_t millisecondsSince(store::Clock::TimePoint start) {
    using namespace std::chrono;
    return duration_cast<milliseconds>(store::Clock::current().now() - start).count();
}

} // namespace

void Stopwatch::restart() {
    m_start = store::Clock::current().now();
    m_recordedMs = 0;
    m_running = true;
}

void Stopwatch::reset() {
    m_start = store::Clock::current().now();
    m_recordedMs = 0;
    m_running = false;
}

void Stopwatch::pause() {
    if (!m_running)
        return;
    m_recordedMs = millisecondsSince(m_start);
    m_running = false;
}

void Stopwatch::resume() {
    if (m_running)
        return;
    m_start = store::Clock::current().now() - std::chrono::milliseconds(m_recordedMs);
    m_running = true;
}

std::int64_t Stopwatch::elapsedSeconds() const {
    const std::int64_t ms = m_running ? millisecondsSince(m_start) : m_recordedMs;
    return ms < 0 ? 0 : ms / 1000;
}

std::string Stopwatch::text() const {
    return store::formatStopwatch(elapsedSeconds());
}

} // namespace tessaro::exam
