// IMPORT_SETUP, the import panel's callback: the steps of a foreign-file import after the import
// command has scanned the file. The step reached is the ImportPhase:
//
//   2  waiting for the transcription number   "Udfør" takes it (import_panel_number.cpp)
//   3  the documentation is being filled in   OK saves it and finds the target group
//                                             (import_panel_documentation.cpp)
//   5  columns mapped onto fields, rules set  OK imports the records; "Kun konvertering" goes to 8
//   8  conversion only                        OK ("Konv.") writes the converted file
//
// While the export flag is set the extract borrows the panel, and every call goes to it.
#include "core/file_exists.h"
#include "entry/import/import_panel.h"

#include <QWidget>

#include "app/form_windows/form_fonts.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d160.h"
#include "dialogs/d186.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/documentation.h"
#include "entry/commands/rules_file_target.h"
#include "entry/entry_partner.h"
#include "entry/export/extract.h"
#include "entry/field_windows.h"
#include "entry/import/foreign_import_run.h"
#include "entry/import/import_panel_steps.h"
#include "entry/project_setup.h"
#include "entry/table/list_view_control.h"
#include "interchange/rules_dialog.h"
#include "interchange/rules_file.h"
#include "store/base_io.h"

namespace vurn {
namespace {

// "Uden feltnavne": a file without a header line shows its first two records in the columns
// that otherwise hold the names and the first record.
void setColumnTitles(bool withoutNames) {
    const WindowHandle list = panelList(dlg160::List1157);
    ListViewColumn column;
    for (int c = 1; c <= 2; ++c) {
        LISTVIEW_GETCOLUMN(list, c, column);
        column.text = withoutNames ? (c == 1 ? "Data (f\xF8rste post)" : "Data (anden post)")
                                   : (c == 1 ? "Felt i input" : "Data (f\xF8rste post)");
        LISTVIEW_SETCOLUMN(list, c, column);
    }
}

void insertColumns(WindowHandle list, const std::vector<ListViewColumn>& columns) {
    while (LISTVIEW_DELETECOLUMN(list, 0)) {
    }
    for (std::size_t c = 0; c < columns.size(); ++c) LISTVIEW_INSERTCOLUMN(list, static_cast<int>(c), columns[c]);
    LISTVIEW_SETEXTENDEDLISTVIEWSTYLE(list, kStyleGridLines | kStyleFullRowSelect);
}

// INIT: both lists get their columns, the field list is hidden, the rule texts are blank.
void initPanel(DialogRecord& panel) {
    foreignImport().worked = false;
    const WindowHandle columns = panelList(dlg160::List1157);
    const int w = windowRect(columns).width();
    insertColumns(columns, {{"Nr", 30}, {"Felt i input", w / 3}, {"Data (f\xF8rste post)", w / 3},
                            {"Data (sidste post)", w - 2 * (w / 3) - 55}});
    const WindowHandle fields = panelList(dlg160::List1162);
    const int v = windowRect(fields).width();
    insertColumns(fields, {{"Nr", 30}, {"Felt i input eller Dok.", v / 2}, {"Felt i VURN", v - v / 2 - 30}});
    for (int text : {dlg160::NaesteSkridt, dlg160::Label1166}) {
        if (QWidget* label = dialogControl(panel, text)) label->setFont(formFont(FormFontRole::Bold, shellState().WinFontSize));
    }
    showControl(panel, dlg160::List1162, false);
    DLGSETFLAG(panel, dlg160::UdenFeltnavne, false);
    ImportRuleSet& rules = importRules().rules;
    for (int i = 1; i <= kRuleFields; ++i) {
        ImportRule& rule = rules.rule(i);
        rule.text = std::string(kRuleTextWidth, ' ');
        rule.name1 = std::string(kRuleNameWidth, ' ');
        rule.name2 = std::string(kRuleNameWidth, ' ');
    }
}

// The buttons as the phase reached wants them, after every step that did not end early.
void finishStep(DialogRecord& panel) {
    const int phase = entryState().ImportPhase;
    showControl(panel, dlg160::Reset, phase == 5);
    showControl(panel, dlg160::KunKonvertering, phase == 5);
    DLGSETTEXT(panel, dlg160::OK, phase == 8 ? "Konv." : "OK");
    enableControl(panel, dlg160::OpsaetRegel, phase == 5 || phase == 8);
}

// "Lænkning": every field of the target group is fed by the first input column of its name.
void linkByName() {
    ImportRuleSet& rules = importRules().rules;
    rules.mapping.fill(0);
    const FormDefinition& def = formDefinition();
    if (rules.dataType < 1 || rules.dataType > def.groupCount) {
        rules.dataType = 0;
        for (int g = 2; g <= def.groupCount && rules.dataType == 0; ++g) {
            if (fixedWidth(def.group(g).groupTitle, 40) == fixedWidth(foreignImport().partName, 40)) rules.dataType = g;
        }
        if (rules.dataType == 0) return;
    }
    const WindowHandle columns = panelList(dlg160::List1157);
    const WindowHandle fields = panelList(dlg160::List1162);
    const int columnCount = foreignImport().scan.columnCount;
    for (int f = 1; f <= std::min(fieldCountOf(rules.dataType), kDatabaseFields); ++f) {
        std::string exportName;
        LISTVIEW_GETITEMTEXT(fields, f - 1, 2, exportName, 51);
        for (int i = 1; i <= columnCount; ++i) {
            std::string name;
            LISTVIEW_GETITEMTEXT(columns, i - 1, 1, name, 51);
            if (fixedWidth(name, 50) == fixedWidth(exportName, 50)) {
                rules.mapping.at(f) = i;
                LISTVIEW_SETITEMTEXT(fields, f - 1, 1, std::string(trim(name)));
                break;
            }
        }
    }
}

// "Reset": the selected field of list 1162 unmapped, or every field without a selection.
void resetMapping() {
    ImportRuleSet& rules = importRules().rules;
    if (entryState().ImportPhase != 5 || rules.dataType == 0) return;
    const WindowHandle fields = panelList(dlg160::List1162);
    const int selected = LISTVIEW_GETNEXTITEM(fields, -1, kNextSelected);
    if (selected >= 0) {
        LISTVIEW_SETITEMTEXT(fields, selected, 1, "??");
        if (OneBasedArray<int, kDatabaseFields>::inRange(selected + 1) && rules.mapping.at(selected + 1) > 0)
            rules.mapping.at(selected + 1) = 0;
        return;
    }
    rules.mapping.fill(0);
    for (int row = 0; row < LISTVIEW_GETITEMCOUNT(fields); ++row) LISTVIEW_SETITEMTEXT(fields, row, 1, "??");
}

// "Opsæt regel": the rules dialog for the chosen column, and the list refreshed by its rule.
void setUpRule(DialogRecord& panel) {
    ImportRuleSet& rules = importRules().rules;
    const int c = rules.currentField;
    if (c < 1 || c > kRuleFields) {
        WARN("Du skal f\xF8rst dobbeltklikke p\xE5 et felt til venste");
        return;
    }
    DialogRecord& dialog = shellState().dialogs.importRules;
    const std::string number = c < 10 ? "  0" + decimal(c) : "  " + decimal(c);
    DLGSETTEXT(dialog, dlg186::FieldName, number + " " + fixedWidth(trim(rules.fieldNames.at(c)), 50));
    if (DLGRUNMODAL(dialog) == 2) return;
    SETUP_RULE();
    SHOW_IMPORT(panel);
    enableControl(panel, dlg160::GemRegler, true);
    foreignImport().worked = true;
}

// "Drop last": one record fewer to import, never fewer than none.
void dropLast(DialogRecord& panel) {
    int& count = foreignImport().scan.recordCount;
    if (count > 0) --count;
    DLGSETTEXT(panel, dlg160::Label1182, decimal(count));
}

// "Kun konvertering": the file is only converted, with the rules, into a new file.
void conversionOnly(DialogRecord& panel) {
    entryState().ImportPhase = 8;
    DLGSETTEXT(panel, dlg160::Status, "8");
    showControl(panel, dlg160::Udfoer, false);
    showControl(panel, dlg160::List1162, false);
    DLGSETTEXT(panel, dlg160::Label1166, "Dobbeltklik i felt til venstre eller afslut med [Konv.]");
    offerSavedRules(panel, "Importregler indl\xE6st - kontroller eller afslut med [OK]");
}

// After rules were loaded: each mapped field of list 1162 shows its column's name (before any
// "="), and an obligatory field without one "??".
void showLoadedMapping() {
    const ImportRuleSet& rules = importRules().rules;
    const int target = rules.dataType;
    if (target < 1 || target > formDefinition().groupCount) return;
    const WindowHandle fields = panelList(dlg160::List1162);
    for (int f = 1; f <= std::min(fieldCountOf(target), kDatabaseFields); ++f) {
        const int column = rules.mapping.at(f);
        if (column > 0 && column <= kImportFields) {
            const std::string& name = rules.fieldNames.at(column);
            LISTVIEW_SETITEMTEXT(fields, f - 1, 1, std::string(trim(std::string_view(name).substr(0, name.find('=')))));
        } else if (column == 0 && sameText(formDefinition().field(target, f).obligatory, "Ja")) {
            LISTVIEW_SETITEMTEXT(fields, f - 1, 1, "??");
        }
    }
}

}  // namespace

// "Af&bryd" (or the frame's 1060 while the import documentation page is current), and every
// early end of the import command. The command began by marking the documentation's form
// unknown ("???"), and "Udfør" may have looked up another number: the transcription the start
// page still names is made current again with its own documentation, so that its next opening
// copies the right form into its first record, not "???".
void abandonImport(StoreState& store) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    if (store.database.isOpen) closeBase(store);
    showWindow(shell.dialogs.startPage.window, true);
    showWindow(importPanel().window, false);
    entry.ExportFlag = false;
    entry.TranscriptionNumber = foreignImport().numberBeforeImport;
    // The transcription that was current comes back as LOOKUPDOC finds it, but the focus stays
    // on the start page the user returns to.
    entry.DocFound = takeStoredDocumentation(store, entry.TranscriptionNumber);
    entry.currentGroup = 0;
    setupNavigation(store, 0);
    if (entry.DocFound) showReadyStatus();
}

