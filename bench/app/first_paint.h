#pragma once
// Ends the process once the first window has been drawn on the screen: the moment a user sees
// it. The start-up bench starts its probes with this, so that a probe's whole run is the time
// to the first drawn window; the teardown, which no user waits for, is left out. A probe that
// goes on from there runs its next step at that moment instead (onFirstPaint).
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <utility>

namespace vurn::bench {

// Runs a step once the first window has been drawn.
class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(std::function<void()> step) : step_(std::move(step)) {}

    bool eventFilter(QObject* target, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(target);
            if (widget != nullptr && widget->window()->isVisible()) {
                painted_ = true;
                // Posted: the rest of this drawing pass (the window's other widgets) ends first.
                QTimer::singleShot(0, qApp, step_);
            }
        }
        return false;
    }

private:
    std::function<void()> step_;
    bool painted_ = false;
};

inline void onFirstPaint(std::function<void()> step) {
    static AfterFirstPaint filter(std::move(step));
    qApp->installEventFilter(&filter);
}

inline void quitAfterFirstPaint() {
    onFirstPaint([] { std::_Exit(0); });
}

}  // namespace vurn::bench
