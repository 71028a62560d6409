// The draw's generator: seed from the UTC time of day in milliseconds, then
// seed := seed × 134775813 + 1 (mod 2^32) and Random(n) = (seed × n) >> 32.
#include "exam/RandomGenerator.h"

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace tessaro::exam {
namespace {

using namespace std::chrono;

struct GeneratorCase {
    const char* name;
    int hours, minutes, seconds, milliseconds;
    std::uint32_t expectedSeed;
    std::uint32_t n;
    std::vector<std::uint32_t> firstValues;
};

class RandomGeneratorTest : public ::testing::TestWithParam<GeneratorCase> {};

// Expected values worked out by hand from the formula:
// 00:00:01.000 gives seed 1000; 1000 × 134775813 + 1 = 134775813001 ≡ 1631826825 (mod 2^32),
// and 1631826825 × 10 / 2^32 = 3.79…, so the first Random(10) is 3; the next seeds give 6, 3, 5, 0.
// 13:45:30.250 gives ((13 × 60 + 45) × 60 + 30) × 1000 + 250 = 49530250.
// Midnight gives seed 0: the first step makes it 1, and 1 × 100 / 2^32 is 0; then
// 134775814 × 100 / 2^32 = 3.13…, so 3.
TEST_P(RandomGeneratorTest, FirstValuesForAFixedClock) {
    const GeneratorCase& c = GetParam();
    // Any day will do: only the time of day counts.
    const auto day = sys_days{year{2026} / May / 20};
    const auto when = day + hours(c.hours) + minutes(c.minutes) + seconds(c.seconds) +
                      milliseconds(c.milliseconds);
    RandomGenerator generator;
    generator.reseed(time_point_cast<system_clock::duration>(when));
    EXPECT_EQ(generator.seed(), c.expectedSeed);
    std::vector<std::uint32_t> values;
    for (std::size_t i = 0; i < c.firstValues.size(); ++i)
        values.push_back(generator.Random(c.n));
    EXPECT_EQ(values, c.firstValues);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomGeneratorTest,
    ::testing::Values(GeneratorCase{"OneSecond", 0, 0, 1, 0, 1000, 10, {3, 6, 3, 5, 0}},
                      GeneratorCase{
                          "Afternoon", 13, 45, 30, 250, 49530250, 50, {11, 31, 43, 47, 47}},
                      GeneratorCase{"Midnight", 0, 0, 0, 0, 0, 100, {0, 3, 86, 20}},
                      GeneratorCase{"LastMillisecond", 23, 59, 59, 999, 86399999, 1, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RandomGenerator, RandomOfZeroIsZero) {
    RandomGenerator generator;
    generator.setSeed(123456789);
    EXPECT_EQ(generator.Random(0), 0u);
    EXPECT_NE(generator.seed(), 123456789u) << "the seed steps even for n = 0";
}

TEST(RandomGenerator, ValuesStayBelowN) {
    RandomGenerator generator;
    generator.setSeed(4242);
    for (int i = 0; i < 10000; ++i)
        ASSERT_LT(generator.Random(7), 7u);
}

} // namespace
} // namespace tessaro::exam
