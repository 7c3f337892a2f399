// The column mapping of the import panel by the mouse: a click (or double click) on a row of the
// column list chooses its input column, a click on a row of the field list then feeds that field
// from the chosen column.
//
//   phase 5: click "Navn" in 1157   1166: Feltnavn "Navn" - Udpeg tilsvarende felt til højre ...
//            click field 6 in 1162  field 6 shows "Navn"; mapping[6] = the column's number
#include <QAbstractScrollArea>
#include <QWidget>

#include "core/text.h"
#include "dialogs/d160.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_partner.h"
#include "entry/import/import_panel_steps.h"
#include "entry/table/list_view_control.h"

namespace vurn {
namespace {

// True when the window is the list or its viewport.
bool isList(WindowHandle window, int listId) {
    QWidget* list = dialogControl(importPanel(), listId);
    const QWidget* widget = widgetOf(window);
    if (list == nullptr || widget == nullptr) return false;
    if (widget == list) return true;
    const auto* area = qobject_cast<QAbstractScrollArea*>(list);
    return area != nullptr && widget == area->viewport();
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

void chooseColumn(DialogRecord& panel) {
    const int phase = entryState().ImportPhase;
    if (phase != 5 && phase != 8) return;
    const WindowHandle list = panelList(dlg160::List1157);
    const int row = LISTVIEW_GETNEXTITEM(list, -1, kNextSelected);
    if (row < 0) return;
    std::string name;
    LISTVIEW_GETITEMTEXT(list, row, 1, name, 201);
    name = std::string(trimRight(name.substr(0, name.find('='))));
    ForeignImport& state = foreignImport();
    importRules().rules.currentField = row + 1;
    state.chosenColumnName = name;
    DLGSETTEXT(panel, dlg160::Label1166,
               phase == 5 ? "Feltnavn " + quoted(name) + " - Udpeg tilsvarende felt til h\xF8jre (dobbeltklik)\reller klik Ops\xE6t regel"
                          : "Feltnavn " + quoted(name) + " - klik Ops\xE6t regel");
}

void mapField(DialogRecord& panel) {
    ImportRuleSet& rules = importRules().rules;
    const WindowHandle list = panelList(dlg160::List1162);
    const int row = LISTVIEW_GETNEXTITEM(list, -1, kNextSelected);
    if (row >= 0 && row < kDatabaseFields && rules.currentField > 0) {
        LISTVIEW_SETITEMTEXT(list, row, 1, foreignImport().chosenColumnName);
        rules.mapping.at(row + 1) = rules.currentField;
    }
    DLGSETTEXT(panel, dlg160::Label1166, kMappingHint);
    rules.currentField = 0;
}

}  // namespace

bool importListRelease(WindowHandle window) {
    if (entryState().ExportFlag) return false;
    DialogRecord& panel = importPanel();
    if (isList(window, dlg160::List1157)) {
        chooseColumn(panel);
        return true;
    }
    if (isList(window, dlg160::List1162)) {
        mapField(panel);
        return true;
    }
    return false;
}

}  // namespace vurn
