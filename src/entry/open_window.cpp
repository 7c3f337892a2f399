#include "entry/open_window.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "app/form_windows/tab_host.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d141.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_data.h"
#include "entry/commands/record_storing.h"
#include "entry/editing/edit_modes.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/project/project_texts.h"
#include "entry/record_commands.h"
#include "entry/table/table_state.h"
#include "imagestrip/image_strip_state.h"
#include "platform/progress_window.h"
#include "store/base_io.h"
#include "store/block_io.h"
#include "store/chain_check.h"
#include "store/link_words.h"
#include "store/list_check.h"
#include "store/read_record.h"

namespace vurn {
namespace {

std::string rightAdjusted(int n, std::size_t width) {
    const std::string digits = decimal(n);
    return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

// The progress window of a chain check. It opens once the check has lasted a moment (the
// pacer's interval): the few posts of the project base, checked at every start before the start
// page is drawn, are walked under the wait cursor alone, without a window that would only flash
// up unpainted. A long walk shows the window, its message and its count as it goes on, a few
// dozen times a second.
class ChainCheckWindow : public ChainCheckProgress {
public:
    explicit ChainCheckWindow(std::string message) : message_(std::move(message)) {}
    ~ChainCheckWindow() override {
        if (shown_) PROGRESS(-1, 0);
    }
    ChainCheckWindow(const ChainCheckWindow&) = delete;
    ChainCheckWindow& operator=(const ChainCheckWindow&) = delete;

    void walked(int walked, int total) override {
        // A walk that starts over is drawn at once, as the first one was.
        if (walked == 1) pacer_ = ProgressPacer{};
        if (!pacer_.due()) return;
        if (!shown_) {
            if (std::chrono::steady_clock::now() - started_ < ProgressPacer::kInterval) return;
            PROGRESS(0, 0);
            P_STEP("");
            P_OF("");
            P_MESSAGE(message_);
            shown_ = true;
        }
        PROGRESS(walked, total);
        P_STATUS(rightAdjusted(walked, 6) + " / " + fixedWidth(decimal(total), 6));
    }

private:
    std::string message_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    ProgressPacer pacer_;
    bool shown_ = false;
};

// The check of group g's chain at its first opening in this run, under the wait cursor and the
// progress window. Returns when the walk is through; a repair that fails is told and the walk
// goes on.
void checkChainAtFirstOpening(StoreState& store, int g) {
    const FormDefinition& def = formDefinition();
    if (chainCheckPart(store, g) == 0) return;
    WaitCursor wait;
    ChainCheckWindow progress("Jeg kontrollerer " + std::string(trim(def.group(g).groupTitle)));
    if (g == def.docGroup) installed<ImageStripState>().rememberedReference = fixedWidth("", 260);
    checkGroupChain(store, g, progress);
    entryState().GroupScanned.at(g) = true;
}

// The database file group g is stored in made the open one: the project base for the user and
// documentation groups, the transcription's own file for the data groups (none for g <= 0).
void openDatabaseOfGroup(StoreState& store, int g) {
    if (isProjectGroup(g)) {
        openProjectBase(store);
    } else if (g > 0) {
        openTranscriptionFile(store);
    }
}

// Group g's chain checked when it is opened the first time in this run (never the import
// documentation's, which the import fills on its page); the documentation group and the special
// groups after it count as checked once opened.
void checkAtFirstOpening(StoreState& store, int g) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    if (g < 1 || g > kMaxGroups || !store.database.isOpen) return;
    if (g != def.importDocGroup && !entry.GroupScanned.at(g)) checkChainAtFirstOpening(store, g);
    if (def.docGroup > 0 && g >= def.docGroup) entry.GroupScanned.at(g) = true;
}

// The title line of a data group's page: "CEN-1845 - K1234: (Ribe, Ribe herred, Ribe amt)". A
// place the documentation leaves empty is left out with its comma: no hundred gives
// "(Ribe, Ribe amt)", never "(Ribe, , Ribe amt)".
void setPageTitle(int g) {
    const EntryState& entry = entryState();
    const std::string places = placesText(entry.Doc.Sogn, entry.Doc.Herred, entry.Doc.Amt);
    setWindowText(shellState().formWindows.title.at(g), std::string(trim(formDefinition().group(g).groupTitle)) +
                                                            " - " + std::string(trim(entry.TranscriptionNumber)) +
                                                            ": (" + places + ")");
}

// The run of children of parent post `parent` (from its first child): first, last and count;
// the check's warnings name group titleGroup.
struct ChildRun {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t count = 0;
};
ChildRun childRunOf(StoreState& store, std::int32_t firstChild, std::int32_t parent, int titleGroup) {
    ListCheckResult check;
    check.parent = parent;
    listCheckAndReport(store, firstChild, titleGroup, check);
    return ChildRun{check.first, check.last, check.count};
}

}  // namespace

void openGroupFile(StoreState& store, int g) {
    openDatabaseOfGroup(store, g);
    checkAtFirstOpening(store, g);
}

void showCurrentRecord(StoreState& store, int g) {
    if (g < 1 || g > kMaxGroups) return;
    GroupCursor& cursor = store.cursors.at(g);
    if (cursor.seq <= 0) cursor.seq = cursor.recordCount;
    clearFieldTexts(g);
    if (cursor.seq > 0 && store.database.isOpen) {
        readDataAndReport(store, store.ioStatus, g, cursor.seq);
    } else if (g <= formDefinition().dataGroupCount) {
        cursor.modified = false;
    }
}

void openWindow(StoreState& store, int g) {
    openDatabaseOfGroup(store, g);
    entryState().currentGroup = g;
    checkAtFirstOpening(store, g);
    showCurrentRecord(store, g);
}

void selectTabOf(int g) {
    const FormWindows& windows = shellState().formWindows;
    if (g < 1 || g > kMaxGroups || windows.tabs.TabOfGroup.at(g) < 1) return;
    DLGSETNUMBER(shellState().dialogs.tabHost, dlg141::TabBar, windows.tabs.TabOfGroup.at(g), SELECTION);
}

bool keepRecordOnLeaving(StoreState& store, int g, bool& droppedAppend) {
    const bool appending = entryState().EditMode.at(g) == RecordMode::append;
    droppedAppend = false;
    if (dropUntypedNewRecord(store, g)) {
        droppedAppend = appending;
        return true;
    }
    if (openDatabaseShownOnly(store)) return true;
    int missing = 0;
    bool passed = checkObligatoric(store, g, missing);
    if (store.cursors.at(g).modified) passed = acceptData(store);
    return passed;
}

namespace {

// Group t made current from group `left`: a child group follows its parent still being appended
// (also one whose untyped new record was just dropped) with the next child, and an empty group
// starts its first record at once.
void beginRecordOnArrival(StoreState& store, int t, int left, bool droppedAppend) {
    const int parent = -formDefinition().group(t).groupLink;
    if (parent >= 1 && parent <= kMaxGroups) {
        const GroupCursor& parentCursor = store.cursors.at(parent);
        const bool appending = entryState().EditMode.at(parent) == RecordMode::append || (droppedAppend && parent == left);
        if (parentCursor.seq > 0 && parentCursor.currentPost > 0 && appending) {
            prepareNextChild(store, t, parentCursor.currentPost);
        } else if (store.cursors.at(t).recordCount == 0) {
            // an empty child group shows no empty page: its first record starts at once
            prepareChildOfCurrentParent(store, t);
        }
    } else if (store.cursors.at(t).recordCount == 0) {
        store.values.current.fill(std::string());
        newData(store, store.ioStatus, 1, 0, 0, RecordMode::append);
    }
}

}  // namespace

void changeTab(StoreState& store, int eventKind) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const int current = entry.currentGroup;
    if (entry.EditorOpen) {
        selectTabOf(current);
        return;
    }
    if (shell.dialogs.linkedRecords.window != kNoWindow) DLGCLOSE(shell.dialogs.linkedRecords);
    int tab = 0;
    DLGGETNUMBER(shell.dialogs.tabHost, dlg141::TabBar, tab, SELECTION);
    const int t = tab >= 1 && tab <= kMaxGroups ? shell.formWindows.tabs.GroupOfTab.at(tab) : 0;
    // A new record that only holds the program's starting texts is not the user's to save: the
    // household that "&Gem" began after the one just typed must not be stored, and take that
    // one's persons, because the transcriber went on to the persons tab. The persons follow the
    // household shown again, as they follow a household that is still being appended.
    bool droppedAppend = false;
    if (current >= 1 && current <= kMaxGroups && t != current && !keepRecordOnLeaving(store, current, droppedAppend)) {
        selectTabOf(current);
        return;
    }
    if (t <= 0 || eventKind == INIT) return;
    showGroupPage(shell.formHost, t);
    openWindow(store, t);
    // the range marks of the group left do not carry over: the whole group, whose last record
    // a "to" of 0 stands for (also the records saved after this)
    tableViewState().RangeFrom = 1;
    tableViewState().RangeTo = 0;
    if (t > 1) setPageTitle(t);
    // Nothing can be saved in a file only shown: no new record begins, an empty group stays empty.
    if (!openDatabaseShownOnly(store)) beginRecordOnArrival(store, t, current, droppedAppend);
    setupNavigation(store, t);
}

