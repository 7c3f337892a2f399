#include "core/progress_estimate.h"

#include <algorithm>
#include <cstdio>

namespace vurn {

int progressPercent(std::int64_t step, std::int64_t total) {
    if (total <= 0) return 0;
    const std::int64_t p = 100 * step / total;
    return static_cast<int>(std::clamp<std::int64_t>(p, 1, 100));
}

void ClockLooks::looked(std::chrono::milliseconds now) {
    if (last_) {
        const std::chrono::milliseconds apart = now - *last_;
        if (apart < kApart) {
            stride_ = std::min(stride_ * 2, kMaxStride);
        } else if (apart > 4 * kApart) {
            // the steps have slowed down: the next look comes after the steps that take
            // 2 * kApart at the pace just seen
            stride_ = std::max<std::int64_t>(stride_ * (2 * kApart) / apart, 1);
        }
    }
    last_ = now;
    stepsLeft_ = stride_;
}

ProgressTimes estimateTimes(std::int64_t step, std::int64_t total, std::int64_t elapsed) {
    ProgressTimes times;
    times.elapsed = elapsed;
    times.estimatedTotal = step > 0 ? total * elapsed / step : 0;
    return times;
}

std::string minutesSeconds(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return buffer;
}

}  // namespace vurn
