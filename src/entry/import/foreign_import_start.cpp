// The foreign road of the import command: the file (or the member of a zip package) chosen,
// read once to learn its columns, its first and last record and its record count, and the
// import panel left beside the import documentation page, waiting for the transcription number.
#include <algorithm>

#include "app/shell/shell_state.h"
#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d132.h"
#include "dialogs/d160.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_data.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/import/import_panel_steps.h"
#include "entry/table/list_view_control.h"
#include "interchange/foreign_file.h"
#include "interchange/package_input.h"
#include "platform/file_dialogs.h"
#include "platform/progress_window.h"

namespace vurn {
namespace {

constexpr const char* kForeignFilter = "Datafil (xxxx.csv)|*.csv|Zip-pakke (xxxx.zip)|*.zip|Andre filer|*.*||";
constexpr const char* kNumberStepText =
    "Udpeg eller udfyld indtastningsnummeret og klik [Udf\xF8r]\rN\xE5r dokumentationen er udfyldt sluttes med [OK]";

// The member of the package to import: the only importable one, or the one the user picks in
// the list dialog. Nothing when there is none, when the package cannot be read (both told) or
// when the user picks none.
std::optional<std::string> chooseMember(const std::string& path) {
    ZipPackage package;
    if (const Status opened = package.open(path); !opened.ok()) {
        WARN(opened.message());
        return std::nullopt;
    }
    const std::vector<std::string> members = importableMembers(package.entries());
    if (members.empty()) {
        WARN("Zip-filen indeholder ingen .csv filer, der kan importeres");
        return std::nullopt;
    }
    if (members.size() == 1) return members.front();
    EntryState& entry = entryState();
    DialogRecord& list = shellState().dialogs.listChoice;
    entry.ListMode = dlg160::ImportFileChoice;
    DLGSETNUMBER(list, dlg132::List, 0, ITEMCOUNT);
    for (const std::string& member : members) DLGSETTEXT(list, dlg132::List, member, APPEND);
    entry.chosenIndex = 0;
    const int result = DLGRUNMODAL(list);
    if (result != dlg132::OK || entry.chosenIndex < 1 || entry.chosenIndex > static_cast<int>(members.size()))
        return std::nullopt;
    return members[static_cast<std::size_t>(entry.chosenIndex - 1)];
}

// The source read whole into memory. False, told, when it cannot be read.
bool loadSource(const ForeignImport& state, MemberBuffer& source) {
    const Status loaded = loadForeignSource(state.importFilePath, state.zip ? state.memberName : "", source);
    if (loaded.ok()) return true;
    if (state.zip) {
        WARN("Error calling unzReadCurrentFile\r" + loaded.message());
    } else {
        WARN("Importfilen " + state.importFilePath + " kan ikke l\xE6ses:\r" + loaded.message());
    }
    return false;
}

// The scan with the progress window and its line in the log. False (told) when the source ends
// before its header.
bool scanSource(MemberBuffer& source, ForeignImport& state) {
    WaitCursor wait;
    const std::int32_t total = std::max<std::int32_t>(1, static_cast<std::int32_t>(source.bytes.size() / 1000));
    const std::string path(trim(state.importFilePath));
    PROGRESS(0, 0);
    P_MESSAGE(decimal(total) + " kByte import data l\xE6ses");
    P_STATUS(" fra: " + path);
    shellState().log.writeLine(decimal(total) + " kByte import data l\xE6ses fra importfilen: " + path);
    P_OF(decimal(total));
    ProgressPacer pacer;
    const Status scanned = scanForeignFile(source, importRules().rules, 0, state.scan, [&](std::size_t done, std::size_t) {
        if (pacer.due()) PROGRESS(std::max<std::int32_t>(1, static_cast<std::int32_t>(done / 1000)), total);
    });
    PROGRESS(-1, -1);
    if (!scanned.ok()) {
        WARN(kForeignReadFailure);
        return false;
    }
    return true;
}

// The column list as the first scan found it: a row per header field up to the last column that
// holds anything. The empty fields a header line ends with ("A;B;;;") get no row.
void fillFirstColumnList(const ForeignScan& scan) {
    const WindowHandle list = panelList(dlg160::List1157);
    LISTVIEW_DELETEALLITEMS(list);
    for (int i = 1; i <= std::min({scan.headerFieldCount, scan.columnCount, kForeignColumns}); ++i) {
        const std::string number = std::string(i < 10 ? " 0" : " ") + decimal(i) + " ";
        const int row = LISTVIEW_INSERTITEM(list, {i - 1, 0, number});
        LISTVIEW_SETITEMTEXT(list, row, 1, std::string(trim(scan.columnNames[static_cast<std::size_t>(i - 1)])));
        LISTVIEW_SETITEMTEXT(list, row, 2, std::string(trim(scan.firstRecord.at(i))));
        LISTVIEW_SETITEMTEXT(list, row, 3, std::string(trim(scan.lastPreview[static_cast<std::size_t>(i - 1)])));
    }
    for (int column = 1; column <= 3; ++column) LISTVIEW_SETCOLUMNWIDTH(list, column, kFitContents);
}

// The rule set starts from the file's columns: their names, no rules, nothing mapped.
void startRules(const ForeignScan& scan) {
    ImportRulesState& state = importRules();
    ImportRuleSet fresh;
    for (int i = 1; i <= kForeignColumns; ++i)
        fresh.fieldNames.at(i) = fixedWidth(scan.columnNames[static_cast<std::size_t>(i - 1)], kRuleNameWidth);
    fresh.fieldsInUse = scan.columnCount + 1;
    state.rules = fresh;
    state.firstRecord = scan.firstRecord;
}

// The import documentation page, new and empty, with the panel's controls for the first steps.
void showPanelAndPage(StoreState& store, DialogRecord& panel, const ForeignImport& state) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const int g = formDefinition().importDocGroup;
    showWindow(shell.dialogs.startPage.window, false);
    showWindow(shell.dialogs.documentationPage.window, false);
    showWindow(panel.window, true);
    if (g >= 1 && g <= kMaxGroups) setWindowText(shell.formWindows.title.at(g), "Dokumentation for Import");
    DLGSETTEXT(panel, dlg160::ImportFil, "Import fil");
    for (int control : {dlg160::Skip, dlg160::SkipCount, dlg160::SkipCountSpin, dlg160::RecordS, dlg160::UdenFeltnavne,
                        dlg160::Label1182, dlg160::Records, dlg160::OpsaetRegel, dlg160::GemRegler, dlg160::Laenkning,
                        dlg160::DropLast, dlg160::Status, dlg160::KunKonvertering, dlg160::List1157, dlg160::Udfoer}) {
        showControl(panel, control, true);
    }
    DLGSETTEXT(panel, dlg160::Udfoer, "Udf\xF8r");
    if (g < 1 || g > kMaxGroups) return;
    entry.currentGroup = g;
    std::int32_t status = 0;
    newData(store, status, 1, 0, 0, RecordMode::browse);
    store.values.current.fill(std::string());
    setupNavigation(store, g);
    DLGSETTEXT(panel, dlg160::ImportFileChoice, state.importFilePath);
}

// The number the file's name proposes, in the import documentation page's field that has the
// number of group 1's "ZRV " field.
void proposeNumber(const ForeignImport& state) {
    const FormDefinition& def = formDefinition();
    const int g = def.importDocGroup;
    if (g < 1 || g > kMaxGroups) return;
    clearFieldTexts(g);
    int numberField = 0;
    for (int f = 1; f <= fieldCountOf(1) && numberField == 0; ++f) {
        if (startsWith(def.field(1, f).keyword, "ZRV ")) numberField = f;
    }
    if (numberField == 0 || numberField > fieldCountOf(g)) return;
    const std::string named = state.zip ? state.memberName : state.importFilePath;
    setFieldText(g, numberField, proposedTranscriptionNumber(named));
    focusField(g, numberField);
}

}  // namespace