ForeignImport& foreignImport() { return installed<ForeignImport>(); }
DialogRecord& importPanel() { return shellState().dialogs.importPanel; }
WindowHandle panelList(int listId) {
    QWidget* list = dialogControl(importPanel(), listId);
    return list == nullptr ? kNoWindow : registerWindow(list);
}

void showPanelStatus(DialogRecord& panel) {
    const int g = formDefinition().importDocGroup;
    const RecordMode mode = g >= 1 && g <= kMaxGroups ? entryState().EditMode.at(g) : RecordMode::browse;
    DLGSETTEXT(panel, dlg160::Status, std::string(1, letterOf(mode)) + decimal(entryState().ImportPhase));
}

std::string panelRulesFile() { return rulesFileName(foreignImport().importFilePath); }

void offerSavedRules(DialogRecord& panel, const std::string& loadedText) {
    const std::string path = panelRulesFile();
    if (!fileExists(path)) return;
    if (!ASK_YN("Jeg har fundet gemte importregler - skal jeg hente dem?")) return;
    ImportRuleSet& rules = importRules().rules;
    if (LOAD_RULES(path, rules, rulesFileTarget())) {
        DLGSETNUMBER(panel, dlg160::SkipCountSpin, rules.recordsToSkip);
        DLGSETTEXT(panel, dlg160::SkipCount, decimal(rules.recordsToSkip));
        SHOW_IMPORT(panel);
        TELL(loadedText);
        showLoadedMapping();
        enableControl(panel, dlg160::GemRegler, true);
        foreignImport().worked = true;
        return;
    }
    rules.fieldsInUse = foreignImport().scan.columnCount + 1;
    for (int i = 1; i <= kRuleFields; ++i) rules.rule(i).type = kRuleNone;
    SHOW_IMPORT(panel);
}

