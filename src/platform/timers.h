#pragma once
// One-shot timer slots: each deferred action of the programs has one slot, and arming a slot
// again before it fired replaces the earlier arming (the latest arming wins). A procedure that
// must repeat (the frame icon) arms its own slot again.
//
//   armTimer(TimerSlot::Relayout, 1000, relayoutFrame);   // a second resize within the second
//   armTimer(TimerSlot::Relayout, 1000, relayoutFrame);   // moves the relayout, it does not add one
#include <functional>

namespace vurn {

enum class TimerSlot {
    Click,           // deferred click handling, 100 ms
    PickListRedraw,  // popup pick list redraw, 200 ms
    AutoComplete,    // automatic completion, 10 ms
    SearchStep,      // one step of a search, 100 ms
    StripResize,     // image strip resize, 100 ms
    StripRedraw,     // image strip redraw, 10-100 ms
    Relayout,        // relayout of the main frame, 1000 ms after the last size change
    FrameIcon,       // the frame icon, every 1000 ms
};

void armTimer(TimerSlot slot, int milliseconds, std::function<void()> procedure);
void killTimer(TimerSlot slot);
// Every slot: at shutdown no deferred action may run on windows that are gone, nor, when a
// program is started again in the same process (as the window tests do), on the next one's.
void killAllTimers();
bool isTimerArmed(TimerSlot slot);

}  // namespace vurn
