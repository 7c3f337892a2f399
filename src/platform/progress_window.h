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
// A step costs little, so a loop may report every one: the bar is set when its percentage moves,
// and the elapsed and remaining times come from a monotonic clock looked at once in many quick
// steps (ClockLooks, core/progress_estimate.h) and whenever the percentage moves.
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

// Paces what a long loop does at its steps that costs more than a step (a text set, the event
// loop run to see Esc): due() is true at its first call and then at most once every kInterval
// (100 ms), so a walk of 100,000 posts does it at most ten times a second instead of at every
// post, and always at the first.
//
//   ProgressPacer pacer;
//   for (std::int32_t i = 1; i <= n; ++i) {
//       if (!pacer.due()) continue;
//       P_MESSAGE(decimal(i) + " af " + decimal(n));
//       PROGRESS(i, n);
//   }
class ProgressPacer {
public:
    static constexpr std::chrono::milliseconds kInterval{100};
    bool due();

private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

// The monotonic clock the elapsed and remaining times are read from (tests replace it; nullptr:
// the system's steady clock).
void setProgressClock(std::function<std::chrono::milliseconds()> clock);
// The number of progress windows shown now.
int progressLevels();

}  // namespace vurn
