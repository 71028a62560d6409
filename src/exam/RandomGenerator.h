#pragma once

#include "store/Clock.h"

#include <cstdint>

namespace tessaro::exam {

/// The paper draw's random numbers: a 32-bit linear congruential generator, seed := seed ×
/// 134775813 + 1 (mod 2³²), whose Random(n) is the upper 32 bits of seed × n.
class RandomGenerator {
public:
    /// Seeds from the milliseconds of the UTC time of day of a clock reading:
    /// ((hours × 60 + minutes) × 60 + seconds) × 1000 + milliseconds.
    void reseed(store::Clock::TimePoint now);
    void setSeed(std::uint32_t seed) { m_seed = seed; }
    std::uint32_t seed() const { return m_seed; }

    /// Steps the seed and returns a value from 0 to n − 1 (0 when n is 0).
    std::uint32_t Random(std::uint32_t n);

private:
    std::uint32_t m_seed = 0;
};

} // namespace tessaro::exam
