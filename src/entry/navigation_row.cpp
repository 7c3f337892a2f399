// The bottom row of the entry window's frame (dialog 101): the record counter ("Post #" 1089,
// the number box 1063, "af" 1090, the count 1062), the record buttons, "Tabe&l visning" (1065),
// "Vis &AO" (1010), the status letter (1091) and "Stop kontrol" (1064). setupNavigation
// (entry_partner.h; SETUP_NAVIGATION on the installed store) brings it into line with group g
// and its EditMode; every command that changes the current record or the mode calls it last.
#include <algorithm>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d164.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/editing/edit_modes.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/rules/field_frame.h"
#include "entry/store_link.h"
#include "imagestrip/image_strip_state.h"
#include "input/entry_aids.h"
#include "input/remember_lists.h"

namespace vurn {
namespace {

constexpr int kRecordCounter[] = {dlg101::Post, dlg101::RecordNumber, dlg101::Af, dlg101::RecordCount};

std::string leftIn8(int n) { return fixedWidth(decimal(n), 8); }

// The per-field buttons and the "Import " fields of group g.
void showFieldButtons(const StoreState& store, int g, RecordMode mode, const ImageStripState& strip) {
    const FormDefinition& def = formDefinition();
    FormWindows& windows = shellState().formWindows;
    // The character at position f - 1 is the kind of field f's button, so field 2 reads kinds[1].
    const std::string& kinds = windows.buttonKind.at(g);
    const bool editing = mode != RecordMode::browse;
    int importShown = -1;  // -1: no "Import " field met yet; else whether they are shown
    for (int f = 2; f <= fieldCountOf(g); ++f) {
        const std::string& keyword = def.field(g, f).keyword;
        const WindowHandle button = windows.button.at(g).at(f);
        // A kind string shorter than the field count yields a blank for the fields past its end. A
        // blank matches none of the kinds tested below, which leaves such a button to the test on
        // the first word of its keyword.
        const char kind = static_cast<std::size_t>(f - 1) < kinds.size() ? kinds[static_cast<std::size_t>(f - 1)] : ' ';
        if (button != kNoWindow) {
            const std::string firstWord = keyword.substr(0, keyword.find(' '));
            if (kind == 'A') {
                // With a filled AO_Root the button shows in any mode. With a blank one it shows
                // while a record is edited in the documentation group or a group after it. The
                // test docGroup > 0 is needed because a form with docGroup 0 would otherwise pass
                // g >= docGroup for every group.
                showWindow(button, !isBlank(strip.AO_Root) || (editing && g >= def.docGroup && def.docGroup > 0));
            } else if (kind == 'E') {
                showWindow(button, editing);
            } else if (kind == 'L') {
                // blockA holds the record block of an earlier read, so the current record must
                // have been read before this runs.
                showWindow(button, store.blockA.nrX() > 0);
            } else if (firstWord == "Sti" || firstWord == "Dele") {
                // Browsing leaves this button as it stands, while editing shows it.
                if (editing) showWindow(button, true);
            }
        }
        if (startsWith(keyword, "Import ")) {
            // The first "Import " field met decides for all of them: if it is blank, the later
            // ones are hidden too, even one that holds text.
            if (importShown < 0) importShown = isBlank(fieldText(g, f)) ? 0 : 1;
            showWindow(fieldWindow(g, f), importShown == 1);
            showWindow(windows.label.at(g).at(f), importShown == 1);
            showWindow(button, importShown == 1 && editing);
        }
        // The list gets at most the first 200 characters, taken from the field window in whatever
        // mode the group is, so the record's texts must already be shown.
        if (const int list = rememberListOf(keyword); list > 0) REMEMBER_IT(list, fieldText(g, f).substr(0, 200));
    }
}

}  // namespace

// Collects the state of group g, lets navigationRow decide, and applies the answer to the
// controls. Cursor, record count and EditMode must be up to date before the call, because they are
// read here and not passed in.
void setupNavigation(const StoreState& store, int g) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const FormDefinition& def = shell.definition;
    DialogRecord& frame = shell.dialogs.frame;
    const ImageStripState& strip = installed<ImageStripState>();
    // A g outside 1 to kMaxGroups, such as 0, must not index the per-group arrays, whose at()
    // would throw. It is treated as browsing with record 0 of 0.
    const bool inGroups = g >= 1 && g <= kMaxGroups;
    NavigationInputs inputs;
    inputs.group = g;
    inputs.dataGroups = def.dataGroupCount;
    inputs.documentationGroup = def.docGroup;
    inputs.userGroup = def.userGroup;
    inputs.importDocumentationGroup = def.importDocGroup;
    inputs.mode = inGroups ? entry.EditMode.at(g) : RecordMode::browse;
    inputs.seq = inGroups ? store.cursors.at(g).seq : 0;
    inputs.count = inGroups ? store.cursors.at(g).recordCount : 0;
    inputs.writable = !openDatabaseShownOnly(store);
    const NavigationRow row = navigationRow(inputs);

