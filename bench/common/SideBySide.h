#pragma once

// Two pieces of work timed in turns within each benchmark iteration, so that the load on the
// machine weighs on both alike: wall-clock and this thread's CPU time for each, and the ratios.
// Work they share (the WAL checkpoint their writes make due, which would otherwise land on
// whichever side's commit crosses the threshold) is timed apart from both.
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>

namespace tessaro::bench {

class SideBySide {
public:
    /// Times `first` then `second` (swapped on every other call).
    template <typename First, typename Second> void run(First&& first, Second&& second) {
        if (m_turn++ % 2) {
            time(m_second, second);
            time(m_first, first);
        } else {
            time(m_first, first);
            time(m_second, second);
        }
    }

    /// Times work that belongs to neither side alone.
    template <typename Work> void shared(Work&& work) { time(m_shared, work); }

    /// Counters `<first>_us`, `<second>_us` (wall clock per iteration), `<first>_cpu_us`,
    /// `<second>_cpu_us`, `shared_us`, and `ratio` and `cpu_ratio` (first over second).
    void report(benchmark::State& state, const std::string& first, const std::string& second) {
        const auto perIteration = benchmark::Counter::kAvgIterations;
        state.counters[first + "_us"] = benchmark::Counter(m_first.wall, perIteration);
        state.counters[second + "_us"] = benchmark::Counter(m_second.wall, perIteration);
        state.counters[first + "_cpu_us"] = benchmark::Counter(m_first.cpu, perIteration);
        state.counters[second + "_cpu_us"] = benchmark::Counter(m_second.cpu, perIteration);
        state.counters["shared_us"] = benchmark::Counter(m_shared.wall, perIteration);
        state.counters["ratio"] = m_first.wall / m_second.wall;
        state.counters["cpu_ratio"] = m_first.cpu / m_second.cpu;
    }

private:
    struct Totals {
        double wall = 0, cpu = 0; ///< microseconds
    };

    static double threadCpuMicros() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }

    template <typename Work> static void time(Totals& totals, Work& work) {
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = threadCpuMicros();
        work();
        totals.cpu += threadCpuMicros() - cpu;
        totals.wall +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wall)
                .count();
    }

    Totals m_first, m_second, m_shared;
    unsigned m_turn = 0;
};

} // namespace tessaro::bench
