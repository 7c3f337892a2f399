#include <algorithm>

#include "app/form_windows/tab_host.h"
#include "app/shell/shell_state.h"
#include "core/text.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_data.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_partner.h"
#include "entry/missing_database.h"
#include "entry/open_window.h"
#include "entry/project/documentation_record.h"
#include "input/input_aids.h"
#include "entry/project/parts_in_use.h"
#include "entry/rules/field_frame.h"
#include "entry/start_page.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// Group 1 repeats items of the documentation: each field that differs from its item gets the
// item, and the record is saved when anything changed. An item the documentation page has no
// field for is no item of this transcription: group 1 keeps its own value (the register's
// documentation keeps no export time, so its group 1 holds the only record of the last export;
// blanking it would lose it at every opening). The first field the user types gets the focus.
void keepGroupOneInStepWithDocumentation(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const GroupDefinition& documentation = def.group(def.docGroup);
    GroupCursor& cursor = store.cursors.at(1);
    // A file only shown keeps what it holds: nothing could be saved, and the user did not ask.
    const bool shownOnly = openDatabaseShownOnly(store);
    bool focusPending = true;
    bool changed = false;
    for (int f = 1; f <= fieldCountOf(1); ++f) {
        const std::string& keyword = def.field(1, f).keyword;
        const DocItem item = groupOneItem(keyword);
        if (item == DocItem::None) {
            if (focusPending && !shellState().NoStop.at(1).at(f)) {
                focusField(1, f);
                focusPending = false;
            }
            continue;
        }
        if (shownOnly || !documentationGives(documentation, item)) continue;
        const std::string* itemValue = itemText(entry.Doc, item);
        const std::string source(trimRight(itemValue != nullptr ? *itemValue : entry.TranscriptionNumber));
        if (!sameText(trimLeft(fieldText(1, f)), source)) {
            setFieldText(1, f, source);
            store.values.current.at(f) = source;
            changed = true;
        } else if (keywordIs(keyword, "Del")) {
            setFieldText(1, f, source);
        }
    }
    if (!changed) return;
    store.values.currentCount = fieldCountOf(1);
    writeCurrentRecord(store, store.ioStatus, std::max(cursor.currentPost, 0));
    cursor.modified = false;
}

}  // namespace

void openTranscription(StoreState& store, DialogRecord& calling, bool proofReading) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    // Group 1 is brought in step with the documentation in hand: without the current
    // transcription's own documentation (deleted, never saved) it would be written over with
    // another's items or with none ("???"), so nothing opens; the start page asks for one.
    if (!entry.DocFound) return;
    if (!databaseAtHand(store)) return;
    FormDefinition& def = formDefinition();
    def.CensusFormFlag = isSingleCensusForm(def);
    entry.PartInUse = partsInUseAtOpening(entry.Doc.SourceForm, def, def.CensusFormFlag);

    DLGGETFLAG(calling, dlg142::VisHjaelpIBobler, entry.BubbleHelp);
    showWindow(calling.window, false);
    for (DialogRecord* page : {&shell.dialogs.userPage, &shell.dialogs.documentationPage}) showWindow(page->window, false);
    showWindow(shell.dialogs.tabHost.window, true);
    if (shell.formWindows.RebuildTabs) REBUILD_TABS(shell.formHost);

    int tab = 1;
    DLGGETNUMBER(shell.dialogs.tabHost, dlg141::TabBar, tab, SELECTION);
    const int g = tab >= 1 && tab <= kMaxGroups ? shell.formWindows.tabs.GroupOfTab.at(tab) : 0;
    if (g < 1) return;
    showGroupPage(shell.formHost, g);
    letGoOfTranscriptionShownOnly(store);
    openWindow(store, g);
    if (recordCountOf(store, g) == 0 && !openDatabaseShownOnly(store)) {
        store.values.current.fill(std::string());
        if (g != 1) newData(store, store.ioStatus, 1, 0, 0, RecordMode::append);
    }
    if (g == 1) keepGroupOneInStepWithDocumentation(store);
    if (proofReading && store.database.isOpen) {
        const int parts = std::min({store.database.header.nParts(), def.dataGroupCount, kMaxGroups});
        for (int later = 2; later <= parts; ++later) entry.EditMode.at(later) = RecordMode::proofBrowse;
    }
    if (!namesFileInHand(entry.TranscriptionNumber, entry.DataFolder)) LOAD_NAMESLIST();
    changeTab(store, SELCHANGE);
    setupNavigation(store, entry.currentGroup);
}

}  // namespace vurn
