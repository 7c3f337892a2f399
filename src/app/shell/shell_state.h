#pragma once
// ShellState: what the application shell keeps for the whole run: who the program is, the
// definition and help texts read at start, the log, every fixed dialog, the entry form's
// windows, the frame, the loop's message record and the stop flags. WinMain makes it first of
// all the program's states and releases it last; the routines reach it as installed<ShellState>()
// (core/installed_state.h).
#include <QRect>
#include <memory>
#include <string>

#include "core/form_definition.h"
#include "core/installed_state.h"
#include "app/form_windows/form_host.h"
#include "app/form_windows/form_windows.h"
#include "app/help/help_store.h"
#include "app/shell/log_file.h"
#include "app/shell/neighbour_seams.h"
#include "app/shell/program_identity.h"
#include "app/shell/stop_fields.h"
#include "core/text.h"
#include "platform/dialog_layer.h"
#include "platform/message_loop.h"

namespace vurn {

// One record per fixed dialog, loaded at start-up and released at shutdown.
struct ShellDialogs {
    DialogRecord frame;              // 101: the main frame
    DialogRecord listChoice;         // 132: list dialog with "OK" and "Vælg"
    DialogRecord help;               // 134: the help window
    DialogRecord remarkEditor;       // 138: the remark editor
    DialogRecord tableView;          // 139: the table view
    DialogRecord columnChooser;      // 140: the table view's column chooser
    DialogRecord tabHost;            // 141: the tab host of the group pages
    DialogRecord startPage;          // 142: the start page
    DialogRecord linkedRecords;      // 144: the list of linked records
    DialogRecord smallList;          // 145: list dialog with "OK"
    DialogRecord printSetup;         // 156: font, size and margins of printing
    DialogRecord logViewer;          // 157: the log viewer
    DialogRecord importPanel;        // 160: the import panel
    DialogRecord about;              // 162: the about box
    DialogRecord userPage;           // 163: the user page
    DialogRecord documentationPage;  // 164: the documentation page
    DialogRecord importRules;        // 186: the import rules
    DialogRecord printOptions;       // 192: the print options
    DialogRecord exportChoices;      // 196: the export choices
    DialogRecord windowFontSize;     // 197: the window font size
    DialogRecord transcriber;        // 203: the transcriber's name and address
    DialogRecord query;              // 204: the one-line query
    DialogRecord selectionList;      // 223: the selection list of users and parishes
    DialogRecord stopSetup;          // 228: where the cursor stops
    DialogRecord rememberPopup;      // 229: the popup remember list
    DialogRecord backupChoice;       // 230: the choice of a backup copy
    DialogRecord partsChoice;        // 231: the choice of parts
    DialogRecord imageStrip;         // 232: the source image strip
    DialogRecord search;             // 233: search
    DialogRecord searchReplace;      // 234: search and replace
};

struct ShellState {
    std::string executablePath;      // the program's own path as it was started (links not followed)
    ProgramIdentity identity;        // folders, name, edition, log and definition paths
    FormDefinition definition;       // the entry form, read once at start
    HelpStore help;                  // the help texts, read once at start
    LogFile log;                     // the log file, open from LOAD_DEFS to CLOSELOG
    ShellDialogs dialogs;            // every fixed dialog
    FormWindows formWindows;         // the entry form's group pages and field windows, and the tab maps
    FormHost formHost;               // what the entry form is built into (filled by DIALOG_SETUP)
    NeighbourSeams seams;            // routines of neighbouring pieces, as wired
    WindowHandle FrameWindow = kNoWindow;  // the main frame's window, once its INIT has run
    bool FrameReady = false;         // false from the frame's INIT until VURN_INIT has finished
    QRect FrameRect;                 // the frame's screen rectangle at its INIT
    MessageRecord LoopMessage;        // the message record the input filters receive
    std::string VersionText = fixedWidth("3.12 - 3. oktober 2013", 40);  // 40
    std::string ProgramVersion = fixedWidth("", 60);  // 60: "Version: " + VersionText
    std::string ProgramStamp = fixedWidth("", 60);    // 60: program name, a blank, VersionText
    StopFlagsByGroup AutoField{};    // per group and field: the program fills the field itself
    StopFlagsByGroup NoStop{};       // per group and field: the cursor passes over the field
    int WinFontSize = kDefaultWinFontSize;  // the windows' font size in points
    int ScreenWidth = 0;             // the screen's size in pixels, read at start
    int ScreenHeight = 0;
    std::string HelpTitle;           // 100: the help window's caption
    std::unique_ptr<MessageLoopFilter> loop;  // routes input to the filters while the loop runs
    std::unique_ptr<QObject> frameHotkeys;    // the frame's Alt-letter keys (FDVI_BUTTONS)
    bool quitPosted = false;         // the frame is gone: the loop ends (or does not begin)
};

// The installed shell state.
inline ShellState& shellState() { return installed<ShellState>(); }

}  // namespace vurn
