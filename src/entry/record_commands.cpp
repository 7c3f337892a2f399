#include "entry/record_commands.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/form_windows/tab_host.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "app/shell/shell_state.h"
#include "entry/command_routines.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_data.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/form_entry_windows.h"
#include "entry/field_windows.h"
#include "entry/commands/update_field.h"
#include "entry/commands/documentation.h"
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_windows.h"
#include "entry/editing/edit_modes.h"
#include "entry/editing/new_record.h"
#include "entry/open_window.h"
#include "entry/project/project_texts.h"
#include "entry/project_setup.h"
#include "entry/start_page.h"
#include "entry/rules/identifier_rules.h"
#include "entry/store_link.h"
#include "imagestrip/image_paths.h"
#include "imagestrip/image_strip_state.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "entry/import/import_panel.h"
#include "store/block_io.h"
#include "store/list_check.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {
namespace {
int currentGroupNumber() { return entryState().currentGroup; }

// "&Gem" in proof-reading: the image reference of the next record, from the strip's remembered
// reference when blank, from the previous record when it is "-".
void takeImageReferenceOfNextRecord(StoreState& store, int g) {
    const FormDefinition& def = formDefinition();
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        if (!startsWith(def.field(g, f).keyword, "AOopsl")) continue;
        std::string& value = store.values.current.at(f);
        if (isBlank(value)) {
            value = imageReferenceAsShown(value);
        } else if (trim(value) == "-") {
            value = store.values.prevValues.at(g).at(f);
            setFieldText(g, f, value);
            if (entryState().EditMode.at(g) != RecordMode::browse) store.cursors.at(g).modified = true;
        }
        handImageReferenceToStrip(value, f);
        return;
    }
}

// Leaves the entry window for the start page. "Statistik" and "Eksport" follow the records the
// transcription now holds: the first ones typed in this run can be counted and exported at once.
void showStartPageAgain(int g) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    showWindow(shell.dialogs.startPage.window, true);
    showWindow(shell.dialogs.tabHost.window, false);
    showWindow(shell.dialogs.userPage.window, false);
    showWindow(shell.dialogs.documentationPage.window, false);
    if (g >= 1 && g <= kMaxGroups) entry.GroupScanned.at(g) = false;
    entry.currentGroup = 0;
    SAVE_NAMESLIST();
    if (entry.DocFound) offerTranscriptionRecords();
}

}  // namespace

void goToLinkedRecords(StoreState& store) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    if (shell.dialogs.linkedRecords.window != kNoWindow) DLGCLOSE(shell.dialogs.linkedRecords);
    const int g = currentGroupNumber();
    if (g < 1 || g > kMaxGroups) return;
    // from a parent its children; from a child (the list of its siblings) the child chosen of
    // the same parent record
    const int link = formDefinition().group(g).groupLink;
    int parent = link > 0 ? g : -link;
    int child = link > 0 ? link : g;
    if (link == 0 || parent < 1 || parent > kMaxGroups || child < 1 || child > kMaxGroups) return;
    int seq = store.cursors.at(parent).seq;
    if (child != g) {
        selectTabOf(child);
        changeTab(store, SELCHANGE);
    }
    linkDown(store, parent, child, seq);
    setupNavigation(store, entry.currentGroup);
}

void newRecordCommand(StoreState& store, int eventKind) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const int g = currentGroupNumber();
    if (isProjectGroup(g)) {
        startPageCommand(store, projectPageOf(g), dlg101::Ny, eventKind);
        if (g == def.docGroup) entry.DataFolder = shellState().identity.StartFolder;
    } else if (g == 1) {
        WARN("Hovedvinduet kan kun rumme en post");
    } else if (g > 1 && g <= kMaxGroups) {
        const RecordMode mode = entry.EditMode.at(g);
        bool saved = true;
        if (mode == RecordMode::proofBrowse) {
            saved = offerProofReadingCorrections(store, g);
        } else if (store.cursors.at(g).modified || (!isBrowsing(mode) && pendingRecordTyped(g))) {
            saved = acceptData(store);
        }
        if (!saved) {
            WARN("Fejl ved gemning af rettede data");
        } else if (isBrowsing(entry.EditMode.at(g))) {
            if (isChildGroup(g)) {
                ListCheckResult run;
                listCheckAndReport(store, store.cursors.at(g).currentPost, std::abs(entry.currentGroup), run);
                // the first record of an empty child group, or one the shown record has no run
                // for, belongs to the parent group's current record
                if (run.last > 0) {
                    prepareNextChild(store, g, run.parent);
                } else {
                    prepareChildOfCurrentParent(store, g);
                }
            } else {
                store.values.current.fill(std::string());
                newData(store, store.ioStatus, recordCountOf(store, g) + 1, 0, 0, RecordMode::append);
            }
        }
    }
    setupNavigation(store, g);
    if (g > 1 && g <= kMaxGroups && !isProjectGroup(g)) advanceImageReference(g);
}

