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
#include <cstdint>
#include <functional>
#include <string>

namespace vurn {

void PROGRESS(std::int32_t step, std::int32_t total);
void P_MESSAGE(const std::string& text);
void P_STATUS(const std::string& text);
void P_STEP(const std::string& text);
void P_OF(const std::string& text);

// The clock the estimates read, in seconds since midnight (tests replace it).
void setProgressClock(std::function<std::int64_t()> secondsOfDay);
// The number of progress windows shown now.
int progressLevels();

}  // namespace vurn
