#include "entry/table/column_chooser.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d139.h"
#include "dialogs/d140.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_state.h"
#include "entry/field_windows.h"
#include "entry/table/table_state.h"
#include "entry/table/table_texts.h"
#include "entry/table/table_view.h"
#include "input/input_state.h"

namespace vurn {
namespace {
constexpr int kTableStatusTexts[] = {dlg139::StatusText, dlg139::Label1092, dlg139::Label1155};

// Each arrow has an active and an inactive picture at one place; exactly one of them shows.
struct ArrowPictures {
    int active;
    int inactive;
};
constexpr ArrowPictures kAddArrow{dlg140::AddArrow, dlg140::Label30023};
constexpr ArrowPictures kRemoveArrow{dlg140::RemoveArrow, dlg140::Label1139};
constexpr ArrowPictures kUpArrow{dlg140::UpArrow, dlg140::UpArrowInactive};
constexpr ArrowPictures kDownArrow{dlg140::DownArrow, dlg140::DownArrowInactive};

void showArrow(DialogRecord& dialog, ArrowPictures arrow, bool active) {
    showControl(dialog, arrow.active, active);
    showControl(dialog, arrow.inactive, !active);
}

bool isCopyField(int group, int field) { return startsWith(formDefinition().field(group, field).keyword, "Kopi"); }

std::string entryOf(int group, int field) { return chooserEntry(field, formDefinition().field(group, field).label); }

void emptyList(DialogRecord& dialog, int list) { DLGSETNUMBER(dialog, list, 0, ITEMCOUNT); }
void appendEntry(DialogRecord& dialog, int list, const std::string& entry) { DLGSETTEXT(dialog, list, entry, APPEND); }

// Both lists filled from the group's fields in field order: chosen where the rule says so.
void fillByRule(DialogRecord& dialog, int group, const std::function<bool(int field)>& chosen) {
    emptyList(dialog, dlg140::Available);
    emptyList(dialog, dlg140::Chosen);
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        if (isCopyField(group, f)) continue;
        appendEntry(dialog, chosen(f) ? dlg140::Chosen : dlg140::Available, entryOf(group, f));
    }
}

// The chosen list in the current column order, the other fields available in field order, so
// that "Anvend" without a change keeps the columns as they are.
void fillFromColumns(DialogRecord& dialog, int group) {
    const std::vector<int>& columns = entryState().TableColumns.at(group);
    emptyList(dialog, dlg140::Available);
    emptyList(dialog, dlg140::Chosen);
    for (const int f : columns) {
        if (f >= 1 && f <= fieldCountOf(group) && !isCopyField(group, f))
            appendEntry(dialog, dlg140::Chosen, entryOf(group, f));
    }
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        if (isCopyField(group, f)) continue;
        if (std::find(columns.begin(), columns.end(), f) == columns.end())
            appendEntry(dialog, dlg140::Available, entryOf(group, f));
    }
}

void blankTableStatus() {
    for (const int id : kTableStatusTexts) DLGSETTEXT(shellState().dialogs.tableView, id, " ");
}

int selectionOf(DialogRecord& dialog, int list) {
    int selected = 0;
    DLGGETNUMBER(dialog, list, selected, SELECTION);
    return selected;
}

void availableSelectionChanged(DialogRecord& dialog) {
    TableViewState& table = tableViewState();
    table.CanAddColumn = selectionOf(dialog, dlg140::Available) >= 1;
    showArrow(dialog, kAddArrow, table.CanAddColumn);
}

// A selected chosen entry allows removing it, and moving it up unless it is the first and down
// unless it is the last; without a selection no arrow of the chosen list is active.
void chosenSelectionChanged(DialogRecord& dialog) {
    TableViewState& table = tableViewState();
    const int s = selectionOf(dialog, dlg140::Chosen);
    int n = 0;
    DLGGETNUMBER(dialog, dlg140::Chosen, n, ITEMCOUNT);
    table.CanRemoveColumn = s >= 1;
    table.CanMoveColumnUp = s > 1;
    table.CanMoveColumnDown = s >= 1 && s < n;
    showArrow(dialog, kRemoveArrow, table.CanRemoveColumn);
    showArrow(dialog, kUpArrow, table.CanMoveColumnUp);
    showArrow(dialog, kDownArrow, table.CanMoveColumnDown);
}

