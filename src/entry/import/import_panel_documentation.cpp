// OK of the import panel before the mapping: the import documentation page checked, copied onto
// the documentation page by field number and saved there; the data group the records go to
// (the "target group") found by the page's part field; the field list filled for the mapping,
// and saved rules offered.
//
// A part name that names no group stops the step before anything is saved: the import must
// know where its records go, and the user corrects the part field and presses OK again. The
// part choice of a linked group names the group it hangs under too; the records go to the
// linked group the user chose.
#include "app/shell/shell_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d160.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/import/import_panel_steps.h"
#include "entry/rules/entry_letter.h"
#include "entry/rules/parts_rules.h"
#include "entry/table/list_view_control.h"

namespace vurn {
namespace {

std::string beforeDash(std::string_view text) {
    const std::size_t dash = text.find('-');
    return std::string(trim(text.substr(0, dash)));
}

// The field of the import documentation that names the parts imported: the last whose keyword
// begins "Del"; 0 when the page has none.
int partField(int importGroup) {
    int part = 0;
    for (int f = 1; f <= fieldCountOf(importGroup); ++f) {
        if (startsWith(formDefinition().field(importGroup, f).keyword, "Del")) part = f;
    }
    return part;
}

// The texts of the import documentation page by field number: blank where the two pages' labels
// differ (told once per such field). The part name comes from the field whose keyword begins "Del".
std::vector<std::string> pageValues(int importGroup, int docGroup, std::string& partName) {
    const FormDefinition& def = formDefinition();
    std::vector<std::string> values(kMaxFields + 1);
    partName = "?";
    const int part = partField(importGroup);
    for (int f = 1; f <= fieldCountOf(importGroup); ++f) {
        const std::string text = fieldText(importGroup, f);
        if (f == part) partName = fixedWidth(text, 40);
        const std::string_view label = trim(def.field(importGroup, f).label);
        const std::string_view other = f <= fieldCountOf(docGroup) ? trim(def.field(docGroup, f).label) : "";
        const std::size_t shorter = std::min(label.size(), other.size());
        if (label.substr(0, shorter) == other.substr(0, shorter)) {
            values[static_cast<std::size_t>(f)] = std::string(trimLeft(text));
        } else {
            WARN("Import Dokumentation - Mismatch: " + std::string(label) + " og " + std::string(other));
        }
    }
    return values;
}

// The first group whose title is the part name; else the linked group the part choice names
// with the group it hangs under ("CEN-1845 CEN-1845-Personer": the persons); 0 when neither.
int groupOfPart(const std::string& partName) {
    const FormDefinition& def = formDefinition();
    for (int g = 1; g <= def.groupCount; ++g) {
        if (fixedWidth(def.group(g).groupTitle, 40) == fixedWidth(partName, 40)) return g;
    }
    return linkedPartNamedWithItsParent(partName, def);
}

// The documentation page filled from the import's page and the import's own items.
void fillDocumentationPage(int docGroup, const std::vector<std::string>& values) {
    const FormDefinition& def = formDefinition();
    ForeignImport& state = foreignImport();
    state.importSourceField = 0;
    state.importRemarkField = 0;
    for (int f = 1; f <= fieldCountOf(docGroup); ++f) {
        const std::string& keyword = def.field(docGroup, f).keyword;
        std::string text = values[static_cast<std::size_t>(f)];
        if (startsWith(keyword, "Import source")) {
            text = state.sourceDescription;
            state.importSourceField = f;
        } else if (startsWith(keyword, "Import bem")) {
            const std::string from = state.zip ? std::string(trim(state.memberName)) + "\r\nUdtrukket af pakken: " +
                                                     std::string(trim(state.importFilePath))
                                               : std::string(trim(state.importFilePath));
            state.importRemark = "Import af " + std::string(trim(state.partName)) + " fra: " + from;
            text = state.importRemark;
            state.importRemarkField = f;
        } else if (startsWith(keyword, "Version_VURN")) {
            text = beforeDash(shellState().VersionText);
        } else if (startsWith(keyword, "Version_def")) {
            text = beforeDash(def.DefinitionVersion);
        }
        setFieldText(docGroup, f, text);
    }
}

// List 1162: one row per field of the target group; the letter field (",VTVB=3") is fed by
// the import itself.
void fillFieldList(int target) {
    const FormDefinition& def = formDefinition();
    ImportRuleSet& rules = importRules().rules;
    const WindowHandle list = panelList(dlg160::List1162);
    LISTVIEW_DELETEALLITEMS(list);
    for (int f = 1; f <= std::min(fieldCountOf(target), kDatabaseFields); ++f) {
        const FieldDefinition& field = def.field(target, f);
        const bool computed = entryLetterMarkOf(field.keyword) == EntryLetterMark::Letter;
        if (computed) rules.mapping.at(f) = -1;
        const std::string number = std::string(f < 10 ? " 0" : " ") + decimal(f) + (sameText(field.obligatory, "Ja") ? "*" : " ");
        const int row = LISTVIEW_INSERTITEM(list, {f - 1, 0, number});
        LISTVIEW_SETITEMTEXT(list, row, 1, computed ? "- beregnes -" : "??");
        LISTVIEW_SETITEMTEXT(list, row, 2, std::string(trim(field.columnName)));
    }
}

}  // namespace

bool acceptImportDocumentation(DialogRecord& panel) {
    EntryState& entry = entryState();
    ForeignImport& state = foreignImport();
    const FormDefinition& def = formDefinition();
    const int g = def.importDocGroup;
    const int d = def.docGroup;
    if (g < 1 || d < 1) return false;
    int missing = 0;
    if (!CHECKOBLIGATORIC(g, missing)) {
        reportMissingField(g, missing);
        return false;
    }
    if (entry.EmptyRecord.at(g)) {
        WARN("Dokumentationen er tom - enten udfyld den eller tryk: Afbryd");
        return false;
    }
    const std::vector<std::string> values = pageValues(g, d, state.partName);
    const int target = groupOfPart(state.partName);
    if (target < 1 || target > def.dataGroupCount) {
        WARN("Der findes ingen del med navnet \"" + std::string(trim(state.partName)) +
             "\" - ret feltet med de dele, der importeres, og slut med [OK]");
        // The cursor goes into that field, which the page scrolls into view.
        if (const int f = partField(g); f > 0) focusField(g, f);
        return false;
    }

    // The documentation page takes the record: the one found (to be rewritten) or a new one.
    const bool isNew = entry.NewDocumentation;
    if (!isNew) LOOKUPDOC(entry.TranscriptionNumber);
    fillDocumentationPage(d, values);
    entry.NewDocumentation = isNew;
    entry.EditMode.at(d) = isNew ? RecordMode::append : RecordMode::correct;
    if (!ACCEPT_DOC()) return false;
    entry.EditMode.at(d) = RecordMode::importedDocumentation;

    ImportRuleSet& rules = importRules().rules;
    rules.mapping.fill(0);
    rules.dataType = target;
    fillFieldList(target);
    DLGSETTEXT(panel, dlg160::Label1166, kMappingHint);
    showControl(panel, dlg160::List1162, true);
    entry.ImportPhase = 5;
    enableControl(panel, dlg160::Laenkning, true);
    showPanelStatus(panel);
    for (int i = 1; i <= kRuleFields; ++i) rules.rule(i).type = kRuleNone;
    offerSavedRules(panel, "Importregler indl\xE6st - kontroller og slut med [OK]");
    const WindowHandle list = panelList(dlg160::List1162);
    for (int column = 1; column <= 2; ++column) LISTVIEW_SETCOLUMNWIDTH(list, column, kFitContents);
    return true;
}

}  // namespace vurn
