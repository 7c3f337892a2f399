#include "entry/navigation_row.h"

#include <algorithm>

#include "core/installed_state.h"
#include "core/text.h"
#include "entry/editing/edit_modes.h"
#include "entry/entry_context.h"
#include "entry/rules/field_frame.h"
#include "entry/store_link.h"
#include "imagestrip/image_strip_state.h"
#include "input/entry_aids.h"
#include "input/remember_lists.h"

namespace vurn {
namespace {

constexpr int kRecordCounter[] = {1089, 1063, 1090, 1062};
constexpr int kFirst = 1052, kPrevious = 1053, kNext = 1057, kLast = 1058;
constexpr int kInsert = 1054, kDelete = 1055, kNew = 1056, kChange = 1061, kSave = 1059, kBack = 1060;
constexpr int kNumberBox = 1063, kCount = 1062, kTable = 1065, kStatus = 1091, kImage = 1010, kStopCheck = 1064;
constexpr int kPrintDocumentation = 1041;

std::string leftIn8(int n) { return fixedWidth(decimal(n), 8); }

// The per-field buttons and the "Import " fields of group g.
void showFieldButtons(int g, char mode, const ImageStripState& strip) {
    const FormDefinition& def = formDefinition();
    FormWindows& windows = shellState().formWindows;
    const std::string& kinds = windows.buttonKind.at(g);
    const bool editing = mode != ' ';
    int importShown = -1;  // -1: no "Import " field met yet; else whether they are shown
    for (int f = 2; f <= fieldCountOf(g); ++f) {
        const std::string& keyword = def.field(g, f).keyword;
        const WindowHandle button = windows.button.at(g).at(f);
        const char kind = static_cast<std::size_t>(f - 1) < kinds.size() ? kinds[static_cast<std::size_t>(f - 1)] : ' ';
        if (button != kNoWindow) {
            const std::string firstWord = keyword.substr(0, keyword.find(' '));
            if (kind == 'A') {
                showWindow(button, !isBlank(strip.AO_Root) || (editing && g >= def.docGroup && def.docGroup > 0));
            } else if (kind == 'E') {
                showWindow(button, editing);
            } else if (kind == 'L') {
                showWindow(button, storeState().blockA.nrX() > 0);
            } else if (firstWord == "Sti" || firstWord == "Dele") {
                if (editing) showWindow(button, true);
            }
        }
        if (startsWith(keyword, "Import ")) {
            if (importShown < 0) importShown = isBlank(fieldText(g, f)) ? 0 : 1;
            showWindow(fieldWindow(g, f), importShown == 1);
            showWindow(windows.label.at(g).at(f), importShown == 1);
            showWindow(button, importShown == 1 && editing);
        }
        if (const int list = rememberListOf(keyword); list > 0) REMEMBER_IT(list, fieldText(g, f).substr(0, 200));
    }
}

}  // namespace

void SETUP_NAVIGATION(int g) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const FormDefinition& def = shell.definition;
    DialogRecord& frame = shell.dialogs.frame;
    const ImageStripState& strip = installed<ImageStripState>();
    const bool inGroups = g >= 1 && g <= kMaxGroups;
    NavigationInputs inputs;
    inputs.group = g;
    inputs.dataGroups = def.dataGroupCount;
    inputs.documentationGroup = def.docGroup;
    inputs.userGroup = def.userGroup;
    inputs.importDocumentationGroup = def.importDocGroup;
    inputs.mode = inGroups ? entry.EditMode.at(g) : ' ';
    inputs.seq = inGroups ? storeState().cursors.at(g).seq : 0;
    inputs.count = inGroups ? storeState().cursors.at(g).recordCount : 0;
    const NavigationRow row = navigationRow(inputs);

    showControl(frame, kStopCheck, row.groupButtonsShown);
    showControl(frame, kTable, row.groupButtonsShown);
    showControl(frame, kImage, row.groupButtonsShown && !isBlank(strip.AO_Root) &&
                                   (strip.StripShown || !isBlank(strip.currentImageFile)));
    const int rowControls[] = {1089, 1063, 1090, 1062, kFirst, kPrevious, kNext, kLast, kInsert, kDelete, kNew, kChange};
    if (!row.recordButtonsShown) {
        for (const int id : rowControls) showControl(frame, id, false);
        for (const int id : {kSave, kBack, kTable, kStatus}) showControl(frame, id, false);
        return;
    }
    for (const int id : rowControls) showControl(frame, id, true);
    setCaption(frame, kSave, "&Gem");
    showControl(frame, kSave, true);
    showControl(frame, kBack, true);
    showControl(frame, kStatus, true);

    enableControl(frame, kFirst, row.first);
    enableControl(frame, kPrevious, row.first);
    enableControl(frame, kNext, row.last);
    enableControl(frame, kLast, row.last);
    enableControl(frame, kInsert, row.insert);
    enableControl(frame, kDelete, row.remove);
    enableControl(frame, kNew, row.add);
    enableControl(frame, kChange, row.change);
    enableControl(frame, kSave, row.save);
    enableControl(frame, kTable, row.table);
    enableControl(frame, kNumberBox, row.number);
    enableControl(frame, kBack, true);
    setCaption(frame, kBack, row.browsing ? "Til&bage" : "Af&bryd");
    setCaption(frame, kNumberBox, leftIn8(inputs.seq));
    setCaption(frame, kCount, leftIn8(inputs.count));
    setCaption(frame, kStatus, std::string(1, inputs.mode));

    if (inGroups) showFieldButtons(g, inputs.mode, strip);
    if (g == def.docGroup) {
        enableControl(shell.dialogs.documentationPage, kPrintDocumentation, inputs.mode == ' ' && inputs.count > 0);
    }
}

void afterFormRelayout() {
    applyFormType();
    SETUP_NAVIGATION(entryState().currentGroup);
}

}  // namespace vurn
