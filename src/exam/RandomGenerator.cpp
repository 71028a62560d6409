#include "RandomGenerator.h"

#include <chrono>

namespace tessaro::exam {

void RandomGenerator::reseed(store::Clock::TimePoint now) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
    constexpr long long msPerDay = 24LL * 60 * 60 * 1000;
    // Unix time has no leap seconds, so the time of day is the rest of a whole number of days.
    const long long ofDay = ((sinceEpoch % msPerDay) + msPerDay) % msPerDay;
    m_seed = static_cast<std::uint32_t>(ofDay);
}

std::uint32_t RandomGenerator::Random(std::uint32_t n) {
    m_seed = m_seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_seed) * n) >> 32);
}

} // namespace tessaro::exam
