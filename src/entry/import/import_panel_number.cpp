// "Udfør" of the import panel: the transcription number the import goes into, from the selected
// row of the column list (its first record's value) or typed into the page's first field.
//
// The number names the transcription's database file, so a number that cannot name a file
// ("..\x", "a/b", "c:") is refused. Data already in that file is never replaced unasked: the
// question comes whenever the file exists and holds records, whether or not the documentation
// exists, and the import later creates the file at the very path asked about here, without
// asking again.

#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d160.h"
#include "entry/commands/database_files.h"
#include "entry/commands/documentation.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/import/import_panel_steps.h"
#include "entry/open_window.h"
#include "entry/project/project_texts.h"
#include "entry/project_setup.h"
#include "entry/table/list_view_control.h"
#include "store/base_io.h"

namespace vurn {
namespace {

constexpr const char* kChooseFirst = "Du skal f\xF8rst udpege et felt nedenunder";

// True when the transcription's database file exists and holds records.
bool databaseHoldsData(StoreState& store) {
    const std::optional<std::string> file = transcriptionFile();
    if (!file || !fileExists(*file)) return false;
    if (store.database.isOpen) closeBase(store);
    return ANYDATA();
}

// The documentation found: its values on the import documentation page, to be checked.
void showFoundDocumentation(StoreState& store, DialogRecord& panel, int g) {
    EntryState& entry = entryState();
    if (lookupDocumentation(store, entry.TranscriptionNumber)) {
        for (int f = 1; f <= fieldCountOf(g); ++f) setFieldText(g, f, trimRight(store.values.current.at(f)));
    }
    entry.NewDocumentation = false;
    entry.EditMode.at(g) = RecordMode::correct;
    DLGSETTEXT(panel, dlg160::Label1166, "Kontroll\xE9r dokumentationen - slut med [OK]");
}

}  // namespace

bool takeTranscriptionNumber(StoreState& store, DialogRecord& panel) {
    EntryState& entry = entryState();
    ForeignImport& state = foreignImport();
    const int g = formDefinition().importDocGroup;
    const WindowHandle columns = panelList(dlg160::List1157);
    const int selected = LISTVIEW_GETNEXTITEM(columns, -1, kNextSelected);
    std::string candidate;
    if (selected >= 0) {
        state.selectedRow = selected;
        LISTVIEW_GETITEMTEXT(columns, selected, 2, candidate, 2000);
        state.worked = true;
    } else if (entry.ImportPhase == 2 && g >= 1) {
        candidate = fieldText(g, 1);
        if (isBlank(candidate)) {
            WARN(kChooseFirst);
            state.selectedRow = -1;
            return false;
        }
    } else {
        WARN(kChooseFirst);
        return false;
    }
    if (entry.ImportPhase != 2) {
        const int phase = entry.ImportPhase;
        DLGSETTEXT(panel, dlg160::Label1166,
                   "... Import Phase" + std::string(phase < 10 ? "0" : "") + decimal(phase) + " ...");
        return true;
    }
    if (g < 1 || g > kMaxGroups) return false;
    const std::string number = fixedWidth(trim(candidate), 8);
    if (!isUsableTranscriptionNumber(number)) {
        WARN(unusableNumberMessage(number));
        return false;
    }
    entry.TranscriptionNumber = number;
    const bool found = lookupDocumentation(store, number);
    state.replaceAgreed.clear();
    if (databaseHoldsData(store)) {
        if (!ASK_YN2("Der findes allerede data med dette indtastningsnummer - m\xE5 de overskrives?")) return false;
        state.replaceAgreed = transcriptionFile().value_or(std::string());
        TELL("Kontroll\xE9r Dokumentationen - slut med [OK]");
        showControl(panel, dlg160::Udfoer, true);
    } else if (found) {
        TELL("Dokumentationen findes allerede.\rKontroll\xE9r indholdet - slut med [OK]");
    }
    if (found) {
        showFoundDocumentation(store, panel, g);
    } else {
        entry.NewDocumentation = true;
        entry.EditMode.at(g) = RecordMode::append;
        setFieldText(g, 1, trim(number));
        DLGSETTEXT(panel, dlg160::Label1166, "Udfyld dokumentationen - slut med [OK]");
        focusField(g, 1);
    }
    entry.ImportPhase = 3;
    entry.currentGroup = g;
    showPanelStatus(panel);
    showControl(panel, dlg160::Udfoer, true);
    return true;
}

}  // namespace vurn
