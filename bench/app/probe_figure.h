#pragma once
// How a probe of the start-up bench hands back a figure it timed inside its own process: the
// milliseconds from a moment it chose to the next drawing of a widget, written to the file its
// first argument names, after which the process ends at once (its teardown, which no user waits
// for, left out).
//
//   DrawnAfter probe(argv[1]);
//   probe.startClock();                  // the clock runs from here ...
//   button->click();
//   probe.stopWhenDrawn(list->viewport());  // ... to the end of the drawing pass that draws the list
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vurn::bench {

class DrawnAfter : public QObject {
public:
    explicit DrawnAfter(const char* figureFile) : figureFile_(figureFile) {}

    void startClock() { started_ = std::chrono::steady_clock::now(); }
    // The clock stops once `widget` has been drawn.
    void stopWhenDrawn(QWidget* widget) {
        widget_ = widget;
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* target, QEvent* event) override {
        if (widget_ != nullptr && target == widget_ && event->type() == QEvent::Paint) {
            widget_ = nullptr;
            // Posted: the rest of this drawing pass (the window's other widgets) ends first.
            QTimer::singleShot(0, qApp, [this] { finish(); });
        }
        return false;
    }

private:
    void finish() {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
        std::FILE* out = figureFile_ != nullptr ? std::fopen(figureFile_, "w") : nullptr;
        if (out == nullptr) std::_Exit(2);
        std::fprintf(out, "%.3f\n", ms);
        std::fclose(out);
        std::_Exit(0);
    }

    const char* figureFile_;
    QWidget* widget_ = nullptr;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace vurn::bench
