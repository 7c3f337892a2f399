#include "platform/timers.h"

#include <QTimer>
#include <map>
#include <memory>

namespace vurn {
namespace {

struct TimerState {
    std::unique_ptr<QTimer> timer;
    std::function<void()> procedure;
};

std::map<TimerSlot, TimerState>& timerSlots() {
    // Never destroyed: the timers must not outlive the application object at exit.
    static auto* s = new std::map<TimerSlot, TimerState>;
    return *s;
}

TimerState& slotState(TimerSlot slot) {
    TimerState& state = timerSlots()[slot];
    if (!state.timer) {
        state.timer = std::make_unique<QTimer>();
        state.timer->setSingleShot(true);
        QObject::connect(state.timer.get(), &QTimer::timeout, [slot] {
            // The procedure may arm its own slot again; take it out before running it.
            std::function<void()> procedure = std::move(slotState(slot).procedure);
            if (procedure) procedure();
        });
    }
    return state;
}

}  // namespace

void armTimer(TimerSlot slot, int milliseconds, std::function<void()> procedure) {
    TimerState& state = slotState(slot);
    state.procedure = std::move(procedure);
    state.timer->start(milliseconds);
}

void killTimer(TimerSlot slot) {
    TimerState& state = slotState(slot);
    state.timer->stop();
    state.procedure = nullptr;
}

void killAllTimers() {
    for (auto& [slot, state] : timerSlots()) {
        state.timer->stop();
        state.procedure = nullptr;
    }
}

bool isTimerArmed(TimerSlot slot) { return slotState(slot).timer->isActive(); }

}  // namespace vurn