void prepareNextChild(StoreState& store, int childGroup, std::int32_t parentPost) {
    EntryState& entry = entryState();
    const BlockStore blocks = databaseBlocks(store.database);
    const int parentGroup = -formDefinition().group(childGroup).groupLink;
    RecordBlock parent;
    if (parentGroup < 1 || parentGroup > kMaxGroups || !blocks.isPostBlock(parentPost) ||
        !blocks.readPost(parentPost, parent).ok()) {
        return;
    }
    GroupCursor& parentCursor = store.cursors.at(parentGroup);
    parentCursor.currentPost = parentPost;
    parentCursor.seq = parent.seq();
    entry.currentGroup = childGroup;
    GroupCursor& cursor = store.cursors.at(childGroup);
    const ChildRun run =
        blocks.isPostBlock(parent.lkX()) ? childRunOf(store, parent.lkX(), parentPost, childGroup) : ChildRun{};
    RecordBlock last;
    if (run.count < 1 || !blocks.readPost(run.last, last).ok()) {
        cursor.currentPost = 0;
        newData(store, store.ioStatus, cursor.recordCount + 1, parent.seq(), 1, RecordMode::firstChild);
        return;
    }
    cursor.currentPost = blocks.isPostBlock(last.next()) ? last.next() : 0;
    newData(store, store.ioStatus, last.seq() + 1, parent.seq(), run.count + 1, RecordMode::appendChild);
}

