/*
 * Runs one session of the tool, from building its windows to the exit code. runLens picks the
 * message box implementation, then builds a LensRun, whose start() installs the shared states,
 * loads both dialogs, connects their callbacks and triggers the first listing. messageLoop() comes
 * after a successful start(), and the callbacks reach the same LensState through the installed
 * instance. That state's ended and loopRunning flags tie the window's end to the loop.
 */
#include "lens/lens_program.h"

#include <QApplication>
#include <QWidget>

#include "core/installed_state.h"
#include "core/system_path.h"
#include "dialogs/d301.h"
#include "dialogs/d356.h"
#include "lens/lens_window.h"
#include "platform/headless_prompter.h"
#include "platform/program_icon.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/start_failure_box.h"
#include "print/print_state.h"

namespace vurn {

// The tool's shared state and the printing layer's, installed while the run lasts.
struct LensRun::States {
    // Each state stands before its Installation: members are destroyed in reverse, so the
    // Installation goes before the state it refers to.
    LensState lens;
    Installation<LensState> lensInstalled{lens};
    PrintState print;
    Installation<PrintState> printInstalled{print};
};

namespace {


// The callbacks of the main window: its own, the commands, and the close commands.
void registerLensCallbacks(DialogRecord& main) {
    DLGSETCALLBACK(main, dlg301::Template, VURNLENSSUB);
    for (int control : {dlg301::Database, dlg301::Print, dlg301::PrintSetup, dlg301::RepairBase, dlg301::DumpChain,
                        dlg301::RepairRecord, dlg301::FollowNext, dlg301::FollowPrevious, dlg301::FollowXLink,
                        dlg301::RecordNumber, dlg301::FirstHundredOnly}) {
        DLGSETCALLBACK(main, control, VURNLENSAPPLY);
    }
    DLGSETCALLBACK(main, dlg301::Listing, VURNLENSAPPLY, DBLCLICK);
    DLGSETCALLBACK(main, dlg301::Exit, closeLensWindow);
    DLGSETCALLBACK(main, dlg301::Cancel, closeLensWindow);
}

}  // namespace

LensRun::LensRun(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

// The body runs before states_ is destroyed, so a DESTROY callback during the release still finds
// the installed LensState. Without start() there is nothing to release.
LensRun::~LensRun() {
    if (!states_) return;
    DLGRELEASE(states_->lens.printSetup);
    DLGRELEASE(states_->lens.main);
}

LensState& LensRun::state() { return states_->lens; }

bool LensRun::start() {
    states_ = std::make_unique<States>();
    DialogRecord& main = states_->lens.main;
    if (!DLGLOAD(dlg301::Template, main)) {
        showStartFailureBox(kLensStartFailure);
        return false;
    }
    registerLensCallbacks(main);
    DialogRecord& printSetup = states_->lens.printSetup;
    if (!DLGLOAD(dlg356::Template, printSetup)) {
        showStartFailureBox(kLensStartFailure);
        return false;
    }
    for (int control : {dlg356::Template, dlg356::LeftMarginSpin, dlg356::RightMarginSpin, dlg356::TopMarginSpin,
                        dlg356::BottomMarginSpin}) {
        DLGSETCALLBACK(printSetup, control, lensPrintSetupCallback);
    }
    QApplication::setWindowIcon(programIcon(kProgramIconName));
    if (!DLGSHOWMODELESS(main, 1)) {
        showStartFailureBox(kLensStartFailure);
        return false;
    }
    // These stay hidden until a block is shown; SHOW_RECORD reveals all but Cancel.
    for (int hidden : {dlg301::Cancel, dlg301::DumpChain, dlg301::FollowNext, dlg301::FollowPrevious,
                       dlg301::FollowXLink, dlg301::RepairRecord}) {
        if (QWidget* w = dialogControl(main, hidden)) w->hide();
    }
    DLGSETCAPTION(main, kLensCaption);
    // Sets the default margins in PrintState, which the print setup's spin positions are then
    // taken from.
    MARGINS(main, true);
    initLensPrintSetup(printSetup);
    if (!arguments_.empty()) {
        states_->lens.startFlag = true;
        DLGSETTEXT(main, dlg301::Path, arguments_.front());
    }
    // Runs the whole first listing before the loop begins. A file that can't be listed only brings
    // a warning, and start() still succeeds.
    VURNLENSAPPLY_SUB(main, dlg301::Database, CLICKED);
    return true;
}

int LensRun::messageLoop() {
    LensState& lens = states_->lens;
    // If the window went during start(), its DESTROY has already passed without stopping anything,
    // and exec() would wait with no window.
    if (lens.ended) return 0;
    lens.loopRunning = true;
    const int exitCode = QApplication::exec();
    lens.loopRunning = false;
    return exitCode;
}

int runLens(int argc, char** argv) {
    QtPrompter boxes;
    HeadlessPrompter headlessBoxes;
    Prompter* previous = setPrompter(runsWithoutScreen() ? static_cast<Prompter*>(&headlessBoxes) : &boxes);
    std::vector<std::string> arguments;
    if (argc > 1) arguments.emplace_back(pathFromSystem(argv[1]));
    int result = 0;
    {
        // The inner scope releases the windows while the chosen prompter is still set.
        LensRun run(std::move(arguments));
        if (run.start()) result = run.messageLoop();
    }
    setPrompter(previous);
    return result;
}

}  // namespace vurn
