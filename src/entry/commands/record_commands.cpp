/*
 * Carries out the commands that move between, insert, correct and delete records of the current
 * group. Leaving a record first goes through settlePendingRecord, which compares the window with
 * either the stored values (proof-reading) or the starting texts (other edits) and saves through
 * acceptData when the user agrees. After that a record is read and shown, and the cursors, the
 * current transcription and the navigation row are brought in line with it. The commands share the
 * per-group edit mode, the store's cursors and its ioStatus, so the status must be looked at
 * before another read replaces it.
 */
#include "entry/commands/record_commands.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "entry/commands/documentation.h"
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/entry_windows.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_data.h"
#include "entry/commands/record_storing.h"
#include "entry/editing/edit_modes.h"
#include "entry/editing/new_record.h"
#include "store/block_io.h"
#include "store/list_check.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {
namespace {
// Both sides of the proof-reading comparison are cut to this many characters.
constexpr std::size_t kCompareWidth = 300;

// Fields whose text comes from the program, not from the typist; the single "X" also covers
// "X-ref" and "X-nr". A difference in them is no correction.
bool isProgramField(const std::string& keyword) {
    return startsWith(keyword, "ZRV") || startsWith(keyword, "Kopi") || startsWith(keyword, "Auto") ||
           startsWith(keyword, "X");
}

// The value of field f as the file holds it for the record shown in group g (the window shows
// the record read last); blank when the last read was of another group.
std::string storedValueOf(int g, int f) {
    const EntryState& entry = entryState();
    const std::vector<std::string>& stored = entry.StoredRecordValues;
    // Fields count from 1 and the vector from 0, so field 3 is stored[2].
    if (entry.StoredRecordGroup != g || f < 1 || static_cast<std::size_t>(f) > stored.size()) return "";
    return stored[static_cast<std::size_t>(f - 1)];
}

// Proof-reading compares field f's window text with the stored value: the fields the program
// fills in are skipped, and so are leading fields as long as every text seen is blank.
template <typename OnCorrection>
void walkProofReadingCorrections(int g, OnCorrection onCorrection) {
    const FormDefinition& def = formDefinition();
    bool leading = true;
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        if (isProgramField(def.field(g, f).keyword)) continue;
        const std::string text(trimLeft(fieldText(g, f).substr(0, kCompareWidth)));
        // Once a text has been seen, a blank field is compared as well. Window "", "Hans", ""
        // against stored "", "Hans", "Olsen" skips field 1, finds field 2 equal and reports field
        // 3.
        if (leading && isBlank(text)) continue;
        leading = false;
        if (sameText(text, storedValueOf(g, f).substr(0, kCompareWidth))) continue;
        // The callback decides whether the walk goes on; false ends it at this field.
        if (!onCorrection()) return;
    }
}

// After a read of a child record its parent post is the parent group's current post.
void followParentOf(StoreState& store, int g) {
    const int parent = -formDefinition().group(g).groupLink;
    // The link comes from store.blockA, so this must run while that still holds the child record
    // just read.
    if (parent < 1 || parent > kMaxGroups || store.blockA.lkX() <= 0) return;
    const BlockStore blocks = databaseBlocks(store.database);
    RecordBlock block;
    // A link that leads to no readable post leaves the parent's cursor where it was.
    if (!blocks.isPostBlock(store.blockA.lkX()) || !blocks.readPost(store.blockA.lkX(), block).ok()) return;
    store.cursors.at(parent).currentPost = store.blockA.lkX();
    store.cursors.at(parent).seq = block.seq();
}

