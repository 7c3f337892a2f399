#pragma once
// Presses Esc, as the user does, the first time a progress window shows while this lives: the
// key goes to the widget with the keyboard focus (the progress window when none has it), through
// the application's event filters. The long operation lets the event loop run between its
// steps, so the watch gets its turn there.
//
//   EscapeOnProgress esc;
//   program.press(table, dlg139::Print);        // the printout shows its progress window
//   EXPECT_EQ(esc.message, "Side 5 er udskrevet");
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

namespace vurn::test {

class EscapeOnProgress {
public:
    EscapeOnProgress();
    bool pressed = false;  // Esc was pressed
    QString message;       // the progress window's message as it was then

private:
    QTimer timer_;
};

// A clock that moves on `step` at every look, from 0: a progress that shows itself after some
// time then shows at the same step of the operation however fast the machine is.
//
//   setPrintProgressClock(steppingClock(100ms));   // half a second at the fifth look after the start
std::function<std::chrono::steady_clock::time_point()> steppingClock(std::chrono::milliseconds step);

}  // namespace vurn::test
