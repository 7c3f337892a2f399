#include "core/progress_estimate.h"

#include <algorithm>
#include <cstdio>

namespace vurn {

int progressPercent(std::int64_t step, std::int64_t total) {
    if (total <= 0) return 0;
    const std::int64_t p = 100 * step / total;
    return static_cast<int>(std::clamp<std::int64_t>(p, 1, 100));
}

std::int64_t elapsedSeconds(std::int64_t startSecondOfDay, std::int64_t nowSecondOfDay) {
    constexpr std::int64_t kDay = 24 * 3600;
    if (nowSecondOfDay < startSecondOfDay) nowSecondOfDay += kDay;
    return nowSecondOfDay - startSecondOfDay;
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
