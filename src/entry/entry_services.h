#pragma once
// What the rest of the program calls of the start page, the entry window and their dialogs (the
// callbacks the shell registers). The start page, the user and documentation pages, the entry
// window's record commands, the tab change, the part choice, the statistics and overviews, the
// list dialogs, the stop setup, the remark editor, the log viewer, the table view, the linked
// records, the column chooser and the export are served; "Import" tells that the import part
// does it. "Generel hjælp" shows the general help, and "Afslut
// programmet" (and the frame's hidden Cancel, which its close box and Esc press) end the program
// (entry_state.h holds the state they share).
//
// It is also the one header through which the input handling reaches the entry window, which
// sits below it: the state they share (EntryState, TableViewState), the field windows of the
// entry form, the storing of a record and the check of a field, and the commands a key or a
// click starts. The entry window reaches only the pure entry aids below it (input/input_aids.h).
//
//   setFieldText(2, 6, "Maren Hansdatter");      // field 6 of group 2 shows the name
//   fieldText(2, 6) == "Maren Hansdatter"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/shell_state.h"
#include "core/text.h"
#include "entry/entry_state.h"
#include "entry/table/table_state.h"
#include "platform/dialog_layer.h"
#include "platform/window_handles.h"
#include "store/store_state.h"

namespace vurn {

// The start page's dispatcher (dialog 142): the user page (1019), the documentation page
// (1020), entry (1016) and proof-reading (1151) of the current transcription, the about box
// (1109), the window font size (4); and, while the user or documentation page is current, the
// frame's "&Ny" (1056), "&Gem" (1059) and "&Ret" (1061) of that page. An unknown id:
//   "Ukendt funktion - VURN_Setup"
void VURN_SETUP(DialogRecord& dialog, int controlId, int eventKind);
// The entry window's dispatcher (the frame's buttons, the start page's Import, Eksport,
// Generel hjælp, Vis logfilen and Afslut, the log viewer's print button, the linked list's
// go-to button). An id or event it does not know is reported:
//   "VURN_Apply - ID=30012  er endnu ikke programmeret"
void VURN_APPLY(DialogRecord& dialog, int controlId, int eventKind);

// The tab host's INIT: builds the entry form (the group pages and their field windows).
void VURN_TABSETUP(DialogRecord& dialog, int controlId, int eventKind);
// The tab control's SELCHANGE: the record of the group being left is saved when it was changed
// (a missing mandatory field keeps the old tab selected), then the chosen tab's group is made
// current. With the event INIT only the save runs.
void CHANGETAB(DialogRecord& dialog, int controlId, int eventKind);
// The list dialogs' commands: 132 and 145 (statistics and overviews), 223 and 230.
void VURN_SELECT(DialogRecord& dialog, int controlId, int eventKind);
// The part-choice dialog (231): its INIT makes a button per data group, OK takes the checked
// parts, "Vælg alle" checks every part.
void SELECT_PARTS(DialogRecord& dialog, int controlId, int eventKind);

// ---- The installed states and the field windows of the entry form (cp1252 texts).

ShellState& shellState();
EntryState& entryState();
FormDefinition& formDefinition();

// The field count of group g (0 for a group outside the definition).
int fieldCountOf(int group);
// True for the user and the documentation group (the pages kept in the project base).
bool isProjectGroup(int group);
// True for a data group with a parent (its group link is negative).
bool isChildGroup(int group);
// The group's record count and sequence number as the store keeps them (0 outside 1..50).
int recordCountOf(int group);

// The input window of field f of group g (kNoWindow when it has none).
WindowHandle fieldWindow(int group, int field);
// The window's text, at most 1999 characters (what a read with room for 2000 gives).
std::string fieldText(int group, int field);
// Every field's text of group g, field f at [f - 1].
std::vector<std::string> groupTexts(int group);
// The window shows the text without trailing blanks.
void setFieldText(int group, int field, std::string_view text);
// What fieldText() gives after setFieldText(group, field, value), found without changing the
// window when the window keeps such a text as it is (one-line and multi-line edits and boxes
// keep printable characters as they are; a multi-line edit makes a non-breaking space a blank,
// line ends take its own form): any other text goes through the window itself.
std::string textAsShown(int group, int field, std::string_view value);
// Empties every input window of group g.
void clearFieldTexts(int group);
// Gives the focus to the field's window and keeps that window in LastFieldFocus, so that a
// command gives the focus back to the field.
void focusField(int group, int field);
// The group and field of the window that has the focus ({0, 0} when it is no field window).
std::pair<int, int> focusedField();

// A control of a dialog shown or hidden, enabled or disabled, and its caption.
void showControl(DialogRecord& dialog, int controlId, bool show);
void enableControl(DialogRecord& dialog, int controlId, bool enable);
void setCaption(DialogRecord& dialog, int controlId, const std::string& caption);

// The hourglass while a long step runs; the cursor before it comes back at its end.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// ---- Storing the record the user typed into the current group, and the checks before it.
//
//   ACCEPT_DATA: the mandatory-field check ("Manglende obligatoriske data - felt nr. " with the
//   field, whose window then gets the focus), an empty new record dropped, the field texts into
//   the record values ("Auto" fields without a trailing "*"), WRITE_DATA by the group's
//   EditMode when the record was changed, the parent's link after a first child, the next child
//   started at once after a child, the documentation updated from record 1 of group 1, and the
//   previous values kept.

// Copies the changed field texts of group g into the record values and finds the first empty
// mandatory field (field receives it, 0 when none). True when none is missing or the record is
// empty (the group's EmptyRecord flag tells which). g <= 0: true, nothing else.
bool CHECKOBLIGATORIC(int group, int& field);

// "Manglende obligatoriske data - felt nr. " with the field's number and label, and the focus
// into that field (and LastFieldFocus, so that it comes back there).
void reportMissingField(int group, int field);

// The accept routines' rule for a record left empty: nothing is saved, and a new record of group
// g (append mode) is given up, the group back to browsing. True when the record is empty, and the
// routine then accepts without a save.
bool acceptEmptyRecord(int group);

// Appends the values (field f at values.at(f)) as a new record of group g of the open database,
// without any check or window: the imports and the extract build new records this way. True
// when the record is stored; the store's status word tells why not.
bool appendRecordValues(int group, const FieldValues& values);

// The saves of the current group's record with the store's current values, for the window's
// own steps: WRITERECORD(status, 0) appends, (status, -X) inserts before the post in block X,
// (status, X) writes over it; WRITE_DATA saves as the group's edit-mode letter says, at the
// group's current post. A saved record is no longer modified. The store is told the group: the
// current group of the entry window.
void WRITERECORD(std::int32_t& status, std::int32_t n);
// WRITERECORD(storeState().ioStatus, n) of group g, whichever group the window shows; true when
// the record is on the disk.
bool writeGroupRecord(int group, std::int32_t n);
void WRITE_DATA(std::int32_t& status, std::int32_t unused, RecordMode mode);

// True: saved, or nothing to save; the caller may leave the record. False: a mandatory field
// is empty (told, focused) or the store failed; the record stays as it is, still modified.
bool ACCEPT_DATA();

// The check and completion of field f of group g when it is left (update_field.cpp): the text
// cut to the field's length (with the warning "Teksten er for lang - alt efter * droppes"),
// then the one rule the field's type code and keyword choose (entry/rules/field_frame.h), the
// window showing its result, and the remember step. nextField is raised by a parish look-up
// to the last field it filled. interactive: the keyboard left the field (the data folder may
// then be chosen in a dialog). True: the focus may leave the field; false: it stays.
bool UPDATEFIELD(int& field, int& group, int& nextField, bool interactive);

// ---- The commands a key or a click of the input handling starts.

// The bottom row of the entry window's frame brought into line with group g and its EditMode
// (navigation_row.h); g <= 0 (no group current) hides the whole row.
void SETUP_NAVIGATION(int group);

// Follows the link from parent record s of group a down to its children in group b: the
// child group shows the record of the run that the linked-records list chose (the first when
// none was chosen), or, when the parent has no children yet, a new first child (mode firstChild) whose
// sequence number s receives.
void LINKDOWN(int& parentGroup, int& childGroup, int& seq);

// Follows the link from child record s of group a up to its parent in group b.
void LINKUP(int& childGroup, int& parentGroup, int& seq);

// Selects the tab of group g in the tab host without running the tab change.
void selectTabOf(int group);

// Opens the remark editor (dialog 138) on field f of group g, whose window is fieldWindow, with the field's text.
void openRemarkEditor(WindowHandle fieldWindow, int g, int f);

// True when a documentation record with that number exists (the number's first character and
// each stored number's are compared upper-cased). Every call clears the current post and
// sequence number of every group; a non-blank number opens the project base and leaves it open.
bool LOOKUPDOC(const std::string& number);

// id: the current user id, blank. True when an id was chosen (it becomes the current user id).
bool SELECTUSER(const std::string& id, DialogRecord& list, int listControl);

// The choice of the parts (data groups) a transcription covers, from its parts field
// (keyword "Del": one part, "Dele": several, "Skema": one census form). ASK_DELE reads which
// parts already hold records (a read-only look at the transcription's file) and which the
// field names; while no part after the first holds records it offers the part-choice dialog
// (231), whose OK writes the chosen names back into the field; on the import documentation page
// of a foreign import it does not read the file's records, as the import replaces that file.
// The parts text that results is kept in SourceForm, which the opening of the transcription
// reads.
void ASK_DELE(WindowHandle& field, bool singlePart, bool forceDialog);

// The documentation's form type from its SourceForm (SKEMA_TYPE), when that is not blank.
void applyFormType();

// READ_DATA of record seq of the current group as a walk over many records needs it: the record
// becomes current and every rule of a shown record runs (the presentation keywords too), but
// no window changes and no focus moves. texts[f - 1] is what fieldText(group, f) would give had
// the record been shown; a window the record leaves as it is gives its text as it stands.
// Returns READ_DATA's status. A walk shows the record it stops on with READ_DATA.
std::int32_t readRecordTexts(std::int32_t seq, std::vector<std::string>& texts);

// The texts of a few fields of group g's records read straight from the file, for a walk that
// compares them without READ_DATA (record_text_walk.h says where that serves). read(seq) is
// false for a record it does not read (the walk then reads it with readRecordTexts, which
// reports a failure); text(f) is what field f's window would show for the record read last.
class QuickRecordTexts {
public:
    virtual ~QuickRecordTexts() = default;
    virtual bool read(std::int32_t seq) = 0;
    virtual std::string text(int field) const = 0;
};
// nullptr where it does not serve a walk of group g comparing these fields; backward: the walk
// goes down the records.
std::unique_ptr<QuickRecordTexts> quickRecordTexts(int group, const std::vector<int>& fields, bool backward);

// The column chooser (dialog 140): CLICKED of 1152, 2, 3, 4, 5 and SELCHANGE of 1126 and 1127. Anything else:
//   "Endnu ikke programmeret"
void SHOW_SETUP(DialogRecord& dialog, int controlId, int eventKind);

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
void FILL_SUBLIST(int& group);

// The table view's buttons (CLICKED); other commands press them by id. An unknown id:
//   "List View Knap - mangler programmering"
void SHOW_TABLE(DialogRecord& dialog, int controlId, int eventKind);

}  // namespace vurn
