#include "entry/print_commands.h"

#include <cstdlib>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "dialogs/d192.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/entry_state.h"
#include "entry/open_window.h"
#include "entry/statistics.h"
#include "entry/table/list_view_control.h"
#include "entry/table/table_state.h"
#include "entry/user_profiles.h"
#include "print/print_progress_window.h"
#include "print/print_services.h"
#include "print/print_state.h"
#include "store/read_record.h"
#include "store/store_state.h"

namespace vurn {
namespace {
constexpr std::size_t kPrintedLabelLength = 80;

PrintEdition edition() {
    const ProgramIdentity& identity = shellState().identity;
    if (identity.IsRegisterEdition) return PrintEdition::Register;
    if (identity.IsCensusEdition) return PrintEdition::Census;
    return PrintEdition::Unknown;
}

// The value of the documentation field whose keyword begins with word.
std::string documentationValue(const FieldValues& values, std::string_view word) {
    const FormDefinition& form = formDefinition();
    const int d = form.docGroup;
    for (int f = 1; f <= fieldCountOf(d); ++f) {
        if (startsWith(form.field(d, f).keyword, word)) return values.at(f);
    }
    return {};
}

std::vector<int> recordCounts() {
    const FormDefinition& form = formDefinition();
    std::vector<int> counts;
    for (int g = 1; g <= std::min<int>(form.dataGroupCount, kMaxGroups); ++g) counts.push_back(entryState().PostCounts.at(g));
    return counts;
}

std::vector<std::string> groupTitles() {
    const FormDefinition& form = formDefinition();
    std::vector<std::string> titles;
    for (int g = 1; g <= std::min<int>(form.dataGroupCount, kMaxGroups); ++g) titles.push_back(form.group(g).groupTitle);
    return titles;
}

// The label the documentation page shows for a field ("Sogn" and "Herred" take it from the page).
std::string documentationLabel(int d, int f) {
    const FieldDefinition& field = formDefinition().field(d, f);
    if (sameText(field.keyword, "Sogn") || sameText(field.keyword, "Herred")) {
        const std::string shown = windowText(shellState().formWindows.label.at(d).at(f));
        if (!isBlank(shown)) return shown;
    }
    return field.label.substr(0, std::min(field.label.size(), kPrintedLabelLength));
}

// The records of the printed group read as the entry window reads them, the linked group's
// between them. The group the page shows stays current: each group's file is opened and its
// current record shown when the printout turns to it (the first time, or from the other group).
class StoreRecordSource : public RecordSource {
public:
    StoreRecordSource(StoreState& store, int group, int linkedGroup)
        : store_(store), group_(group), linkedGroup_(linkedGroup), openGroup_(entryState().currentGroup) {}