// The documentation record read on the documentation page names the current transcription and
// whether it is being proof-read; its documentation and its data folder become the current ones
// with it, so that "Tilbage" and "Indtastning" open that transcription's own file (a record
// browsed to after an extract does not take the extract's folder along).
void takeShownDocumentation(StoreState& store, int d) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    for (int f = 1; f <= fieldCountOf(d); ++f) {
        const std::string& keyword = def.field(d, f).keyword;
        if (startsWith(keyword, "DocID ")) entry.TranscriptionNumber = fixedWidth(store.values.current.at(1), 8);
        if (sameText(keyword, "CorrID")) {
            entry.proofReading = !isBlank(store.values.current.at(f));
            // Group 1 keeps its mode; the data groups from 2 on change between plain and
            // proof-reading browsing together.
            for (int g = 2; g <= std::min(def.dataGroupCount, kMaxGroups); ++g) {
                entry.EditMode.at(g) = entry.proofReading ? RecordMode::proofBrowse : RecordMode::browse;
            }
        }
    }
    takeBrowsedDocumentation(store);
}

// A deleted documentation takes its transcription out of the program's hands: the record shown
// after the deletion becomes the current transcription, as browsing to it does, so that the start
// page, the settings written at the exit and the next start all name one that exists. With the
// last record gone no transcription is current, and its files are looked for in the start folder.
void takeDocumentationLeftAfterDeletion(StoreState& store, int d) {
    EntryState& entry = entryState();
    // A record that could not be read is treated like an empty project base, so no transcription
    // stays current on the strength of a failed read.
    if (recordCountOf(store, d) > 0 && store.ioStatus == 0) {
        takeShownDocumentation(store, d);
        return;
    }
    entry.TranscriptionNumber = fixedWidth("", 8);
    entry.DataFolder = store.host->startFolder();
    entry.DocFound = false;
}

}  // namespace

bool offerProofReadingCorrections(StoreState& store, int g) {
    bool saved = true;
    walkProofReadingCorrections(g, [&store, &saved] {
        // A no moves on to the next difference, so one record can raise several questions. A yes
        // ends the walk, because acceptData saves the whole record and not just this field.
        if (!ASK_YN("Skal rettelsen gemmes?")) return true;
        saved = acceptData(store);
        return false;
    });
    return saved;
}

bool settlePendingRecord(StoreState& store, int g) {
    // A reference into EditMode, so the test after the save sees whatever mode acceptData left
    // there.
    RecordMode& mode = entryState().EditMode.at(g);
    if (mode == RecordMode::proofBrowse) return offerProofReadingCorrections(store, g);
    if (!isBrowsing(mode) && pendingRecordTyped(g)) {
        const std::string question =
            mode == RecordMode::correct ? "Skal rettelsen gemmes?" : "Skal den nye post gemmes?";
        // A no skips the save and falls through to browsing, which gives up what was typed. Only a
        // wanted save that fails keeps the record pending.
        if (ASK_YN(question) && !acceptData(store)) return false;
    }
    if (mode != RecordMode::proofBrowse) mode = RecordMode::browse;
    return true;
}

void readShown(StoreState& store, int g, int s) {
    // Also guards the clamp below, whose upper bound must not be less than 1.
    if (recordCountOf(store, g) <= 0) {
        clearFieldTexts(g);
        store.cursors.at(g).seq = 0;
        // Proof-reading goes on in an empty group; any other mode becomes plain browsing.
        entryState().EditMode.at(g) =
            entryState().EditMode.at(g) == RecordMode::proofBrowse ? RecordMode::proofBrowse : RecordMode::browse;
        return;
    }
    readDataAndReport(store, store.ioStatus, g, std::clamp(s, 1, recordCountOf(store, g)));
}

void dropDocumentationPageEdit(StoreState& store, int d) {
    EntryState& entry = entryState();
    // The flag is read and cleared in one step, so it is down whichever way the function returns.
    const bool wasNew = std::exchange(entry.NewDocumentation, false);
    entry.EditMode.at(d) = RecordMode::browse;
    // If the earlier transcription cannot be found, the code goes on below and shows the record at
    // the cursor instead.
    if (wasNew && lookupDocumentation(store, entry.TranscriptionBeforeNew)) {
        entry.TranscriptionNumber = documentationNumber(entry.TranscriptionBeforeNew);
        return;
    }
    readShown(store, d, std::abs(store.cursors.at(d).seq));
    if (recordCountOf(store, d) > 0 && store.ioStatus == 0) takeShownDocumentation(store, d);
}