void saveCommand(StoreState& store, DialogRecord& dialog, int eventKind) {
    EntryState& entry = entryState();
    const int g = currentGroupNumber();
    entry.currentField = 0;
    if (isProjectGroup(g)) {
        installed<EntryShell>().pressProjectPageButton(g, dlg101::Gem);
        setupNavigation(store, entry.currentGroup);
        return;
    }
    if (g < 1 || g > kMaxGroups) return;
    GroupCursor& cursor = store.cursors.at(g);
    const RecordMode mode = entry.EditMode.at(g);
    if (mode == RecordMode::proofBrowse) {
        if (!acceptData(store)) {
            setupNavigation(store, g);
            return;
        }
        readShown(store, g, std::abs(cursor.seq) + 1);
        takeImageReferenceOfNextRecord(store, g);
        installed<EntryShell>().followRecordImage();
        setupNavigation(store, g);
        return;
    }
    if (mode == RecordMode::browse) {
        showStartPageAgain(g);
        setupNavigation(store, 0);
        return;
    }
    if (auto [fieldGroup, field] = focusedField(); field > 0) {
        int next = field;
        updateField(store, field, fieldGroup, next, false);
    }
    if (!acceptData(store)) {
        setupNavigation(store, g);
        return;
    }
    const RecordMode after = entry.EditMode.at(g);
    if (after != RecordMode::appendChild) {
        const int seq = std::abs(cursor.seq);
        readShown(store, g, entry.EmptyRecord.at(g) ? std::max(seq - 1, 1) : seq);
        if (after == RecordMode::append) VURN_APPLY(dialog, dlg101::Ny, eventKind);
    }
    setupNavigation(store, g);
}

void backCommand(StoreState& store) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const int g = currentGroupNumber();
    if (g > 0 && g == def.importDocGroup) {
        IMPORT_SETUP(shell.dialogs.frame, dlg101::Tilbage, CLICKED);
        return;
    }
    if (entry.TableMode) {
        SHOW_TABLE(shell.dialogs.tableView, dlg139::Tilbage, CLICKED);
        return;
    }
    ImageStripState& strip = installed<ImageStripState>();
    if (strip.StripShown) {
        showWindow(shell.dialogs.imageStrip.window, false);
        strip.StripShown = false;
        DLGSETTEXT(shell.dialogs.frame, dlg101::VisAO, "Vis &AO");
    }
    // The names file is written when the entry is left (showStartPageAgain), once: "Af&bryd"
    // only drops the record being typed, and a file that cannot be written is told once a press.
    if (shell.dialogs.linkedRecords.window != kNoWindow) DLGCLOSE(shell.dialogs.linkedRecords);
    if (g == 0) {
        startPageCommand(store, shell.dialogs.startPage, dlg142::Brugerdata, CLICKED);
        return;
    }
    if (g < 0 || g > kMaxGroups) return;
    const RecordMode mode = entry.EditMode.at(g);
    const bool leaving = recordCountOf(store, g) == 0 || isBrowsing(mode);
    if (!leaving && g == def.docGroup) {
        dropDocumentationPageEdit(store, g);
    } else if (!leaving) {
        readShown(store, g, std::abs(store.cursors.at(g).seq));
    } else {
        if (!isBrowsing(mode)) entry.EditMode.at(g) = RecordMode::browse;
        DLGSETNUMBER(shell.dialogs.tabHost, dlg141::TabBar, 1, SELECTION);
        changeTab(store, INIT);
        int tab = 0;
        DLGGETNUMBER(shell.dialogs.tabHost, dlg141::TabBar, tab, SELECTION);
        if (tab != 1 && g != 1 && shell.formWindows.tabs.TabOfGroup.at(g) > 0) {
            setupNavigation(store, g);
            return;
        }
        entry.EditMode.fill(RecordMode::browse);
        showStartPageAgain(g);
    }
    if (g == def.docGroup && leaving) {
        // The transcription whose documentation was shown last is the current one, with its own
        // data folder whatever the page left behind (a folder chosen and not saved). Without
        // one (a new record not saved) the first documented transcription is taken, as the
        // next start takes it, so that the page and the settings written at the exit agree.
        entry.DocFound = documentCurrentOrFirstTranscription(
            store, [&store](const std::string& number) { return takeStoredDocumentation(store, number); });
        showCurrentTranscription();
        if (entry.DocFound) DLGSETTEXT(shell.dialogs.startPage, dlg142::Eksport, exportCaption(entry.TranscriptionNumber));
        // the overview lists the documentation records: with the last one deleted there is none
        DLGSETFLAG(shell.dialogs.startPage, dlg142::OversigtDokumentation, recordCountOf(store, g) > 0);
    } else if (g == def.docGroup) {
        DLGSETTEXT(shell.dialogs.startPage, dlg142::VRNnrVdb,
                   std::string(trim(entry.DataFolder)) + std::string(trim(entry.TranscriptionNumber)) + ".vdb");
        showTranscriptionCaptions();
    }
    setupNavigation(store, entry.currentGroup);
}

void leaveEntryView(StoreState& store) {
    EntryState& entry = entryState();
    DialogRecord& frame = shellState().dialogs.frame;
    const int g = currentGroupNumber();
    bool droppedAppend = false;
    if (g >= 1 && g <= kMaxGroups && !keepRecordOnLeaving(store, g, droppedAppend)) return;
    entry.EditMode.fill(RecordMode::browse);
    showStartPageAgain(g);
    for (const int id : {dlg101::First, dlg101::Previous, dlg101::Next, dlg101::Last, dlg101::Indsaet, dlg101::Slet,
                         dlg101::Ny, dlg101::Ret, dlg101::Gem, dlg101::Tilbage, dlg101::StopKontrol}) {
        showControl(frame, id, false);
        enableControl(frame, id, false);
    }
}

}  // namespace vurn