bool isZipPath(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && path.find('/', dot) == std::string::npos && lowcase(path.substr(dot)) == ".zip";
}

bool startForeignImport(StoreState& store) {
    DialogRecord& panel = importPanel();
    ForeignImport& state = foreignImport();
    DLGSETNUMBER(panel, dlg160::SkipCountSpin, 0);
    DLGSETTEXT(panel, dlg160::SkipCount, "0");
    std::string chosen(trim(entryState().DataFolder));
    FIND_FILEW(shellState().FrameWindow, chosen, "Udpeg en fil til import", kForeignFilter);
    if (isBlank(chosen)) return false;
    state.importFilePath = std::string(trim(chosen));
    state.sourceDescription = state.importFilePath;
    state.zip = isZipPath(state.importFilePath);
    if (state.zip) {
        // The package's member is chosen before anything is shown: Cancel reads nothing.
        const std::optional<std::string> member = chooseMember(state.importFilePath);
        if (!member) return false;
        state.memberName = *member;
    }
    showPanelAndPage(store, panel, state);

    // A source that cannot be read (too large, a package member that does not unpack) and one
    // that ends before its header have nothing to import: the import ends at the box that said
    // why, before any step could write a rules file beside the source.
    MemberBuffer source;
    if (!loadSource(state, source) || !scanSource(source, state)) return false;
    fillFirstColumnList(state.scan);
    startRules(state.scan);
    DLGSETTEXT(panel, dlg160::Label1182, decimal(state.scan.recordCount));

    EntryState& entry = entryState();
    const int g = formDefinition().importDocGroup;
    if (g >= 1 && g <= kMaxGroups) {
        entry.currentGroup = g;
        entry.EditMode.at(g) = RecordMode::append;
    }
    DLGSETTEXT(panel, dlg160::Label1166, kNumberStepText);
    entry.ImportPhase = 2;
    showPanelStatus(panel);
    showControl(panel, dlg160::Udfoer, true);
    proposeNumber(state);
    return true;
}

}  // namespace vurn
