#pragma once
// The commands a key or a click of the input handling starts, and what the image strip asks of
// the entry window: the one header of the entry window's own commands through which the input
// handling and the image strip, which sit above it, reach it. They also read and change what
// entry/commands/ gives (the states, the field texts, the storing of a record), the field
// windows of field_windows.h, the upper-case command routines of command_routines.h, and press the dispatchers of
// entry_dispatchers.h. The entry window reaches only the pure entry aids below it
// (input/input_aids.h), and the image strip only through the RecordImageView below, which the
// strip implements and the start-up installs.
//
//   linkDown(store, parent, child, seq);     // the children of the parent's current record shown
#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/shell_state.h"
#include "core/text.h"
#include "entry/command_routines.h"
#include "platform/dialog_layer.h"
#include "platform/window_handles.h"
#include "store/store_state.h"

namespace vurn {

// The bottom row of the entry window's frame (navigation_row.cpp) brought into line with group g
// and its EditMode, its record counter from the store's cursor of g; g <= 0 (no group current)
// hides the whole row. SETUP_NAVIGATION does it on the installed store.
void setupNavigation(const StoreState& store, int group);

// LINKDOWN: follows the link from parent record s of group a down to its children in group b:
// the child group shows the record of the run that the linked-records list chose (the first
// when none was chosen), or, when the parent has no children yet, a new first child (mode
// firstChild) whose sequence number s receives.
void linkDown(StoreState& store, int& parentGroup, int& childGroup, int& seq);

// LINKUP: follows the link from child record s of group a up to its parent in group b.
void linkUp(StoreState& store, int& childGroup, int& parentGroup, int& seq);

// Selects the tab of group g in the tab host without running the tab change.
void selectTabOf(int group);

// Opens the remark editor (dialog 138) on field f of group g, whose window is fieldWindow, with the field's text.
void openRemarkEditor(WindowHandle fieldWindow, int g, int f);

// ASK_DELE: the choice of the parts (data groups) a transcription covers, from its parts field
// (keyword "Del": one part, "Dele": several, "Skema": one census form). It reads which parts
// already hold records (a read-only look at the transcription's file through the store's file
// system) and which the field names; while no part after the first holds records it offers the
// part-choice dialog (231), whose OK writes the chosen names back into the field; on the import
// documentation page of a foreign import it does not read the file's records, as the import
// replaces that file. The parts text that results is kept in SourceForm, which the opening of
// the transcription reads.
void askParts(StoreState& store, WindowHandle& field, bool singlePart, bool forceDialog);

// The documentation's form type from its SourceForm (SKEMA_TYPE), when that is not blank and
// the transcription is one census form: a register's SourceForm is its list of parts, not a form.
// SKEMA_TYPE's status of the census year goes to the store's ioStatus.
void applyFormType(StoreState& store);

// READ_DATA of record seq of the current group as a walk over many records needs it: the record
// becomes current and every rule of a shown record runs (the presentation keywords too), but
// no window changes and no focus moves. texts[f - 1] is what fieldText(group, f) would give had
// the record been shown; a window the record leaves as it is gives its text as it stands.
// Returns READ_DATA's status. A walk shows the record it stops on with READ_DATA.
std::int32_t readRecordTexts(StoreState& store, std::int32_t seq, std::vector<std::string>& texts);

// The naming fields of list group g (the two numbers of its "L" code) appended to a caption:
// " " + the first, " og " + the second, each text taken from `textOf(field)`.
//   "Personer for" -> "Personer for Hansen og 12"
template <typename TextOf>
void appendNamingValues(std::string& caption, int g, TextOf textOf) {
    const FormWindows& windows = shellState().formWindows;
    const int first = windows.L1.at(g);
    const int second = windows.L2.at(g);
    if (first > 0 && first <= kMaxFields) caption = std::string(trimRight(caption)) + " " + textOf(first);
    if (second > 0 && second <= kMaxFields) caption = std::string(trimRight(caption)) + " og " + textOf(second);
}

// The import panel's column mapping, as the mouse filter hands it a left release on one of the
// panel's lists (the window is the list or its viewport) while the panel maps columns (phases 5
// and 8): a row of the column list 1157 chooses that input column; a row of the field list 1162
// then maps its field onto the chosen column (import/import_panel_mapping.cpp). False when the
// window is neither list.
bool importListRelease(WindowHandle window);
// The linked-records list (dialog 144): the rows of child group g for the current record of
// group g-1.
void FILL_SUBLIST(StoreState& store, int& group);

// The image strip as the entry window sees it. The strip sits above the entry window: it reads
// and writes the shown record's image reference, and the entry window, which shows another
// record, tells it so through this view (Installation<RecordImageView>), never through the
// strip's own routines.
class RecordImageView {
public:
    virtual ~RecordImageView() = default;
    // The strip, when it shows an image, follows the shown record's: the same file rendered
    // again at the record's stored position, or the record's own file loaded in its place.
    virtual void followRecordImage() = 0;
};

}  // namespace vurn
