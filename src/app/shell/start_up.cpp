#include "app/shell/start_up.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QStandardPaths>
#include <QWidget>
#include <ctime>
#include <functional>

#include "app/backup/backup_window.h"
#include "app/form_windows/field_windows.h"
#include "app/form_windows/relayout.h"
#include "app/help/help_reader.h"
#include "app/shell/dialog_setup.h"
#include "app/shell/frame.h"
#include "app/shell/load_defs.h"
#include "app/shell/registry.h"
#include "app/shell/shell_state.h"
#include "app/shell/store_adapters.h"
#include "core/installed_state.h"
#include "entry/entry_aids_link.h"
#include "entry/entry_state.h"
#include "entry/form_entry_windows.h"
#include "entry/project_setup.h"
#include "entry/store_link.h"
#include "entry/table/table_state.h"
#include "imagestrip/image_strip_services.h"
#include "imagestrip/image_strip_state.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "interchange/foreign_import_state.h"
#include "interchange/import_rules_state.h"
#include "platform/headless_prompter.h"
#include "platform/program_icon.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/start_failure_box.h"
#include "print/print_state.h"
#include "store/convert_base.h"
#include "store/store_state.h"

namespace vurn {

// Every unit of shared state of the program, made in start-up order when the run begins,
// installed while it lasts, and released in the reverse order.
struct ProgramStates {
    ShellState shell;
    Installation<ShellState> shellInstalled{shell};
    Installation<FormDefinition> definitionInstalled{shell.definition};
    StoreState store;
    EntryStoreLink storeLink;  // the store's view of the entry window, installed in store
    EntryState entry;
    Installation<EntryState> entryInstalled{entry};
    FormEntryWindows entryWindows;  // the commands' port to the entry form's windows
    Installation<EntryWindows> entryWindowsInstalled{entryWindows};
    FormEntryShell entryShell;  // the commands' port to the dialogs and pages around the form
    Installation<EntryShell> entryShellInstalled{entryShell};
    TableViewState table;
    Installation<TableViewState> tableInstalled{table};
    EntryAidsLink aidsLink;  // the entry aids' view of the entry window, installed in input
    InputState input;
    Installation<InputState> inputInstalled{input};
    ImageStripState strip;
    Installation<ImageStripState> stripInstalled{strip};
    StripRecordImageView stripView;  // the entry window's view of the image strip above it
    Installation<RecordImageView> stripViewInstalled{stripView};
    PrintState print;
    Installation<PrintState> printInstalled{print};
    ImportRulesState importRules;
    Installation<ImportRulesState> importRulesInstalled{importRules};
    ForeignImport foreignImport;
    Installation<ForeignImport> foreignImportInstalled{foreignImport};
    Installation<StoreState> storeInstalled{store};
    BackupWindowState backupWindows;
    Installation<BackupWindowState> backupWindowsInstalled{backupWindows};
    ProgramLogForStore storeLog{shell.log};
    StartPageStatusLine storeStatusLine{shell.dialogs.startPage};
    CurrentLayoutConverter converter;

    ProgramStates() {
        store.log = &storeLog;
        store.statusLine = &storeStatusLine;
        store.converter = &converter;
        input.entryHost = &aidsLink;
        backupWindows.choiceDialog = &shell.dialogs.backupChoice;
    }
    ProgramStates(const ProgramStates&) = delete;
    ProgramStates& operator=(const ProgramStates&) = delete;
};

namespace {

CalendarDate today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// LOAD_DEFS: the program's identity, the log and the definition; then the state that starts
// from the definition: the table view's columns, and the stop flags before the settings.
bool LOAD_DEFS(ShellState& shell, EntryState& entry) {
    if (!loadDefinitions(shell.executablePath, today(), shell.identity, shell.log,
                         shell.definition)) {
        return false;
    }
    entry.TableGroup = 0;
    entry.TranscriptionNumber = fixedWidth("", 8);
    for (int g = 1; g <= kMaxGroups; ++g) entry.TableColumns.at(g) = shell.definition.group(g).defaultTableColumns;
    shell.AutoField = autoFieldFlags(shell.definition);
    shell.NoStop = shell.AutoField;
    return true;
}

}  // namespace

// The start's last step while it waits. It is due in the message loop once the frame has been
// drawn (a posted event, so the drawing ends first and the user sees the start page); a box of
// the start has a loop of its own, in which it is not yet due. Input that comes first (a key, a
// click, the wheel) has it run at once, before the input is handled: the filter stands ahead of
// the program's own input filters. A move of the mouse needs none of those dialogs and does not
// hold up the first drawing.
class RestOfStart : public QObject {
public:
    RestOfStart(QWidget* frame, std::function<void()> step) : frame_(frame), step_(std::move(step)) {
        qApp->installEventFilter(this);
    }
    ~RestOfStart() override { qApp->removeEventFilter(this); }
    RestOfStart(const RestOfStart&) = delete;
    RestOfStart& operator=(const RestOfStart&) = delete;

