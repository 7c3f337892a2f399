#pragma once
// The installed instance of a unit of shared state. Each unit of state (ShellState,
// EntryState, InputState, ...) is one struct that the program makes at start-up and installs
// here; the routines with the classic fixed signatures (dialog callbacks, input filters, timer
// procedures) reach it through installed<State>(). Tests install instances of their own.
//
//   ShellState shell;
//   Installation<ShellState> using_(shell);      // installed<ShellState>() is now `shell`
//   ... installed<ShellState>().FrameReady ...
//                                               // at the end of the scope the one before it is back
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace vurn {

namespace detail {
template <typename State>
inline State* installedInstance = nullptr;  // the one installed instance of each state type
}  // namespace detail

// Installs the instance (nullptr: none); returns the one installed before.
template <typename State>
State* install(State* state) {
    State* previous = detail::installedInstance<State>;
    detail::installedInstance<State> = state;
    return previous;
}

template <typename State>
bool isInstalled() {
    return detail::installedInstance<State> != nullptr;
}

// The installed instance; throws std::logic_error when none is installed.
template <typename State>
State& installed() {
    if (detail::installedInstance<State> == nullptr) {
        throw std::logic_error(std::string("no instance installed of ") + typeid(State).name());
    }
    return *detail::installedInstance<State>;
}

// Installs an instance for the lifetime of the object and puts the earlier one back after it.
template <typename State>
class Installation {
public:
    explicit Installation(State& state) : previous_(install(&state)) {}
    ~Installation() { install(previous_); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    State* previous_;
};

}  // namespace vurn
