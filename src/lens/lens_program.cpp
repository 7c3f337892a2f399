#include "lens/lens_program.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include "core/installed_state.h"
#include "lens/lens_controls.h"
#include "lens/lens_window.h"
#include "platform/headless_prompter.h"
#include "platform/program_icon.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "print/print_state.h"

namespace vurn {

// The tool's shared state and the printing layer's, installed while the run lasts.
struct LensRun::States {
    LensState lens;
    Installation<LensState> lensInstalled{lens};
    PrintState print;
    Installation<PrintState> printInstalled{print};
};

namespace {

void showStartFailure() {
    if (runsWithoutScreen()) {
        writeBoxToStandardError("Error", kLensStartFailure);
        return;
    }
    ModalScope modal;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Error"), toQString(kLensStartFailure), QMessageBox::Ok);
    box.exec();
}

// The callbacks of the main window: its own, the commands, and the close commands.
void registerLensCallbacks(DialogRecord& main) {
    DLGSETCALLBACK(main, lens::kMainWindow, VURNLENSSUB);
    for (int control : {lens::kDatabase, lens::kPrint, lens::kPrintSetup, lens::kRepairBase, lens::kDumpChain,
                        lens::kRepairRecord, lens::kFollowNext, lens::kFollowPrevious, lens::kFollowXLink,
                        lens::kRecordNumber, lens::kFirstHundredOnly}) {
        DLGSETCALLBACK(main, control, VURNLENSAPPLY);
    }
    DLGSETCALLBACK(main, lens::kListing, VURNLENSAPPLY, DBLCLICK);
    DLGSETCALLBACK(main, lens::kExit, closeLensWindow);
    DLGSETCALLBACK(main, lens::kCancel, closeLensWindow);
}

}  // namespace

LensRun::LensRun(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

LensRun::~LensRun() {
    if (!states_) return;
    DLGRELEASE(states_->lens.printSetup);
    DLGRELEASE(states_->lens.main);
}

LensState& LensRun::state() { return states_->lens; }

bool LensRun::start() {
    states_ = std::make_unique<States>();
    DialogRecord& main = states_->lens.main;
    if (!DLGLOAD(lens::kMainWindow, main)) {
        showStartFailure();
        return false;
    }
    registerLensCallbacks(main);
    DialogRecord& printSetup = states_->lens.printSetup;
    if (!DLGLOAD(lens::kPrintSetupWindow, printSetup)) {
        showStartFailure();
        return false;
    }
    for (int control : {lens::kPrintSetupWindow, lens::kLeftMarginSpin, lens::kRightMarginSpin, lens::kTopMarginSpin,
                        lens::kBottomMarginSpin}) {
        DLGSETCALLBACK(printSetup, control, lensPrintSetupCallback);
    }
    QApplication::setWindowIcon(programIcon(kProgramIconName));
    if (!DLGSHOWMODELESS(main, 1)) {
        showStartFailure();
        return false;
    }
    for (int hidden : {lens::kCancel, lens::kDumpChain, lens::kFollowNext, lens::kFollowPrevious, lens::kFollowXLink,
                       lens::kRepairRecord}) {
        if (QWidget* w = dialogControl(main, hidden)) w->hide();
    }
    DLGSETCAPTION(main, kLensCaption);
    MARGINS(main, true);
    initLensPrintSetup(printSetup);
    if (!arguments_.empty()) {
        states_->lens.startFlag = true;
        DLGSETTEXT(main, lens::kPath, fromQString(QFile::decodeName(QByteArray::fromStdString(arguments_.front()))));
    }
    VURNLENSAPPLY_SUB(main, lens::kDatabase, CLICKED);
    return true;
}

int LensRun::messageLoop() {
    LensState& lens = states_->lens;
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
    if (argc > 1) arguments.emplace_back(argv[1]);
    int result = 0;
    {
        LensRun run(std::move(arguments));
        if (run.start()) result = run.messageLoop();
    }
    setPrompter(previous);
    return result;
}

}  // namespace vurn