    // The message loop begins: the filter goes ahead of the loop's own, and the step is due when
    // the frame has been drawn already.
    void loopBegins() {
        loopRuns_ = true;
        qApp->installEventFilter(this);
        if (drawn_) post();
    }
    // Runs the step, once.
    void run() {
        if (ran_) return;
        ran_ = true;
        qApp->removeEventFilter(this);
        step_();
    }
    bool ran() const { return ran_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (ran_) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::ContextMenu:
                run();
                break;
            case QEvent::Paint:
                if (!drawn_ && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == frame_) {
                    drawn_ = true;
                    if (loopRuns_) post();
                }
                break;
            default:
                break;
        }
        return false;
    }

    bool event(QEvent* event) override {
        if (event->type() != kStepDue) return QObject::event(event);
        run();
        return true;
    }

private:
    static constexpr QEvent::Type kStepDue = QEvent::User;

    // Of low priority: what the drawing posted is handled first.
    void post() { QCoreApplication::postEvent(this, new QEvent(kStepDue), Qt::LowEventPriority); }

    QWidget* frame_;
    std::function<void()> step_;
    bool drawn_ = false;
    bool loopRuns_ = false;
    bool ran_ = false;
};

ProgramRun::ProgramRun(StartRequest request) : request_(std::move(request)) {}

ProgramRun::~ProgramRun() {
    rest_.reset();
    // A run that did not reach its shutdown (a failed start) still lets go of its windows.
    if (states_) releaseDialogs(states_->shell);
}

bool ProgramRun::start() { return showStartPage() && finishStart(); }

bool ProgramRun::showStartPage() {
    states_ = std::make_unique<ProgramStates>();
    states_->store.host = &states_->storeLink;
    states_->store.shower = &states_->storeLink;
    ShellState& shell = states_->shell;
    shell.executablePath = request_.executablePath;
    shell.seams = wiredNeighbourSeams();
    shell.seams.VURN_RESIZING = [&shell] { VURN_RESIZING(shell.formHost); };
    auto fail = [this] {
        if (request_.failureBox) request_.failureBox(kStartFailureText);
        return false;
    };
    if (!LOAD_DEFS(shell, states_->entry)) return fail();
    if (!LOAD_HELP(shell.identity.ProgramFolder, shell.identity.ProgramName, shell.definition, shell.help)) {
        return fail();
    }
    READREGISTRY(registryKey(shell.identity.ProgramName), false);
    if (!loadStartPage(shell)) return fail();
    shell.formHost.dataPagesLater = true;
    if (!DIALOG_SETUP(request_.showCommand, kProgramIconName, shell)) return fail();
    VURN_INIT(shell.dialogs.frame);
    rest_ = std::make_unique<RestOfStart>(dialogWidget(shell.dialogs.frame), [this] { runRestOfStart(); });
    return true;
}

bool ProgramRun::finishStart() {
    if (rest_) rest_->run();
    return !startFailed_;
}

bool ProgramRun::started() const { return rest_ && rest_->ran() && !startFailed_; }

void ProgramRun::runRestOfStart() {
    ShellState& shell = states_->shell;
    checkTranscriptionLeftForLater(states_->store);
    if (setUpHiddenWindows(shell)) {
        buildWaitingDataPages(shell.formHost);
        layOutPagesMadeLater(shell.formHost);
        if (setUpUnshownDialogs(shell)) return;
    }
    startFailed_ = true;
    if (request_.failureBox) request_.failureBox(kStartFailureText);
    if (shell.loop) QCoreApplication::exit(1);
}

int ProgramRun::messageLoop() {
    ShellState& shell = states_->shell;
    if (startFailed_) return 1;
    if (shell.quitPosted) return 0;
    shell.loop = std::make_unique<MessageLoopFilter>(LoopFilters{CLICKON, CHECKMOUSEACTION, KEYCLICKACTION},
                                                     shell.LoopMessage);
    if (rest_) rest_->loopBegins();
    const int result = QApplication::exec();
    shell.loop.reset();
    return result;
}

void ProgramRun::shutDown() {
    if (!states_) return;
    rest_.reset();
    CLOSELOG();
    releaseDialogs(states_->shell);
    states_.reset();
}

void CLOSELOG() {
    ShellState& shell = installed<ShellState>();
    std::vector<std::vector<std::string>> lists;
    for (const RememberList& list : installed<InputState>().RememberLists) lists.emplace_back(list.begin(), list.end());
    for (const std::string& line : rememberListLines(lists)) shell.log.writeLine(line);
    shell.log.close();
}

int WinMain(const StartRequest& request) {
    ProgramRun run(request);
    if (!run.showStartPage()) return 1;
    const int result = run.messageLoop();
    run.shutDown();
    return result;
}

std::string executablePathOf(const char* argv0) {
    if (argv0 == nullptr || argv0[0] == '\0') return {};
    const QString given = QString::fromLocal8Bit(argv0);
    if (given.contains(QLatin1Char('/'))) return fromQString(given);
    return fromQString(QStandardPaths::findExecutable(given));
}

int runProgram(const char* argv0) {
    QtPrompter boxes;
    HeadlessPrompter headlessBoxes;
    Prompter* previous = setPrompter(runsWithoutScreen() ? static_cast<Prompter*>(&headlessBoxes) : &boxes);
    const int result = WinMain({executablePathOf(argv0), 1, showFailureBox});
    setPrompter(previous);
    return result;
}

void showFailureBox(const std::string& text) {
    showStartFailureBox(text, isInstalled<ShellState>() ? widgetOf(installed<ShellState>().FrameWindow) : nullptr);
}

}  // namespace vurn
