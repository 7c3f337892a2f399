#include "entry/exit_program.h"

#include "app/shell/registry.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "entry/commands/entry_states.h"
#include "entry/command_routines.h"
#include "entry/commands/record_storing.h"
#include "entry/editing/edit_modes.h"
#include "entry/entry_state.h"
#include "entry/project/project_texts.h"
#include "entry/record_commands.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "input/search_command.h"
#include "store/file_in_place.h"

namespace vurn {
namespace {

// False when the user keeps the program running: Cancel, or a save that failed.
bool pendingRecordSettled() {
    const EntryState& entry = entryState();
    const int g = entry.currentGroup;
    if (g < 1 || g > kMaxGroups) return true;
    const RecordMode mode = entry.EditMode.at(g);
    // Proof-reading ('K') browses records, but what the proof-reader typed is a correction.
    const bool typed =
        mode == RecordMode::proofBrowse ? proofReadingCorrected(g) : !isBrowsing(mode) && pendingRecordTyped(g);
    if (!typed) return true;
    const bool correction = mode == RecordMode::correct || mode == RecordMode::proofBrowse;
    const std::string answer = ASK_YNC(correction ? "Skal rettelsen gemmes?" : "Skal den nye post gemmes?");
    if (answer == "Yes") return ACCEPT_DATA();
    return answer == "No";
}

}  // namespace

void exitProgram() {
    // The close box pressed while a search walks the records (the event loop runs between them):
    // the walk stops first and the exit comes when the search has ended, so the backup holds
    // what the file holds when the program ends, and no message comes after the window is gone.
    if (searchCommandRunning()) {
        stopSearchCommandThen(exitProgram);
        return;
    }
    if (!pendingRecordSettled()) return;
    ShellState& shell = installed<ShellState>();
    const EntryState& entry = installed<EntryState>();
    const InputState& input = installed<InputState>();
    // A database removed or replaced while it was open is put back before its backup; when that
    // fails the program keeps running, because what was saved lives only in the open file.
    if (!keepOpenDatabaseInPlace(storeState())) return;
    WRITEREGISTRY(registryKey(shell.identity.ProgramName));
    // A database this program only shows (another program holds it for writing, or it could
    // open it for reading only) is not its to copy: the holder may be writing it, and the copy
    // would use up one of the holder's generations. The holder's own exit keeps it.
    if (shell.seams.BACKUP &&
        mayWriteDatabaseFile(storeState(), transcriptionDatabasePath(entry.DataFolder, entry.TranscriptionNumber))) {
        shell.seams.BACKUP(entry.DataFolder, entry.TranscriptionNumber);
    }
    if (input.NamesChanged) SAVE_NAMESLIST();  // beside its own transcription's file, whichever is current
    DLGCLOSE(shell.dialogs.frame);
}

}  // namespace vurn
