#include "entry/selection_list.h"

#include <QWidget>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "entry/entry_state.h"
#include "platform/list_tab_stops.h"

namespace vurn {
namespace {

constexpr int kList = 1057;
constexpr int kNewUser = 4;
constexpr int kListOk = 1;
constexpr int kListChoose = 3;
constexpr int kStatisticsMode = 1103;
constexpr int kDocumentationOverviewMode = 1104;
constexpr int kAnonymousImport = 30016;
constexpr int kStartPageStatus = 1091;
constexpr std::size_t kChosenLineWidth = 200;
// Tab stops of the list's columns, in dialog units: user profiles, or parish lines.
const std::vector<int> kUserTabStops = {30, 110, 210, 230, 310, 355};
const std::vector<int> kParishTabStops = {140, 210, 290, 370};

// The line the user chose: the only line of a list of one, else the selected line.
void takeChosenLine(DialogRecord& dialog, EntryState& entry) {
    int count = 0;
    int index = 0;
    DLGGETNUMBER(dialog, kList, count, ITEMCOUNT);
    if (count == 1) {
        index = 1;
    } else {
        DLGGETNUMBER(dialog, kList, index, SELECTION);
    }
    std::string line;
    if (index <= 0 || !DLGGETTEXT(dialog, kList, line, index)) index = 0;
    entry.chosenIndex = index;
    entry.chosenLine = fixedWidth(index > 0 ? line : std::string(), kChosenLineWidth);
}

}  // namespace

void VURN_SELECT_SELECTIONLIST(DialogRecord& dialog, int controlId, int eventKind) {
    EntryState& entry = installed<EntryState>();
    DLGSETTEXT(installed<ShellState>().dialogs.startPage, kStartPageStatus, "");
    if (eventKind == INIT) {
        const bool users = sameText(entry.SelectMode, "User");
        for (int button : {kNewUser, kAnonymousImport}) {
            if (QWidget* shown = dialogControl(dialog, button)) shown->setVisible(users);
        }
        setListTabStops(dialog, kList, users ? kUserTabStops : kParishTabStops);
        return;
    }
    if (controlId == kAnonymousImport) {
        DLGSETRESULT(dialog, kAnonymousImport);
        DLGCLOSE(dialog);
        return;
    }
    if (eventKind != CLICKED && eventKind != DBLCLICK) return;
    takeChosenLine(dialog, entry);
    DLGSETRESULT(dialog, eventKind == DBLCLICK ? 1 : controlId);
    DLGCLOSE(dialog);
}

void VURN_SELECT_LISTCHOICE(DialogRecord& dialog, int controlId, int eventKind) {
    EntryState& entry = installed<EntryState>();
    DLGSETTEXT(installed<ShellState>().dialogs.startPage, kStartPageStatus, "");
    if (eventKind == CLICKED && controlId != kList) {
        takeChosenLine(dialog, entry);
        DLGSETRESULT(dialog, controlId);
        DLGCLOSE(dialog);
        return;
    }
    if (eventKind == DBLCLICK) {
        takeChosenLine(dialog, entry);
        DLGSETRESULT(dialog, entry.ListDoubleClickResult);
        DLGCLOSE(dialog);
        return;
    }
    if (eventKind != SELCHANGE && eventKind != CLICKED) return;
    takeChosenLine(dialog, entry);
    const bool chosen = !isBlank(entry.chosenLine);
    if (entry.ListMode == kStatisticsMode) {
        DLGSETTEXT(dialog, kListOk, "Vis");
    } else if (entry.ListMode == kDocumentationOverviewMode) {
        if (chosen) DLGSETTEXT(dialog, kListOk, "Vis Doku");
        DLGSETFLAG(dialog, kListOk, chosen);
        DLGSETFLAG(dialog, kListChoose, chosen);
    } else {
        if (chosen) DLGSETTEXT(dialog, kListOk, "V\xE6lg");
        DLGSETFLAG(dialog, kListOk, chosen);
    }
}

}  // namespace vurn