    bool record(int n, std::vector<std::string>& values, int& linkedCount) override {
        turnTo(group_);
        if (!read(group_, n, values)) return false;
        linkedCount = store_.blockA.nrX();
        return true;
    }
    bool linkedRecord(int n, std::vector<std::string>& values) override {
        if (linkedGroup_ < 1) return false;
        turnTo(linkedGroup_);
        return read(linkedGroup_, n, values);
    }
    int linkedRecordCount() override {
        if (linkedGroup_ < 1) return 0;
        turnTo(linkedGroup_);
        return store_.cursors.at(linkedGroup_).recordCount;
    }
    // The printed group's record last read shown again, when the printout turned from it.
    void finish(int last) {
        if (openGroup_ == group_) return;
        turnTo(group_);
        std::int32_t status = 0;
        readDataAndReport(store_, status, group_, last);
    }

private:
    void turnTo(int g) {
        if (openGroup_ == g) return;
        openGroupFile(store_, g);
        showCurrentRecord(store_, g);
        openGroup_ = g;
    }
    bool read(int g, int n, std::vector<std::string>& values) {
        std::int32_t status = 0;
        readDataAndReport(store_, status, g, n);
        if (status != 0) return false;
        values.clear();
        for (int f = 1; f <= fieldCountOf(g); ++f) values.push_back(store_.values.current.at(f));
        return true;
    }
    StoreState& store_;  // the program's store, for the one printout
    int group_;
    int linkedGroup_;
    int openGroup_;  // the group last turned to; at first the current group (the table view's: negative)
};

}  // namespace

void PRINT_DOCUMENTATION(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    const int d = form.docGroup;
    if (d < 1 || !lookupDocumentation(store, entry.TranscriptionNumber)) return;
    DocumentationPrintout doc;
    const FieldValues values = store.values.current;
    doc.formTitle = form.FormTitle;
    doc.documentName = form.DefinitionTitle;
    doc.edition = edition();
    doc.transcriptionNumber = entry.TranscriptionNumber;
    doc.skema = documentationValue(values, "Skema ");
    doc.parish = documentationValue(values, "Sogn");
    doc.period = documentationValue(values, "Periode");
    for (int f = 1; f <= fieldCountOf(d); ++f) doc.fields.push_back({documentationLabel(d, f), form.field(d, f).keyword, values.at(f)});
    const int u = form.userGroup;
    for (int f = 1; u >= 1 && f <= fieldCountOf(u); ++f) doc.userFields.push_back({form.field(u, f).label, form.field(u, f).keyword, ""});
    doc.lookupUser = [&store, u](const std::string& id) -> std::optional<std::vector<std::string>> {
        if (!lookupUser(store, id)) return std::nullopt;
        std::vector<std::string> user;
        for (int f = 1; f <= fieldCountOf(u); ++f) user.push_back(store.values.current.at(f));
        return user;
    };
    STATISTICS(shellState().dialogs.startPage, dlg142::Statistik, 0);
    doc.recordCounts = recordCounts();
    doc.groupTitles = groupTitles();
    if (STARTPRINT(shellState().dialogs.documentationPage.window, doc.documentName, entry.DataFolder)) {
        PrintProgressWindow progress(printPage());
        printDocumentation(printPage(), doc, printFont());
    }
    STOPPRINT(printPage());
    lookupDocumentation(store, entry.TranscriptionNumber);
}

void PRINT_DATA(StoreState& store, int first, int last, const PrintOptions& options) {
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    const int g = std::abs(entry.currentGroup);
    if (g < 1 || g > form.dataGroupCount) return;
    if (store.cursors.at(g).recordCount < last || first < 1 || first > last) {
        WARN("Intern fejl - udvalget svarer ikke til de indtastede data");
        return;
    }
    RecordPrintout p;
    p.formTitle = form.FormTitle;
    p.edition = edition();
    p.transcriptionNumber = entry.TranscriptionNumber;
    p.parish = entry.Doc.Sogn;
    p.hundred = entry.Doc.Herred;
    p.county = entry.Doc.Amt;
    p.period = entry.Doc.Periode;
    p.groupTitle = form.group(g).groupTitle;
    p.first = first;
    p.last = last;
    p.options = options;
    const std::vector<int>& shown = entry.TableColumns.at(g);
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        const FieldDefinition& field = form.field(g, f);
        p.fields.push_back({field.label, field.keyword, !field.columnName.empty() && field.columnName.front() == ' ',
                            std::find(shown.begin(), shown.end(), f) != shown.end()});
    }
    const int link = form.group(g).groupLink;
    const int linked = link > 0 && link <= form.groupCount ? link : 0;
    for (int f = 1; linked > 0 && f <= fieldCountOf(linked); ++f) {
        const FieldDefinition& field = form.field(linked, f);
        p.linkedFields.push_back({field.label, field.keyword, false, true});
    }
    if (STARTPRINT(shellState().dialogs.documentationPage.window, recordDocumentName(p), entry.DataFolder)) {
        StoreRecordSource source(store, g, linked);
        PrintProgressWindow progress(printPage());
        printRecords(printPage(), p, source, printFont());
        source.finish(last);
    }
    STOPPRINT(printPage());
}

void printTableRange(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    const TableViewState& table = tableViewState();
    DialogRecord& options = shellState().dialogs.printOptions;
    const int g = std::abs(entry.currentGroup);
    if (g < 1 || g > form.dataGroupCount) return;
    std::string automatic = "...";
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        if (!startsWith(form.field(g, f).keyword, "Auto")) continue;
        automatic = std::string(trim(form.field(g, f).label));
        break;
    }
    DLGSETTEXT(options, dlg192::Fremhaeves, automatic + " fremh\xE6ves");
    const int count = store.cursors.at(g).recordCount;
    installed<PrintState>().selection = {LISTVIEW_GETITEMCOUNT(table.TableListView), table.RangeFrom, table.RangeTo};
    if (DLGRUNMODAL(options) != 1) return;
    PrintOptions chosen;
    DLGGETFLAG(options, dlg192::KunDataFraDe, chosen.shownColumnsOnly);
    DLGGETFLAG(options, dlg192::AlleBemaerkningerUdelades, chosen.leaveOutRemarks);
    DLGGETFLAG(options, dlg192::AlleUdfyldteFelter, chosen.allFilledFields);
    DLGGETFLAG(options, dlg192::AlleFelterOgsaaDe, chosen.allFields);
    DLGGETFLAG(options, dlg192::Fremhaeves, chosen.highlightAutomatic);
    DLGGETFLAG(options, dlg192::NavneFremhaeves, chosen.highlightNames);
    DLGGETFLAG(options, dlg192::AlleDataPaanaerBemaerkninger, chosen.highlightAllData);
    int from = 1, to = count;
    if (table.RangeFrom > 0 && table.RangeTo > 0) {
        from = std::min(table.RangeFrom, table.RangeTo);
        to = std::max(table.RangeFrom, table.RangeTo);
    } else if (table.RangeFrom > 0) {
        from = table.RangeFrom;
    } else if (table.RangeTo > 0) {
        to = table.RangeTo;
    }
    PRINT_DATA(store, from, to, chosen);
}

}  // namespace vurn
