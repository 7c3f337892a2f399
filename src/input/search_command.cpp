#include "input/search_command.h"

#include "core/installed_state.h"
#include "input/input_state.h"

namespace vurn {

bool searchCommandRunning() { return installed<InputState>().search.commandRunning; }

void stopSearchCommandThen(void (*then)()) {
    SearchState& s = installed<InputState>().search;
    s.stopRequested = true;
    s.afterCommand = then;
}

}  // namespace vurn
