#pragma once
// The run of VURN_cenA (and of its other editions, the same program under another name):
// start-up, the message loop and shutdown.
//
// Start-up, in this order: the program's own path; the edition, the log file and the definition
// file (LOAD_DEFS); the help file (LOAD_HELP); the settings (READREGISTRY, all but the frame's
// placement); the start page and its callbacks; the dialogs the start needs with their
// callbacks, the frame shown (its INIT places it) and the hidden windows (DIALOG_SETUP);
// VURN_INIT; last the whole-file check of the current transcription that VURN_INIT's project
// setup left (checkTranscriptionLeftForLater), the windows hidden at the start
// (setUpHiddenWindows), the windows of the entry form's data groups and of the import page
// (buildWaitingDataPages, layOutPagesMadeLater) and the dialogs that only a command opens
// (setUpUnshownDialogs). A step that fails ends the start with the box "Programmet VURN kunne
// ikke startes" (after the failing step's own warning, when it has one, which says why).
//
// The program itself shows the start page first: the last step runs in the message loop right
// after the frame is first drawn, so the user sees the page without waiting for the check of
// the transcription, however large its file, nor for the windows, the data groups' pages and
// the dialogs it does not show; a damaged file's warnings come over the drawn page. Input that
// comes before that (a key, a click, the wheel) has the step run first, so whatever it does
// finds the program as a whole start leaves it.
//
// The loop runs until the frame is closed ("Afslut programmet", the frame's Cancel, its close
// box). Then the remember lists go into the log, the log is closed and every dialog is released,
// the frame last.
//
//   ProgramRun run({"/opt/vurn/VURN_cenA", 1, showFailureBox});
//   if (!run.showStartPage()) return 1;
//   const int code = run.messageLoop();   // the rest of the start runs after the first drawing
//   run.shutDown();
#include <functional>
#include <memory>
#include <string>

namespace vurn {

struct ProgramStates;
class RestOfStart;

struct StartRequest {
    std::string executablePath;  // the program's own path as it was started (links not followed)
    int showCommand = 1;         // how the frame is first shown: 1 normal, 3 maximised
    // Shows the start-up failure box: the text, the title "Fejl", one OK button.
    std::function<void(const std::string& text)> failureBox;
};

inline constexpr const char* kStartFailureText = "Programmet VURN kunne ikke startes";

class ProgramRun {
public:
    explicit ProgramRun(StartRequest request);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The whole start-up; false after the failure box.
    bool start();
    // The start-up to the shown start page, its last step left to the message loop (or to
    // finishStart); false after the failure box.
    bool showStartPage();
    // The last step of the start now, unless it has run; false after the failure box, and then
    // the message loop, when it runs, ends with 1.
    bool finishStart();
    // True once the whole start has run.
    bool started() const;
    // The message loop, with the input filters, until the frame is closed; the loop's result.
    int messageLoop();
    // CLOSELOG and the release of every dialog.
    void shutDown();

private:
    // setUpHiddenWindows, buildWaitingDataPages, layOutPagesMadeLater and setUpUnshownDialogs; when that fails, the failure box, and the loop ends with 1.
    void runRestOfStart();

    StartRequest request_;
    std::unique_ptr<ProgramStates> states_;  // every unit of shared state, installed while the run lasts
    std::unique_ptr<RestOfStart> rest_;      // the start's last step, from the shown start page on
    bool startFailed_ = false;               // the start's last step failed
};

// The whole run; the exit code: the loop's result, or 1 when the start failed.
int WinMain(const StartRequest& request);

// The program's own path from argv[0]: as given when it names a folder, else found on PATH;
// empty when it cannot be found.
std::string executablePathOf(const char* argv0);

// The start failure box (showStartFailureBox), owned by the frame when it exists.
void showFailureBox(const std::string& text);

// The program's main after the QApplication is made: the message boxes (real ones, or on a
// platform without a screen lines on standard error), the executable's path, WinMain.
int runProgram(const char* argv0);

// CLOSELOG: the remember lists into the log, and the log closed.
void CLOSELOG();

}  // namespace vurn
