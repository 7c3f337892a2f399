#include "entry/selection_list.h"

#include <QWidget>
#include <utility>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d132.h"
#include "dialogs/d142.h"
#include "dialogs/d223.h"
#include "entry/entry_state.h"
#include "platform/chosen_line.h"
#include "platform/list_tab_stops.h"

namespace vurn {
namespace {
constexpr std::size_t kChosenLineWidth = 200;
// Tab stops of the list's columns, in dialog units: user profiles, or parish lines.
const std::vector<int> kUserTabStops = {30, 110, 210, 230, 310, 355};
const std::vector<int> kParishTabStops = {140, 210, 290, 370};

void takeChosenLine(DialogRecord& dialog, EntryState& entry) {
    ChosenLine chosen = chosenListLine(dialog, dlg223::List, kChosenLineWidth);
    entry.chosenIndex = chosen.index;
    entry.chosenLine = std::move(chosen.text);
}

}  // namespace

void VURN_SELECT_SELECTIONLIST(DialogRecord& dialog, int controlId, int eventKind) {
    EntryState& entry = installed<EntryState>();
    DLGSETTEXT(installed<ShellState>().dialogs.startPage, dlg142::StatusLine, "");
    if (eventKind == INIT) {
        const bool users = sameText(entry.SelectMode, "User");
        for (int button : {dlg223::NyBruger, dlg223::AnonymImport}) {
            if (QWidget* shown = dialogControl(dialog, button)) shown->setVisible(users);
        }
        setListTabStops(dialog, dlg223::List, users ? kUserTabStops : kParishTabStops);
        return;
    }
    if (controlId == dlg223::AnonymImport) {
        DLGSETRESULT(dialog, dlg223::AnonymImport);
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
    DLGSETTEXT(installed<ShellState>().dialogs.startPage, dlg142::StatusLine, "");
    if (eventKind == CLICKED && controlId != dlg223::List) {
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
    if (entry.ListMode == dlg142::Statistik) {
        DLGSETTEXT(dialog, dlg223::OK, "Vis");
    } else if (entry.ListMode == dlg142::OversigtDokumentation) {
        if (chosen) DLGSETTEXT(dialog, dlg223::OK, "Vis Doku");
        DLGSETFLAG(dialog, dlg223::OK, chosen);
        DLGSETFLAG(dialog, dlg132::Vaelg, chosen);
    } else {
        if (chosen) DLGSETTEXT(dialog, dlg223::OK, "V\xE6lg");
        DLGSETFLAG(dialog, dlg223::OK, chosen);
    }
}

}  // namespace vurn