    showControl(frame, dlg101::StopKontrol, row.groupButtonsShown);
    showControl(frame, dlg101::TabelVisning, row.groupButtonsShown);
    showControl(
        frame, dlg101::VisAO,
        row.groupButtonsShown && !isBlank(strip.AO_Root) && (strip.StripShown || !isBlank(strip.currentImageFile)));
    // These twelve controls are shown or hidden as one block.
    const int rowControls[] = {dlg101::Post,         dlg101::RecordNumber,          dlg101::Af,
                               dlg101::RecordCount,         dlg101::First, dlg101::Previous,
                               dlg101::Next, dlg101::Last,  dlg101::Indsaet,
                               dlg101::Slet, dlg101::Ny,    dlg101::Ret};
    // Returning here leaves captions, enabled states, field buttons and OutputDok as they were.
    // "Tabe&l visning" is hidden even if the group buttons above were shown.
    if (!row.recordButtonsShown) {
        for (const int id : rowControls) showControl(frame, id, false);
        for (const int id : {dlg101::Gem, dlg101::Tilbage, dlg101::TabelVisning, dlg101::StatusLetter})
            showControl(frame, id, false);
        return;
    }
    for (const int id : rowControls) showControl(frame, id, true);
    setCaption(frame, dlg101::Gem, "&Gem");
    showControl(frame, dlg101::Gem, true);
    showControl(frame, dlg101::Tilbage, true);
    showControl(frame, dlg101::StatusLetter, true);

    // One flag serves two buttons: row.first governs First and Previous, row.last governs Next and
    // Last.
    enableControl(frame, dlg101::First, row.first);
    enableControl(frame, dlg101::Previous, row.first);
    enableControl(frame, dlg101::Next, row.last);
    enableControl(frame, dlg101::Last, row.last);
    enableControl(frame, dlg101::Indsaet, row.insert);
    enableControl(frame, dlg101::Slet, row.remove);
    enableControl(frame, dlg101::Ny, row.add);
    enableControl(frame, dlg101::Ret, row.change);
    enableControl(frame, dlg101::Gem, row.save);
    enableControl(frame, dlg101::TabelVisning, row.table);
    enableControl(frame, dlg101::RecordNumber, row.number);
    enableControl(frame, dlg101::Tilbage, true);
    // One button has two roles: it goes back while browsing and cancels while a record is being
    // edited, so it stays enabled in both cases.
    setCaption(frame, dlg101::Tilbage, row.browsing ? "Til&bage" : "Af&bryd");
    setCaption(frame, dlg101::RecordNumber, leftIn8(inputs.seq));
    setCaption(frame, dlg101::RecordCount, leftIn8(inputs.count));
    setCaption(frame, dlg101::StatusLetter, std::string(1, letterOf(inputs.mode)));

    if (inGroups) showFieldButtons(store, g, inputs.mode, strip);
    // OutputDok sits on the documentation page, not in the frame, so it is touched only when that
    // group is current. It needs a stored record at rest: browsing with a count of 1 enables it,
    // while a count of 0 or an edit under way disables it.
    if (g == def.docGroup) {
        enableControl(shell.dialogs.documentationPage, dlg164::OutputDok,
                      inputs.mode == RecordMode::browse && inputs.count > 0);
    }
}

}  // namespace vurn
