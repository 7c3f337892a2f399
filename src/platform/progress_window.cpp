#include "platform/progress_window.h"

#include <QDialog>
#include <memory>
#include <vector>

#include "core/progress_estimate.h"
#include "core/text.h"
#include "dialogs/d155.h"
#include "platform/dialog_layer.h"

namespace vurn {
namespace {
constexpr int kMaxWindows = 6;

// One shown progress window with its own clock: an outer level keeps estimating from its own
// start after a nested level has ended.
struct ProgressLevel {
    DialogRecord dialog;
    std::chrono::milliseconds start{0};  // the monotonic clock at this level's start
    std::int64_t lastSecond = 0;         // the whole second of the run at the last estimate (-1: none)
    std::int64_t estimateDrawn = 0;      // the estimated total last drawn
    int percentShown = 0;                // the bar's value
    ClockLooks looks;                    // when the next step looks at the clock
};

struct ProgressState {
    std::vector<std::unique_ptr<ProgressLevel>> levels;  // bottom first; the last is on top
    int startsBeyondLimit = 0;  // starts past kMaxWindows that share the top window
    std::function<std::chrono::milliseconds()> clock;
};

ProgressState& state() {
    static ProgressState s;
    return s;
}

// A monotonic clock: the elapsed time of a run is neither moved by a change of the time of day
// nor costs a look at the local time zone.
std::chrono::milliseconds now() {
    if (state().clock) return state().clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

ProgressLevel* top() { return state().levels.empty() ? nullptr : state().levels.back().get(); }

void setText(int control, std::string_view text) {
    if (ProgressLevel* level = top()) DLGSETTEXT(level->dialog, control, std::string(text));
}

void start() {
    ProgressState& s = state();
    if (static_cast<int>(s.levels.size()) >= kMaxWindows) {
        ++s.startsBeyondLimit;
        return;
    }
    auto level = std::make_unique<ProgressLevel>();
    if (!DLGLOAD(dlg155::Template, level->dialog)) return;
    DLGSHOWMODELESS(level->dialog, 1);
    DLGSETTEXT(level->dialog, dlg155::PROGRESS1, " ");
    DLGSETTEXT(level->dialog, dlg155::PROGRESS2, " ");
    DLGSETNUMBER(level->dialog, dlg155::Bar, 0);
    level->start = now();
    level->looks.looked(level->start);
    s.levels.push_back(std::move(level));
}

void finish() {
    ProgressState& s = state();
    if (s.startsBeyondLimit > 0) {
        --s.startsBeyondLimit;
        return;
    }
    if (s.levels.empty()) return;
    DLGCLOSE(s.levels.back()->dialog);
    DLGRELEASE(s.levels.back()->dialog);
    s.levels.pop_back();
}

// A step of a run: the bar follows the percentage at once; the clock is looked at once in many
// quick steps (ClockLooks) and whenever the percentage moves, and the times change when the
// run's whole second has.
void update(std::int32_t step, std::int32_t total) {
    ProgressLevel* level = top();
    if (level == nullptr) return;
    if (total <= 0) {
        level->lastSecond = -1;
        return;
    }
    const int percent = progressPercent(step, total);
    const bool moved = percent != level->percentShown;
    if (moved) {
        DLGSETNUMBER(level->dialog, dlg155::Bar, percent);
        level->percentShown = percent;
    }
    if (step <= 10) return;
    if (!level->looks.due() && !moved) return;
    const std::chrono::milliseconds at = now();
    level->looks.looked(at);
    const std::int64_t second = std::chrono::duration_cast<std::chrono::seconds>(at - level->start).count();
    if (second == level->lastSecond) return;
    level->lastSecond = second;
    const ProgressTimes times = estimateTimes(step, total, second);
    if (times.worthShowing()) {
        DLGSETTEXT(level->dialog, dlg155::Elapsed, minutesSeconds(times.elapsed));
        DLGSETTEXT(level->dialog, dlg155::Remaining, minutesSeconds(times.remaining()));
    } else {
        DLGSETTEXT(level->dialog, dlg155::Elapsed, " ");
        DLGSETTEXT(level->dialog, dlg155::Remaining, " ");
    }
    if (times.estimatedTotal != level->estimateDrawn) {
        // The long operation does not return to the event loop: paint now, without input.
        if (QDialog* d = dialogWidget(level->dialog)) d->repaint();
        level->estimateDrawn = times.estimatedTotal;
    }
}

}  // namespace

void PROGRESS(std::int32_t step, std::int32_t total) {
    if (step == 0) {
        start();
    } else if (step < 0) {
        finish();
    } else {
        update(step, total);
    }
}

void P_MESSAGE(const std::string& text) { setText(dlg155::PROGRESS1, trimRight(text)); }
void P_STATUS(const std::string& text) { setText(dlg155::PROGRESS2, trimRight(text)); }
void P_STEP(const std::string& text) { setText(dlg155::Step, trim(text)); }
void P_OF(const std::string& text) { setText(dlg155::Of, trimRight(text)); }

bool ProgressPacer::due() {
    const auto now = std::chrono::steady_clock::now();
    if (started_ && now - last_ < kInterval) return false;
    started_ = true;
    last_ = now;
    return true;
}

void setProgressClock(std::function<std::chrono::milliseconds()> clock) { state().clock = std::move(clock); }

int progressLevels() { return static_cast<int>(state().levels.size()); }

}  // namespace vurn
