#pragma once
// Answering modal windows from a window test. A modal dialog, message box or file dialog runs
// its own loop, so the test queues what to do with it before the call that opens it:
//
//   answerNextModal([](QWidget* w) { clickControl(w, 1); });   // press OK (control 1)
//   EXPECT_EQ(DLGRUNMODAL(query), 1);
//
// Each queued answer takes the next modal window that opens, in order. A modal window that
// opens with no answer queued is closed after a while and the test fails, so a forgotten
// answer never hangs the suite.
#include <QString>
#include <functional>

class QWidget;

namespace vurn::test {

void answerNextModal(std::function<void(QWidget*)> answer);
// Answers still queued (a test can assert that every expected window opened).
int pendingModalAnswers();

// Clicks the control "c<id>" of a dialog.
void clickControl(QWidget* dialog, int controlId);
// Types into the control "c<id>" as a user would (key events, so CHANGE callbacks fire).
void typeIntoControl(QWidget* dialog, int controlId, const QString& text);
// Presses a key on the widget that has the focus in the window (or the window itself).
void pressKey(QWidget* window, int key);
// Clicks the button of a QMessageBox with the mouse, as the user does: the standard button
// (QMessageBox::Ok, ::No, ...).
void clickBoxButton(QWidget* box, int standardButton);
// Picks a path in a QFileDialog and accepts it, as typing the name and pressing Enter would.
void chooseFile(QWidget* fileDialog, const QString& path);

// Waits, processing events, until the condition holds or the timeout passes; returns it.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace vurn::test
