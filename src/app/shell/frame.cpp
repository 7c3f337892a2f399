#include "app/shell/frame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/shell/registry.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "dialogs/d142.h"
#include "entry/commands/entry_states.h"
#include "entry/command_routines.h"
#include "entry/entry_state.h"
#include "imagestrip/image_strip_state.h"

namespace vurn {

void VURN_SUB(DialogRecord& dialog, int controlId, int eventKind) {
    ShellState& shell = installed<ShellState>();
    switch (eventKind) {
        case INIT:
            shell.FrameWindow = dialog.window;
            shell.FrameReady = false;
            if (const QWidget* frame = widgetOf(dialog.window)) shell.FrameRect = frame->frameGeometry();
            READREGISTRY(registryKey(shell.identity.ProgramName), true);
            break;
        case SIZECHANGE:
            if (shell.FrameReady && shell.seams.VURN_RESIZING) shell.seams.VURN_RESIZING();
            break;
        case DESTROY:
            // The quit message: the loop ends once this event is handled. Telling Qt to quit
            // while no loop runs would end every later loop at once, so it is only told then.
            shell.quitPosted = true;
            if (shell.loop) QCoreApplication::exit(0);
            break;
        default:
            break;
    }
}

// The states are made fresh at every start with the start values of the run (the search, the
// names file, the remember lists, the table view, the edit modes, the flags of import, export,
// proof-reading and the remark editor, the image strip's flags): VURN_INIT sets only what
// depends on the definition, the settings, the dialogs and the screen. AutoField and NoStop were
// set before the settings were read, so that the stop setup kept in the settings survives.
void VURN_INIT(DialogRecord& frame) {
    ShellState& shell = installed<ShellState>();
    EntryState& entry = installed<EntryState>();
    const std::string name(trim(shell.identity.ProgramName));
    shell.ProgramVersion = fixedWidth("Version: " + shell.VersionText, 60);
    shell.ProgramStamp = fixedWidth(name + " " + shell.VersionText, 60);
    DLGSETCAPTION(frame, std::string(trim(shell.definition.DefinitionTitle)) + " - " + shell.ProgramVersion);

    entry.DataFolder = shell.identity.StartFolder;
    entry.UserId = fixedWidth("", 6);
    entry.TranscriptionNumber = fixedWidth("", 8);

    PROJECTSETUP(TranscriptionCheck::AfterTheFirstDrawing);

    entry.PartInUse.fill(false);
    entry.PartInUse.at(1) = true;
    shell.formWindows.RebuildTabs = true;
    shell.FrameReady = true;

    DLGSETTEXT(shell.dialogs.startPage, dlg142::StatusLine, entry.Doc.SourceForm);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        shell.ScreenWidth = screen->geometry().width();
        shell.ScreenHeight = screen->geometry().height();
    }
    ImageStripState& strip = installed<ImageStripState>();
    strip.left = 20;
    strip.top = shell.ScreenHeight - 350;
    strip.width = shell.ScreenWidth - 40;
    strip.height = 250;
}

}  // namespace vurn
