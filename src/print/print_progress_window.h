#pragma once
// The progress of a printout in the program's progress window: after half a second of printing
// the window shows the page done last and how far the printout has got, and Esc stops the job
// at the end of the page it is on; the pages done are kept. While the window shows, the event
// loop runs at a page end a few times a second (to paint the window and to see the Esc), and
// the user's other input is held (UserInputHold).
//
//   if (STARTPRINT(owner, name, folder)) {
//       PrintProgressWindow progress(printPage());
//       printRecords(printPage(), printout, source, printFont());
//   }
#include <chrono>
#include <functional>

#include "platform/progress_window.h"
#include "platform/user_input_hold.h"
#include "print/print_page.h"
#include "print/print_progress.h"

namespace vurn {

class PrintProgressWindow : public PrintProgress {
public:
    // A job shorter than this shows no window.
    static constexpr std::chrono::milliseconds kShowAfter{500};

    // Watches the job of the page from now until it ends or this window goes.
    explicit PrintProgressWindow(PrintPage& page);
    ~PrintProgressWindow() override;
    PrintProgressWindow(const PrintProgressWindow&) = delete;
    PrintProgressWindow& operator=(const PrintProgressWindow&) = delete;

    bool pageDone(int page, int done, int total) override;
    void jobEnded() override;

private:
    void close();

    PrintPage& page_;
    std::chrono::steady_clock::time_point start_;  // when the job began to print
    bool shown_ = false;                           // the progress window is on the screen
    bool stopRequested_ = false;                   // the user pressed Esc
    ProgressPacer pacer_;                          // the window drawn, and Esc looked for, a few times a second
    UserInputHold hold_;                           // the user's input held, but for Esc, which stops
};

// The clock the printouts' progress reads (tests replace it; an empty function gives back the
// steady clock).
void setPrintProgressClock(std::function<std::chrono::steady_clock::time_point()> now);

}  // namespace vurn
