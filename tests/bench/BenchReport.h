#pragma once
// What every benchmark prints: Kestomar's operation and a baseline doing only
// the unavoidable part of it, run alternately in the same process so that both
// see the same machine load, then one line with both medians, their spread and
// the ratio. Only the ratio means anything on a shared machine.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <type_traits>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Samples {
    std::vector<double> ms;

    double median() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
};

// Times one call of a body that returns nothing, or takes the duration a body
// measured itself (when set-up and tidying must stay outside the time).
template <typename Body>
double TimeOf(Body&& body) {
    using Result = decltype(body());
    if constexpr (std::is_same_v<Result, double>) {
        return body();
    } else {
        const auto start = Clock::now();
        body();
        return Milliseconds(Clock::now() - start);
    }
}

inline void Print(const char* scenario, std::size_t n, const Samples& kestomar, const Samples& baseline) {
    std::printf(
        "%s N=%zu: kestomar median %.2f ms (min %.2f, max %.2f), baseline median %.2f ms (min %.2f, max %.2f), "
        "ratio %.2f\n",
        scenario, n, kestomar.median(), kestomar.min(), kestomar.max(), baseline.median(), baseline.min(),
        baseline.max(), kestomar.median() / baseline.median());
    std::fflush(stdout);
}

// Runs both bodies in turn, baseline first on even rounds and second on odd
// ones, so neither always profits from the other's warm caches.
template <typename Kestomar, typename Baseline>
void Compare(const char* scenario, std::size_t n, int runs, Kestomar&& kestomar, Baseline&& baseline) {
    Samples ours, theirs;
    for (int i = 0; i < runs; ++i) {
        if (i % 2) {
            ours.ms.push_back(TimeOf(kestomar));
            theirs.ms.push_back(TimeOf(baseline));
        } else {
            theirs.ms.push_back(TimeOf(baseline));
            ours.ms.push_back(TimeOf(kestomar));
        }
    }
    Print(scenario, n, ours, theirs);
}

}  // namespace bench