bool prepareChildOfCurrentParent(StoreState& store, int childGroup) {
    const FormDefinition& def = formDefinition();
    const int parentGroup = -def.group(childGroup).groupLink;
    if (parentGroup < 1 || parentGroup > kMaxGroups) return false;
    const GroupCursor& parentCursor = store.cursors.at(parentGroup);
    if (parentCursor.seq > 0 && parentCursor.currentPost > 0) {
        prepareNextChild(store, childGroup, parentCursor.currentPost);
        return true;
    }
    WARN("V\xE6lg eller indtast f\xF8rst under " + std::string(trim(def.group(parentGroup).groupTitle)) +
         " den post, som den nye post i " + std::string(trim(def.group(childGroup).groupTitle)) + " h\xF8rer til");
    return false;
}

void linkDown(StoreState& store, int& a, int& b, int& s) {
    if (s <= 0) return;
    EntryState& entry = entryState();
    readDataAndReport(store, store.ioStatus, a, s);
    if (store.ioStatus != 0) return;
    const std::int32_t parentPost = store.cursors.at(a).currentPost;
    const std::int32_t firstChild = store.blockA.lkX();
    const std::int32_t parentSeq = s;
    entry.currentGroup = b;
    GroupCursor& cursor = store.cursors.at(b);
    const BlockStore blocks = databaseBlocks(store.database);
    if (!blocks.isPostBlock(firstChild)) {
        s = cursor.recordCount + 1;
        prepareNextChild(store, b, parentPost);
        entry.LinkedRowChoice = 0;
        return;
    }
    const ChildRun run = childRunOf(store, firstChild, parentPost, b);
    RecordBlock last;
    if (run.count < 1 || !blocks.readPost(run.last, last).ok()) return;
    std::int32_t shown = last.seq();
    if (isBrowsing(entry.EditMode.at(b))) {
        const int k = std::clamp(entry.LinkedRowChoice == 0 ? 1 : entry.LinkedRowChoice, 1, run.count);
        shown = last.seq() - run.count + k;
    }
    cursor.currentPost = 0;
    readDataAndReport(store, store.ioStatus, b, shown);
    cursor.seq = shown;
    entry.LinkedRowChoice = 0;
    (void)parentSeq;
}

void linkUp(StoreState& store, int& a, int& b, int& s) {
    EntryState& entry = entryState();
    if (s <= 0 || s > recordCountOf(store, a)) return;
    readDataAndReport(store, store.ioStatus, a, s);
    if (store.ioStatus != 0) return;
    const std::int32_t child = store.cursors.at(a).currentPost;
    const std::int32_t parentPost = store.blockA.lkX();
    ListCheckResult run;
    listCheckAndReport(store, child, a, run);
    const std::int32_t first = run.first;
    entry.currentGroup = b;
    const BlockStore blocks = databaseBlocks(store.database);
    if (!blocks.isPostBlock(parentPost)) {
        store.ioStatus = -1;
        return;
    }
    RecordBlock parentBlock;
    if (!blocks.readPost(parentPost, parentBlock).ok()) return;
    if (parentBlock.lkX() != first && blocks.isPostBlock(first)) {
        // A link that does not reach the disk is set again the next time the user follows it.
        writeCrossLinks(store.database, {{parentPost, first, parentBlock.nrX()}}).ignoreError();
    }
    const FormDefinition& def = formDefinition();
    for (int f = 1; f <= fieldCountOf(b); ++f) {
        if (!startsWith(def.field(b, f).keyword, "Auto")) continue;
        store.cursors.at(b).currentPost = 0;
        readDataAndReport(store, store.ioStatus, b, parentBlock.seq());
        setFieldText(b, f, decimal(parentBlock.seq()));
        setupNavigation(store, b);
    }
}

}  // namespace vurn
