// The parish look-up: LOOKUPSOGN with its choice in the selection list (dialog 223).
#include <fstream>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "dialogs/d223.h"
#include "entry/commands/entry_states.h"
#include "input/input_services.h"
#include "input/input_state.h"

namespace vurn {
namespace {

// Lets the user choose one of the lines in the selection list; false when the dialog is left
// any other way than with OK or a double-click on a line.
bool chooseParish(const std::vector<std::string>& lines, std::string& chosen) {
    DialogRecord& dialog = installed<ShellState>().dialogs.selectionList;
    EntryState& entry = installed<EntryState>();
    DLGSETNUMBER(dialog, dlg223::List, 0, ITEMCOUNT);
    for (const std::string& line : lines) DLGSETTEXT(dialog, dlg223::List, line, APPEND);
    DLGSETNUMBER(dialog, dlg223::List, 1, SELECTION);
    entry.SelectMode = fixedWidth("Sogn", 10);
    while (true) {
        if (DLGRUNMODAL(dialog) != dlg223::OK) return false;
        if (entry.chosenIndex > 0) break;
        WARN("Du skal v\xE6lge en linie");
    }
    chosen = entry.chosenLine;
    return true;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

bool LOOKUPSOGN(std::string_view name, int n, std::vector<ParishAnswer>& answers, bool quiet) {
    const InputState& input = installed<InputState>();
    const std::string path(trimRight(installed<EntryState>().ParishListPath));
    const std::size_t pairs = static_cast<std::size_t>(std::max(n, 0));
    answers.assign(pairs, ParishAnswer{});
    std::ifstream list(path, std::ios::binary);
    const bool opened = !path.empty() && list.is_open();
    ParishSearchResult found;
    if (opened) found = searchParishList(list, {name, pairs, input.PlaceKind.empty() ? ' ' : input.PlaceKind[0], input.parishCode});
    if (!opened || (found.readFailed && !found.headerRead)) {
        WARN("Jeg kan ikke \xE5" "bne sognelisten: " + path);
        return false;
    }
    list.close();
    for (std::size_t k = 0; k < pairs; ++k) answers[k].name = found.columns.labels[k];
    if (!found.columns.warnings.empty()) {
        WARN(joinedLines(found.columns.warnings));
        return false;
    }
    if (found.readFailed) {
        WARN("Sognelisten " + path + " kan ikke l\xE6ses til ende; kun linierne f\xF8r fejlen er gennems\xF8gt.");
    }
    if (found.choiceLines.empty()) return false;
    std::string chosen;
    if (quiet && found.confirmed) {
        chosen = found.choiceLines.front();
    } else if (!chooseParish(found.choiceLines, chosen)) {
        return false;
    }
    answers = parishAnswers(found.columns.labels, chosen);
    return true;
}

}  // namespace vurn
