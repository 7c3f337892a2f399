#include "support/escape_on_progress.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "dialogs/d155.h"
#include "platform/progress_window.h"

namespace vurn::test {
namespace {

constexpr int kPollMs = 1;

// The message of the progress window shown; null when none is shown.
QLabel* progressMessage() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (auto* label = window->findChild<QLabel*>(QStringLiteral("c%1").arg(dlg155::PROGRESS1))) return label;
    }
    return nullptr;
}

}  // namespace

EscapeOnProgress::EscapeOnProgress() {
    timer_.setInterval(kPollMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (pressed || progressLevels() == 0) return;
        QLabel* label = progressMessage();
        if (label == nullptr) return;
        message = label->text();
        pressed = true;
        timer_.stop();
        // the progress window has just come up over the program and takes the keyboard, unless
        // a widget holds the focus
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : label->window(), Qt::Key_Escape);
    });
    timer_.start();
}

std::function<std::chrono::steady_clock::time_point()> steppingClock(std::chrono::milliseconds step) {
    return [step, looks = 0]() mutable { return std::chrono::steady_clock::time_point(step * looks++); };
}

}  // namespace vurn::test
