#include "entry/stop_setup.h"

#include <algorithm>

#include "app/help/help_window.h"
#include "app/shell/shell_state.h"
#include "app/shell/stop_fields.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d228.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_state.h"

namespace vurn {
namespace {

bool isYes(const std::string& flag) { return sameText(flag, "Ja"); }

// The recommended stops: at mandatory fields and at the table view's columns, never at the
// fields the program fills. A mandatory field always keeps its stop (the field list marks it
// "stop *", so it must not be passed over behind the user's back).
bool recommendedNoStop(const FieldDefinition& field) {
    return isAutoField(field) || (!isYes(field.tableColumn) && !isYes(field.obligatory));
}

// The last field of group g the user types into (not filled by the program); 0 when none.
int lastEntryField(const GroupDefinition& group) {
    for (int f = group.fieldCount; f >= 1; --f) {
        if (!isAutoField(group.fields.at(f))) return f;
    }
    return 0;
}

std::string listLine(const std::string& prefix, const FieldDefinition& field) {
    return prefix + "\t" + fixedWidth(field.label, 80);
}

void setStops(bool sameForAll, int chosenGroup, bool recommended) {
    ShellState& shell = shellState();
    const FormDefinition& form = formDefinition();
    const int dataGroups = std::min<int>(form.dataGroupCount, kMaxGroups);
    for (int g = 1; g <= dataGroups; ++g) {
        if (!sameForAll && g != chosenGroup) continue;
        const GroupDefinition& group = form.group(g);
        for (int f = 1; f <= kNoStopFields; ++f) {
            const bool defined = f <= group.fieldCount;
            if (recommended) {
                shell.NoStop.at(g).at(f) = defined ? recommendedNoStop(group.fields.at(f)) : shell.AutoField.at(g).at(f);
            } else {
                shell.NoStop.at(g).at(f) = sameForAll && shell.AutoField.at(g).at(f);
            }
        }
    }
}

void toggleStop(DialogRecord& dialog, int g) {
    const GroupDefinition& group = formDefinition().group(g);
    int i = 0;
    DLGGETNUMBER(dialog, dlg228::FieldList, i, SELECTION);
    if (i < 1 || i > group.fieldCount) return;
    const FieldDefinition& field = group.fields.at(i);
    NoStopFlags& noStop = shellState().NoStop.at(g);
    if (i == lastEntryField(group)) {
        WARN("Sidste indtastningsfelt - altid stop");
    } else if (startsWith(field.keyword, "Kopi:") || isYes(field.obligatory)) {
        WARN(g == 1 || shellState().AutoField.at(g).at(i) ? "Automatisk udfyldt felt - ingen stop"
                                                           : "Obligatorisk felt - tvungen stop");
    } else {
        noStop.at(i) = !noStop.at(i);
    }
}

// Refills the field list of the chosen group; also corrects NoStop where a field's kind fixes it.
void refillFieldList(DialogRecord& dialog, int g) {
    const GroupDefinition& group = formDefinition().group(g);
    NoStopFlags& noStop = shellState().NoStop.at(g);
    DLGSETNUMBER(dialog, dlg228::FieldList, 0, ITEMCOUNT);
    int lastTyped = 0;
    const int fields = std::min<int>(group.fieldCount, kNoStopFields);
    for (int f = 1; f <= fields; ++f) {
        const FieldDefinition& field = group.fields.at(f);
        std::string prefix;
        if (g == 1 && isYes(field.obligatory)) {
            prefix = "auto  ";
            noStop.at(f) = true;
            lastTyped = f;
        } else if (isAutoField(field)) {
            prefix = "auto  ";
            noStop.at(f) = !isYes(field.obligatory);
        } else {
            prefix = noStop.at(f) ? " -    " : (isYes(field.obligatory) ? "stop *" : "stop  ");
            lastTyped = f;
        }
        DLGSETTEXT(dialog, dlg228::FieldList, listLine(prefix, field), APPEND);
    }
    if (lastTyped > 0) {
        DLGSETTEXT(dialog, dlg228::FieldList, listLine("sidste", group.fields.at(lastTyped)), lastTyped);
        noStop.at(lastTyped) = false;
    }
}

}  // namespace

void STOP_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    bool sameForAll = false;
    DLGGETFLAG(dialog, dlg228::AlleVinduerHarSamme, sameForAll);
    DLGSETFLAG(dialog, dlg228::FieldList, entry.StopSetupGroup > 0 && !sameForAll);
    const int dataGroups = std::min<int>(form.dataGroupCount, kMaxGroups);
    if (entry.StopSetupGroup > dataGroups) entry.StopSetupGroup = 0;
    if (eventKind == INIT) {
        DLGSETNUMBER(dialog, dlg228::WindowList, 0, ITEMCOUNT);
        for (int g = 1; g <= dataGroups; ++g)
            DLGSETTEXT(dialog, dlg228::WindowList, fixedWidth(form.group(g).groupTitle, 60), APPEND);
        if (entry.StopSetupGroup > 0) DLGSETNUMBER(dialog, dlg228::WindowList, entry.StopSetupGroup, SELECTION);
    } else if (eventKind == CLICKED && controlId == dlg228::Hjaelp) {
        HELP(2, 0);
    } else if (eventKind == CLICKED &&
               (controlId == dlg228::StopPaaAlleFelter || controlId == dlg228::StopPaaAnbefaledeIndex)) {
        setStops(sameForAll, entry.StopSetupGroup, controlId == dlg228::StopPaaAnbefaledeIndex);
    } else if (eventKind == SELCHANGE && controlId == dlg228::WindowList) {
        std::string title;
        int line = 0;
        DLGGETNUMBER(dialog, dlg228::WindowList, line, SELECTION);
        if (line > 0) DLGGETTEXT(dialog, dlg228::WindowList, title, line);
        entry.StopSetupGroup = 0;
        for (int g = 1; g <= dataGroups && line > 0; ++g) {
            if (sameText(form.group(g).groupTitle, title)) {
                entry.StopSetupGroup = g;
                break;
            }
        }
    } else if (eventKind == SELCHANGE && controlId == dlg228::FieldList) {
        if (entry.StopSetupGroup > 0) toggleStop(dialog, entry.StopSetupGroup);
    } else if (eventKind == SELCHANGE) {
        WARN("Stop-setup - unexpected list");
    }
    if (entry.StopSetupGroup > 0) refillFieldList(dialog, entry.StopSetupGroup);
    DLGSETFLAG(dialog, dlg228::FieldList, entry.StopSetupGroup > 0 && !sameForAll);
    DLGSETFLAG(dialog, dlg228::KlikPaaFeltDer, entry.StopSetupGroup > 0 && !sameForAll);
}

void openStopSetup() {
    DialogRecord& setup = shellState().dialogs.stopSetup;
    DLGSETFLAG(setup, dlg228::IndividuelOpsaetningVaelgVindue, true);
    DLGSETFLAG(setup, dlg228::WindowList, true);
    DLGRUNMODAL(setup);
}

}  // namespace vurn
