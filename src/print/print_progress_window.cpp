#include "print/print_progress_window.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/text.h"

namespace vurn {
namespace {

std::function<std::chrono::steady_clock::time_point()>& testClock() {
    static std::function<std::chrono::steady_clock::time_point()> clock;
    return clock;
}

std::chrono::steady_clock::time_point now() {
    return testClock() ? testClock()() : std::chrono::steady_clock::now();
}

}  // namespace

PrintProgressWindow::PrintProgressWindow(PrintPage& page)
    : page_(page), start_(now()), hold_([this] { stopRequested_ = true; }) {
    page_.progress = this;
}

PrintProgressWindow::~PrintProgressWindow() {
    close();
    if (page_.progress == this) page_.progress = nullptr;
}

bool PrintProgressWindow::pageDone(int page, int done, int total) {
    if (!shown_) {
        if (now() - start_ < kShowAfter) return true;
        PROGRESS(0, 0);
        P_STATUS("Tryk Esc for at afbryde");
        shown_ = true;
    }
    // The window is drawn and the keyboard looked at a few times a second, not at every page.
    if (!pacer_.due()) return true;
    P_MESSAGE("Side " + decimal(page) + " er udskrevet");
    // step 0 would start another window: the first item is counted once begun
    if (total > 0) PROGRESS(std::clamp(done, 1, total), total);
    QCoreApplication::processEvents();
    return !stopRequested_;
}

void PrintProgressWindow::jobEnded() { close(); }

void PrintProgressWindow::close() {
    if (shown_) PROGRESS(-1, 0);
    shown_ = false;
}

void setPrintProgressClock(std::function<std::chrono::steady_clock::time_point()> clock) {
    testClock() = std::move(clock);
}

}  // namespace vurn
