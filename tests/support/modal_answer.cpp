#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace vurn::test {
namespace {

constexpr int kPollMs = 10;
constexpr int kUnansweredLimitMs = 10000;

// Watches for modal windows and hands each new showing of one to the next queued answer (a
// dialog record shows the same widget at every run).
struct ModalWatcher : QObject {
    std::deque<std::function<void(QWidget*)>> answers;
    QTimer timer;
    int serial = 0;
    QPointer<QWidget> lastSeen;  // the modal window of the last poll
    int openMs = 0;              // how long it has been open

    ModalWatcher() {
        timer.setInterval(kPollMs);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) watched->setProperty("vurnAnswered", QVariant());
        return false;
    }

    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            openMs = 0;
            return;
        }
        if (modal != lastSeen) {
            lastSeen = modal;
            openMs = 0;
        }
        openMs += kPollMs;
        if (!modal->property("vurnAnswered").isValid() && !answers.empty()) {
            modal->setProperty("vurnAnswered", ++serial);
            auto answer = std::move(answers.front());
            answers.pop_front();
            answer(modal);
            return;
        }
        // Unanswered, or answered and still open: after a while close it, so that a test that
        // forgot an answer fails instead of hanging.
        if (openMs >= kUnansweredLimitMs) {
            ADD_FAILURE() << "a modal window stayed open that the test did not answer: "
                          << modal->windowTitle().toStdString();
            openMs = 0;
            if (auto* d = qobject_cast<QDialog*>(modal)) {
                d->done(QDialog::Rejected);
            } else {
                modal->close();
            }
        }
    }
};

ModalWatcher& watcher() {
    static auto* w = new ModalWatcher;
    return *w;
}

}  // namespace

void startModalWatchdog();

void answerNextModal(std::function<void(QWidget*)> answer) {
    watcher().answers.push_back(std::move(answer));
    startModalWatchdog();
}

int pendingModalAnswers() { return static_cast<int>(watcher().answers.size()); }

void startModalWatchdog() {
    if (!watcher().timer.isActive()) watcher().timer.start();
}

void clickControl(QWidget* dialog, int controlId) {
    auto* w = dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(controlId));
    ASSERT_NE(w, nullptr) << "no control " << controlId;
    auto* button = qobject_cast<QAbstractButton*>(w);
    ASSERT_NE(button, nullptr) << "control " << controlId << " is no button";
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeIntoControl(QWidget* dialog, int controlId, const QString& text) {
    auto* w = dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(controlId));
    ASSERT_NE(w, nullptr) << "no control " << controlId;
    w->setFocus();
    QTest::keyClicks(w, text);
}

void pressKey(QWidget* window, int key) {
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

void clickBoxButton(QWidget* box, int standardButton) {
    auto* messageBox = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(messageBox, nullptr) << "not a message box";
    QAbstractButton* button = messageBox->button(static_cast<QMessageBox::StandardButton>(standardButton));
    ASSERT_NE(button, nullptr) << "the box has no such button";
    QTest::mouseClick(button, Qt::LeftButton);
}

void chooseFile(QWidget* fileDialog, const QString& path) {
    auto* dialog = qobject_cast<QFileDialog*>(fileDialog);
    ASSERT_NE(dialog, nullptr) << "not a file dialog";
    // The path put into the name box and the dialog accepted, where a user types the path and
    // presses Enter (the program tests type it, key by key): the file the dialog proposed is no
    // longer selected then.
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameBox, nullptr);
    dialog->selectFile(path);
    nameBox->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace vurn::test