bool proofReadingCorrected(int g) {
    bool corrected = false;
    // The first difference settles the answer, so the walk stops there.
    walkProofReadingCorrections(g, [&corrected] {
        corrected = true;
        return false;
    });
    return corrected;
}

bool pendingRecordTyped(int g) {
    const std::vector<std::string>& start = entryState().PendingStartTexts;
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        // A field beyond the snapshot counts as having started empty. Leading blanks are ignored
        // on both sides, so " 12" and "12" are the same text.
        const std::string before = static_cast<std::size_t>(f) <= start.size() ? start[static_cast<std::size_t>(f - 1)] : "";
        if (!sameText(trimLeft(fieldText(g, f)), trimLeft(before))) return true;
    }
    return false;
}

bool dropUntypedNewRecord(StoreState& store, int g) {
    const RecordMode mode = entryState().EditMode.at(g);
    const bool newRecord = saveKindOf(mode) != SaveKind::overwrite;
    if (!newRecord || pendingRecordTyped(g)) return false;
    // An insertion before record 4 left -4 in the cursor, so record 4 comes back. An append to 7
    // records left 8, which readShown clamps to 7.
    readShown(store, g, std::abs(store.cursors.at(g).seq));
    return true;
}

void goToRecord(StoreState& store, int s) {
    EntryState& entry = entryState();
    EntryWindows& windows = installed<EntryWindows>();
    const int g = entry.currentGroup;
    if (g < 1 || g > kMaxGroups) return;
    if (!settlePendingRecord(store, g)) {
        windows.showNavigation(store, g);
        return;
    }
    windows.keepFocusedField();
    // Counted after the pending record is settled, since saving a new one raises the count.
    const int count = recordCountOf(store, g);
    bool read = false;
    if (count > 0) {
        readDataAndReport(store, store.ioStatus, g, std::clamp(s, 1, count));
        read = store.ioStatus == 0;
        if (!read) WARN("L\xE6sefejl i databasen");
    }
    if (read && g == formDefinition().docGroup) {
        takeShownDocumentation(store, g);
    } else if (read) {
        installed<EntryShell>().followRecordImage();
    }
    windows.showNavigation(store, g);
    // Comes before the linked records are refreshed, so that the parent's cursor is already set by
    // then.
    if (read && isChildGroup(g)) followParentOf(store, g);
    windows.refreshLinkedRecords(store);
    windows.focusKeptField();
}

void insertCommand(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const int g = entry.currentGroup;
    if (g == 0) {
        if (entry.DocFound) installed<EntryShell>().pressStartPageButton(dlg142::IndtastningEtc);
        return;
    }
    if (isProjectGroup(g) || g < 1 || g > def.dataGroupCount) return;
    if (g == 1) {
        WARN("Hovedvinduet kan kun rumme \xE9n post");
        return;
    }
    const RecordMode mode = entry.EditMode.at(g);
    if (!isBrowsing(mode) || recordCountOf(store, g) == 0) return;
    // In proof-reading, changeCommand sets modified without leaving the browsing mode, so a
    // changed record can get past the mode test above and is saved here.
    if (store.cursors.at(g).modified && !acceptData(store)) {
        WARN("Fejl ved gemning af rettede data");
        installed<EntryWindows>().showNavigation(store, g);
        return;
    }
    GroupCursor& cursor = store.cursors.at(g);
    if (isChildGroup(g)) {
        ListCheckResult run;
        // The list check supplies the parent of the run the current child belongs to. If the
        // parent or the child cannot be read, no form is prepared.
        listCheckAndReport(store, cursor.currentPost, g, run);
        const std::int32_t parent = run.parent;
        const int parentGroup = -def.group(g).groupLink;
        const BlockStore blocks = databaseBlocks(store.database);
        RecordBlock parentBlock;
        RecordBlock current;
        if (blocks.isPostBlock(parent) && blocks.readPost(parent, parentBlock).ok() &&
            blocks.readPost(cursor.currentPost, current).ok()) {
            store.cursors.at(parentGroup).currentPost = parent;
            store.cursors.at(parentGroup).seq = parentBlock.seq();
            // The new child takes over the place of the current one: if that is record 12, second
            // child of record 5, the form gets sequence number 12, parent reference 5 and link
            // number 2.
            newData(store, store.ioStatus, current.seq(), parentBlock.seq(), current.nrX(), RecordMode::insertChild);
        }
    } else {
        newData(store, store.ioStatus, std::abs(cursor.seq), 0, 0,
                 entry.EditMode.at(g) == RecordMode::proofBrowse ? RecordMode::proofInsert : RecordMode::insert);
    }
    installed<EntryWindows>().showNavigation(store, g);
}

