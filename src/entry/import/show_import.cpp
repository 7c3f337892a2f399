// SHOW_IMPORT: the import panel's column list refreshed after the rules or the lines to skip
// changed. The source is read again from its start; its records are counted with the test the
// conversion and the import use (so the count shown is the count they write), the helper fields
// of the rules are numbered anew, and the 60 rows show each field with the rules applied to the
// first and the last record.
#include <algorithm>

#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d160.h"
#include "entry/field_windows.h"
#include "entry/import/import_panel_steps.h"
#include "entry/table/list_view_control.h"
#include "interchange/foreign_file.h"
#include "interchange/import_preview.h"
#include "platform/progress_window.h"

namespace vurn {
namespace {

constexpr const char* kCannotReopen = "Intern fejl - kan ikke gen\xE5" "bne importfilen";

// The source read again: the package's member, or the plain file. A zip import without a
// chosen member cannot be read again. False, told, when it cannot.
bool reopenSource(ForeignImport& state, MemberBuffer& source) {
    if (state.zip) {
        state.sourceDescription = std::string(trim(state.memberName)) + " i pakken " + state.importFilePath;
        if (isBlank(state.memberName)) {
            WARN(kCannotReopen);
            return false;
        }
    }
    const Status loaded = loadForeignSource(state.importFilePath, state.zip ? state.memberName : "", source);
    if (loaded.ok()) return true;
    WARN(state.zip ? "Filen " + std::string(trim(state.memberName)) + " mangler i pakken\r" + loaded.message()
                   : std::string(kCannotReopen));
    return false;
}

ImportRecord paddedRecord(const std::vector<std::string>& preview) {
    ImportRecord record = blankImportRecord();
    for (int i = 1; i <= std::min<int>(kForeignColumns, static_cast<int>(preview.size())); ++i)
        record.at(i) = fixedWidth(preview[static_cast<std::size_t>(i - 1)], kImportValueWidth);
    return record;
}

}  // namespace

void SHOW_IMPORT(DialogRecord& panel) {
    ForeignImport& state = foreignImport();
    ImportRulesState& rulesState = importRules();
    ImportRuleSet& rules = rulesState.rules;
    MemberBuffer source;
    if (!reopenSource(state, source)) return;
    int skip = 0;
    DLGGETNUMBER(panel, dlg160::SkipCountSpin, skip);
    rules.recordsToSkip = std::max(0, skip);

    ForeignScan scan;
    {
        WaitCursor wait;
        const std::int32_t total = std::max<std::int32_t>(1, static_cast<std::int32_t>(source.bytes.size() / 1000));
        PROGRESS(0, 0);
        P_MESSAGE(decimal(total) + " kByte import data genl\xE6ses");
        P_STATUS(" fra: " + std::string(trim(state.importFilePath)));
        P_OF(decimal(total));
        ProgressPacer pacer;
        const Status scanned = scanForeignFile(source, rules, rules.recordsToSkip, scan, [&](std::size_t done, std::size_t) {
            if (pacer.due()) PROGRESS(std::max<std::int32_t>(1, static_cast<std::int32_t>(done / 1000)), total);
        });
        PROGRESS(-1, -1);
        // A source with fewer lines than the skip count yields blank names and values.
        if (!scanned.ok()) scan = ForeignScan{};
    }
    // The columns stay as the first reading found them: the marks do not move with the skip.
    const int columnsRead = scan.columnCount;
    scan.columnCount = state.scan.columnCount;
    state.scan = scan;
    for (int i = 1; i <= kForeignColumns; ++i)
        rules.fieldNames.at(i) = fixedWidth(scan.columnNames[static_cast<std::size_t>(i - 1)], kRuleNameWidth);
    rulesState.firstRecord = scan.firstRecord;

    const bool overflow = rebuildHelperFields(rules, scan.columnCount);
    ColumnListPreview preview;
    preview.columnCount = scan.columnCount;
    preview.columnsRead = columnsRead;
    preview.firstRecord = scan.firstRecord;
    preview.lastRecord = paddedRecord(scan.lastPreview);
    preview.plainNumbers = overflow;
    const std::vector<ColumnListRow> rows = columnListRows(rules, preview);

    const WindowHandle list = panelList(dlg160::List1157);
    LISTVIEW_DELETEALLITEMS(list);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ColumnListRow& row = rows[static_cast<std::size_t>(r)];
        LISTVIEW_INSERTITEM(list, {r, 0, row[0]});
        for (int c = 1; c <= 3; ++c) LISTVIEW_SETITEMTEXT(list, r, c, row[static_cast<std::size_t>(c)]);
    }
    DLGSETTEXT(panel, dlg160::Label1182, decimal(scan.recordCount));
    for (int column = 1; column <= 3; ++column) LISTVIEW_SETCOLUMNWIDTH(list, column, kFitContents);
}

}  // namespace vurn
