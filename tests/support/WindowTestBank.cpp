#include "WindowTestBank.h"

namespace tessaro::testing {

namespace {

std::unique_ptr<store::ManualClock> clockFor(WindowTestBank::Time time) {
    if (time == WindowTestBank::Time::Real)
        return nullptr;
    return std::make_unique<store::ManualClock>(store::ManualClock::atLocalDate(2026, 5, 20));
}

} // namespace

WindowTestBank::WindowTestBank(const std::string& tag, const std::filesystem::path& copyOf,
                               const std::filesystem::path& appDir, Time time)
    : m_clock(clockFor(time)),
      m_clockScope(m_clock ? std::make_unique<store::ScopedClock>(*m_clock) : nullptr),
      m_bank(tag, copyOf), m_context{appDir} {}

} // namespace tessaro::testing
