/*
 * Answers what the input aids ask about the entry window by looking up the installed shell and
 * entry states at each call, so nothing is cached here. The two column tables go out as references
 * into the entry state, so changes made through them land there. The parish choice runs a modal
 * dialog and picks up its result from the same entry state.
 */
#include "entry/entry_aids_link.h"

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "dialogs/d223.h"
#include "entry/entry_state.h"
#include "entry/project/project_texts.h"
#include "store/file_in_place.h"

namespace vurn {

const FormDefinition& EntryAidsLink::form() const { return installed<ShellState>().definition; }

std::string EntryAidsLink::dataFolder() const { return installed<EntryState>().DataFolder; }

std::string EntryAidsLink::transcriptionNumber() const { return installed<EntryState>().TranscriptionNumber; }

std::string EntryAidsLink::parishListPath() const { return installed<EntryState>().ParishListPath; }

bool EntryAidsLink::transcriptionWritable(std::string_view number, std::string_view dataFolder) {
    return mayWriteDatabaseFile(storeState(), transcriptionDatabasePath(dataFolder, number));
}

ColumnWidthTable& EntryAidsLink::columnWidths() { return installed<EntryState>().ColumnWidths; }

ColumnChoiceTable& EntryAidsLink::columnChoice() { return installed<EntryState>().TableColumns; }

bool EntryAidsLink::chooseParishLine(const std::vector<std::string>& lines, std::string& chosen) {
    DialogRecord& dialog = installed<ShellState>().dialogs.selectionList;
    EntryState& entry = installed<EntryState>();
    DLGSETNUMBER(dialog, dlg223::List, 0, ITEMCOUNT);
    for (const std::string& line : lines) DLGSETTEXT(dialog, dlg223::List, line, APPEND);
    DLGSETNUMBER(dialog, dlg223::List, 1, SELECTION);
    entry.SelectMode = fixedWidth("Sogn", 10);
    // Only OK with a row chosen ends the loop with a result. OK without one warns and runs the
    // dialog again without refilling it; any other answer returns false and leaves chosen as it
    // was.
    while (true) {
        if (DLGRUNMODAL(dialog) != dlg223::OK) return false;
        if (entry.chosenIndex > 0) break;
        WARN("Du skal v\xE6lge en linie");
    }
    chosen = entry.chosenLine;
    return true;
}

}  // namespace vurn
