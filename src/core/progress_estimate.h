#pragma once
// The arithmetic of the progress window, apart from the window: the percentage of the bar and
// the elapsed and remaining times.
//
//   progressPercent(5, 10) == 50      progressPercent(1, 1000) == 1 (never 0)
//   progressPercent(12, 10) == 100    (a step past the total is clamped)
//   After 20 s at step 100 of 1000: estimate {elapsed 20, total 200}: "0:20" and "3:00".
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vurn {

int progressPercent(std::int64_t step, std::int64_t total);

// When a loop of many steps looks at the clock: at its first step, then once in a number of
// steps that doubles while the looks come closer than kApart, and that shrinks to the steps of
// 2 * kApart at the pace seen when they come more than four times that apart. A loop of
// 100,000 steps of 5 microseconds each thus looks about fifty times (every 2,048 to 4,096 steps,
// 10 to 20 ms apart), and a loop of slow steps at each. A loop that slows down at once still
// takes the steps of the last stride before its next look: a caller that must show a change
// sooner looks at other moments too (the progress window, when its percentage moves).
//
//   ClockLooks looks;
//   for (...) if (looks.due()) { const auto now = clock(); looks.looked(now); ... }
class ClockLooks {
public:
    static constexpr std::chrono::milliseconds kApart{10};
    static constexpr std::int64_t kMaxStride = 1 << 16;

    // Whether this step looks at the clock.
    bool due() { return --stepsLeft_ <= 0; }
    // The time read at a step that was due: sets the steps until the next look.
    void looked(std::chrono::milliseconds now);

private:
    std::int64_t stride_ = 1;     // steps from one look to the next
    std::int64_t stepsLeft_ = 0;  // steps until the next look (0: the next step looks)
    std::optional<std::chrono::milliseconds> last_;  // the time of the last look
};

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