// "Anvend": the chosen entries that still name their field become the group's columns, and the
// table is filled again from the store given.
void applyChoice(StoreState& store, DialogRecord& dialog) {
    showWindow(dialog.window, false);
    blankTableStatus();
    EntryState& entry = entryState();
    const int g = -entry.currentGroup;
    if (g < 1 || g > kMaxGroups) return;
    std::vector<std::string> labels;
    for (int f = 1; f <= fieldCountOf(g); ++f) labels.push_back(formDefinition().field(g, f).label);
    std::vector<int> columns;
    int n = 0;
    DLGGETNUMBER(dialog, dlg140::Chosen, n, ITEMCOUNT);
    for (int k = 1; k <= n && static_cast<int>(columns.size()) < kMaxFields; ++k) {
        std::string text;
        DLGGETTEXT(dialog, dlg140::Chosen, text, k);
        const int f = chooserEntryField(text, labels);
        if (f > 0 && !isCopyField(g, f)) columns.push_back(f);
    }
    entry.TableColumns.at(g) = columns;
    installed<InputState>().NamesChanged = true;
    // a column shown before keeps its width (also where it moved to); an added one is sized to
    // its values as every column was when the table opened, not to its heading alone
    const std::map<int, int> shownWidths = shownColumnWidths();
    BUILD_TABLE(g);
    FILL_TABLE(store, g);
    fitColumnsToValues(shownWidths);
}

}  // namespace

void initColumnChooser(DialogRecord& dialog) {
    TableViewState& table = tableViewState();
    table.CanRemoveColumn = table.CanAddColumn = table.CanMoveColumnUp = table.CanMoveColumnDown = false;
    for (const ArrowPictures arrow : {kAddArrow, kRemoveArrow, kUpArrow, kDownArrow}) showArrow(dialog, arrow, false);
    EntryState& entry = entryState();
    if (entry.currentGroup >= 0 || entry.currentGroup < -kMaxGroups) return;
    const int g = -entry.currentGroup;
    entry.TableGroup = g;
    fillFromColumns(dialog, g);
    DLGSETCAPTION(dialog, "Felt ops\xE6tning for " + fixedWidth(formDefinition().group(g).groupTitle, 60));
}

void SHOW_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    const int g = entryState().TableGroup;
    const FormDefinition& def = formDefinition();
    if (eventKind == SELCHANGE && controlId == dlg140::Available) {
        availableSelectionChanged(dialog);
    } else if (eventKind == SELCHANGE && controlId == dlg140::Chosen) {
        chosenSelectionChanged(dialog);
    } else if (eventKind != CLICKED) {
        return;
    } else if (controlId == dlg140::Anvend) {
        applyChoice(storeState(), dialog);
    } else if (controlId == dlg140::Kasser) {
        showWindow(dialog.window, false);
        blankTableStatus();
    } else if (controlId != dlg140::Obligatoriske && controlId != dlg140::Anbefalede && controlId != dlg140::Alle) {
        WARN("Endnu ikke programmeret");
    } else if (g < 1 || g > kMaxGroups) {
        return;
    } else if (controlId == dlg140::Obligatoriske) {
        fillByRule(dialog, g, [&](int f) { return def.field(g, f).obligatory == "Ja"; });
    } else if (controlId == dlg140::Anbefalede) {
        fillByRule(dialog, g, [&](int f) { return def.field(g, f).tableColumn == "Ja"; });
    } else {
        fillByRule(dialog, g, [](int) { return true; });
    }
}

}  // namespace vurn
