#pragma once
// The arithmetic of the progress window, apart from the window: the percentage of the bar and
// the elapsed and remaining times.
//
//   progressPercent(5, 10) == 50      progressPercent(1, 1000) == 1 (never 0)
//   progressPercent(12, 10) == 100    (a step past the total is clamped)
//   Started 23:59:50, now 00:00:20: elapsedSeconds(86390, 20) == 30 (the run passed midnight).
//   After 20 s at step 100 of 1000: estimate {elapsed 20, total 200}: "0:20" and "3:00".
#include <cstdint>
#include <optional>
#include <string>

namespace vurn {

int progressPercent(std::int64_t step, std::int64_t total);

// Seconds from start to now, both seconds since midnight; a now before the start means the
// clock passed midnight.
std::int64_t elapsedSeconds(std::int64_t startSecondOfDay, std::int64_t nowSecondOfDay);

struct ProgressTimes {
    std::int64_t elapsed = 0;
    std::int64_t estimatedTotal = 0;
    std::int64_t remaining() const { return estimatedTotal - elapsed; }
    // Times are shown only when the estimate is worth showing: more than 10 s and some left.
    bool worthShowing() const { return remaining() > 0 && estimatedTotal > 10; }
};

// The estimate after `step` of `total` took `elapsed` seconds (64-bit: no overflow for long runs).
ProgressTimes estimateTimes(std::int64_t step, std::int64_t total, std::int64_t elapsed);

// Minutes, ":" and two-digit seconds; minutes are not limited to 59: 185 -> "3:05".
std::string minutesSeconds(std::int64_t seconds);

}  // namespace vurn
