#pragma once
// Ends the process once the first window has been drawn on the screen: the moment a user sees
// it. The start-up bench starts its probes with this, so that a probe's whole run is the time
// to the first drawn window; the teardown, which no user waits for, is left out.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace vurn::bench {

class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(target);
            if (widget != nullptr && widget->window()->isVisible()) {
                painted_ = true;
                // Posted: the rest of this drawing pass (the window's other widgets) ends first.
                QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
            }
        }
        return false;
    }

private:
    bool painted_ = false;
};

inline void quitAfterFirstPaint() {
    static QuitAfterFirstPaint filter;
    qApp->installEventFilter(&filter);
}

}  // namespace vurn::bench
