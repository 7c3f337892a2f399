#pragma once
// Notes the moment a window is first drawn: a test runs `atDrawing` when the window, or any
// widget in it, gets its first paint event, to see the program as the user first sees it.
//
//   bool builtWhenDrawn = true;
//   FirstDrawing drawing(frame, [&] { builtWhenDrawn = allBuilt(dialogs); });
//   ...the message loop runs...
//   EXPECT_TRUE(drawing.drawn());
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

namespace vurn::test {

class FirstDrawing : public QObject {
public:
    FirstDrawing(QWidget* window, std::function<void()> atDrawing) : window_(window), atDrawing_(std::move(atDrawing)) {
        qApp->installEventFilter(this);
    }
    ~FirstDrawing() override { qApp->removeEventFilter(this); }
    FirstDrawing(const FirstDrawing&) = delete;
    FirstDrawing& operator=(const FirstDrawing&) = delete;

    bool drawn() const { return drawn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!drawn_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            drawn_ = true;
            atDrawing_();
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> atDrawing_;
    bool drawn_ = false;
};

}  // namespace vurn::test
