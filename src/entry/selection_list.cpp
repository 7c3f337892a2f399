#include "entry/selection_list.h"

#include <QWidget>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "entry/entry_state.h"

namespace vurn {
namespace {

constexpr int kList = 1057;
constexpr int kNewUser = 4;
constexpr int kAnonymousImport = 30016;
constexpr int kStartPageStatus = 1091;
constexpr std::size_t kChosenLineWidth = 200;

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

}  // namespace vurn
