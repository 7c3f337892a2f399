#pragma once
// The progress window of long operations (dialog 155): a bar, a message, a status line and the
// elapsed and remaining time. A long operation that calls another one that shows progress gets
// a second window over the first; its end gives the first one back with its texts as they were.
//
//   PROGRESS(0, 0);                  // start
//   P_MESSAGE("Kontrollerer databasen");
//   for (int i = 1; i <= n; ++i) PROGRESS(i, n);
//   PROGRESS(-1, 0);                 // end
//
// Calls while no window is shown change nothing. Up to six windows stack (the first and five
// nested levels); deeper starts share the top window and are ended in turn.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vurn {

void PROGRESS(std::int32_t step, std::int32_t total);
void P_MESSAGE(const std::string& text);
void P_STATUS(const std::string& text);
void P_STEP(const std::string& text);
void P_OF(const std::string& text);

// Paces the updates of a long loop: due() is true at its first call and then at most once every
// 100 ms, so a walk of 100,000 posts draws its window a few dozen times a second instead of at
// every post (each drawing reads the time of day, which looks up the local time zone).
//
//   ProgressPacer pacer;
//   for (int i = 1; i <= n; ++i) if (pacer.due()) PROGRESS(i, n);
class ProgressPacer {
public:
    static constexpr std::chrono::milliseconds kInterval{100};
    bool due();

private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

// The clock the estimates read, in seconds since midnight (tests replace it).
void setProgressClock(std::function<std::int64_t()> secondsOfDay);
// The number of progress windows shown now.
int progressLevels();

}  // namespace vurn
