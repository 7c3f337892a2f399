#pragma once
// Holds the user's input while a long operation lets the event loop run between its steps (to
// paint its progress window and to see an Esc): clicks, wheel turns and keys (with Alt too,
// which no filter sees) reach no window, so a click on another tab cannot change what the
// operation works on. Esc is the one key let through: on to the message loop's filters, or,
// when the hold is given what to do on Esc, taken by the hold itself. Installed last, the hold
// sees the input before the message loop's filter does. A box shown during the operation (an
// unreadable record, a save that failed) takes the user's clicks and keys: it is modal, so Qt
// gives them to no window under it.
//
//   UserInputHold hold;                                 // Esc goes on to the key filter
//   UserInputHold hold([&] { stopRequested = true; });  // Esc stops, nothing else sees it
#include <QObject>
#include <functional>

namespace vurn {

class UserInputHold : public QObject {
public:
    explicit UserInputHold(std::function<void()> onEscape = {});
    ~UserInputHold() override;
    UserInputHold(const UserInputHold&) = delete;
    UserInputHold& operator=(const UserInputHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onEscape_;  // empty: Esc goes on to the filters
};

}  // namespace vurn
