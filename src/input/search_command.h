#pragma once
// Whether a search command runs, and the stop the exit asks of it. FIND_TIMER (search_replace.cpp)
// runs the command and keeps SearchState's commandRunning and afterCommand; these two are what
// the entry window's exit reads and asks of it.
namespace vurn {

// True while FIND_TIMER runs a search command: its dialogs, its walk of the records, its report.
// The walk lets the event loop run between records, so the frame's close box can be pressed.
bool searchCommandRunning();
// Stops the walk of the running search command where it has got to, as Esc does, and runs
// `then` once the command has ended (its report answered): the exit asked for during a
// replace-all backs up the file as the program leaves it, and no message comes after the
// window is gone.
void stopSearchCommandThen(void (*then)());

}  // namespace vurn