void IMPORT_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    DialogRecord& panel = importPanel();
    const bool exporting = entryState().ExportFlag;
    // The panel's INIT, when the start-up makes it, only lays out its lists: it needs no store.
    if (!exporting && controlId == dlg160::Template && eventKind == INIT) {
        initPanel(panel);
        return;
    }
    StoreState& store = storeState();
    if (exporting) {
        EXPORT_SETUP(store, dialog, controlId, eventKind);
        return;
    }
    const int phase = entryState().ImportPhase;
    switch (controlId) {
        case dlg160::Udfoer:
            if (!takeTranscriptionNumber(store, panel)) return;
            break;
        case dlg160::OK:
            if (phase == 8) {
                convertImportFile(store, panel);
            } else if (phase == 5) {
                importForeignFile(store, panel);
            } else if (!acceptImportDocumentation(panel)) {
                return;
            }
            break;
        case dlg160::Afbryd:  // also the frame's 1060 during an import
            abandonImport(store);
            return;
        case dlg160::Laenkning: linkByName(); break;
        case dlg160::Reset: resetMapping(); break;
        case dlg160::OpsaetRegel: setUpRule(panel); break;
        case dlg160::GemRegler:
            // Saved by the user's own choice, the file is this import's to save over later.
            SAVE_RULES(foreignImport().importFilePath, importRules().rules, rulesFileTarget());
            foreignImport().rulesFileSaved = true;
            break;
        case dlg160::SkipCountSpin: {
            int skip = 0;
            DLGGETNUMBER(panel, dlg160::SkipCountSpin, skip);
            importRules().rules.recordsToSkip = skip;
            DLGSETTEXT(panel, dlg160::SkipCount, decimal(skip));
            SHOW_IMPORT(panel);
            break;
        }
        case dlg160::UdenFeltnavne: {
            bool withoutNames = false;
            DLGGETFLAG(panel, dlg160::UdenFeltnavne, withoutNames);
            setColumnTitles(withoutNames);
            break;
        }
        case dlg160::DropLast: dropLast(panel); break;
        case dlg160::KunKonvertering: conversionOnly(panel); break;
        default: WARN("Ukendt knap (Import_Setup)"); return;
    }
    finishStep(panel);
}

}  // namespace vurn