void changeCommand(StoreState& store) {
    EntryState& entry = entryState();
    const int g = entry.currentGroup;
    if (isProjectGroup(g)) installed<EntryShell>().pressProjectPageButton(g, dlg101::Ret);
    if (g < 1 || g > kMaxGroups) return;
    store.cursors.at(g).modified = true;
    // The snapshot is taken only on the way from browsing to correcting. Choosing the command
    // again during a correction must not make the typed texts the new starting point.
    if (entry.EditMode.at(g) == RecordMode::browse) {
        entry.EditMode.at(g) = RecordMode::correct;
        entry.PendingStartTexts = groupTexts(g);
    }
    EntryWindows& windows = installed<EntryWindows>();
    windows.keepFocusedField();
    windows.focusKeptField();
    windows.showNavigation(store, g);
}

void advanceImageReference(int g) {
    const FormDefinition& def = formDefinition();
    for (int f = 2; f <= fieldCountOf(g); ++f) {
        if (!startsWith(def.field(g, f).keyword, "AOopsl")) continue;
        if (const std::optional<ImageStep> step = nextImagePosition(fieldText(g, f))) {
            setFieldText(g, f, step->fieldText);
            installed<EntryShell>().setImagePosition(step->positionText);
        }
        // Only the first such field counts, even when its text has no position to move.
        return;
    }
}

void deleteCommand(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const int g = entry.currentGroup;
    if (g < 1 || g > kMaxGroups) return;
    const bool browsing = isBrowsing(entry.EditMode.at(g));
    if (!browsing || recordCountOf(store, g) == 0 || g == 1) return;
    std::string question = "Vil du virkelig slette denne post?";
    if (g == def.docGroup) {
        question = "Hvis du sletter dokumentationen kan du miste hele indtastningen.\rVil du slette den alligevel?";
    } else if (g == def.userGroup) {
        question = "Hvis du sletter en brugerprofil kan du miste alle brugerens indtastninger.\r"
                   "Vil du alligevel slette denne bruger?";
    }
    if (!ASK_YN2(question)) return;
    // Taken before the deletion, since the record to show afterwards is worked out from it.
    const int s = std::abs(store.cursors.at(g).seq);
    if (deleteDataAndReport(store, g, s)) {
        // After record 5 is deleted, record 4 is shown; after record 1, the one that is now first.
        // If none is left, readShown blanks the fields.
        readShown(store, g, std::max(s - 1, 1));
        // Must follow readShown, because it judges by the record count and by the ioStatus of that
        // read.
        if (g == def.docGroup) takeDocumentationLeftAfterDeletion(store, g);
    } else {
        WARN("Sletningen lykkedes ikke");
    }
    installed<EntryWindows>().showNavigation(store, g);
}

}  // namespace vurn
