#include "entry/statistics.h"

#include <QWidget>
#include <algorithm>
#include <functional>

#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d132.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "entry/commands/documentation.h"
#include "app/shell/shell_state.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/project_base.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/entry_state.h"
#include "entry/open_window.h"
#include "entry/project/parts_in_use.h"
#include "entry/project/project_texts.h"
#include "entry/project_setup.h"
#include "entry/user_profiles.h"
#include "app/form_windows/tab_host.h"
#include "platform/list_tab_stops.h"
#include "store/field_packing.h"
#include "store/store_state.h"

namespace vurn {
namespace {
constexpr std::size_t kPartNameWidth = 60;

// The name a part is listed by: its title, births and deaths said in full.
std::string partName(const std::string& title) {
    std::string name = title;
    if (startsWith(title, "D\xE5" "b")) name = "F\xF8" "dsel og " + title;
    if (startsWith(title, "Begra")) name = "D\xF8" "d og " + title;
    return fixedWidth(name, kPartNameWidth);
}

// A record count in 6 characters, right-aligned: "    42".
std::string countColumn(std::int32_t count) {
    const std::string digits = decimal(count);
    return digits.size() >= 6 ? digits : std::string(6 - digits.size(), ' ') + digits;
}

void clearModifiedFlags(StoreState& store) {
    for (GroupCursor& cursor : store.cursors) cursor.modified = false;
}

// The text after the first tab of a chosen line; the id before it (at most width characters).
std::string afterTab(const std::string& line) {
    const std::size_t tab = line.find('\t');
    return tab == std::string::npos ? std::string() : line.substr(tab + 1);
}
std::string beforeTab(const std::string& line, std::size_t width) {
    return fixedWidth(line.substr(0, std::min(line.find('\t'), width)), width);
}

// The stored values of each post of project group g, in list order; unreadable posts left out.
std::vector<FieldValues> projectRecords(StoreState& store, int g) {
    std::vector<FieldValues> records;
    std::int32_t count = 0;
    walkProjectPart(store, formDefinition(), entryState().ProjectBaseName, g, count,
                    [&](std::int32_t post, const RecordBlock& first) {
                        std::string text;
                        if (!wholePostText(store, post, first, text)) return true;
                        FieldValues values;
                        std::int32_t valueCount = 0;
                        unpackFields(text, formDefinition(), g, store.database.formatLevel, first.seq(), values,
                                     valueCount);
                        records.push_back(values);
                        return true;
                    });
    return records;
}

void statistics(StoreState& store, bool withWindow) {
    EntryState& entry = entryState();
    FormDefinition& form = formDefinition();
    entry.PostCounts.fill(0);
    const std::optional<std::string> path = transcriptionFile();
    if (!path || !fileExists(*path)) {
        WARN("Databasen er tom og klar til indtastning");
        return;
    }
    // Counting alone (ANYDATA) runs while a record may be pending: only the window clears the flags.
    if (withWindow) clearModifiedFlags(store);
    if (!countTranscriptionPosts(store, *path)) return;
    DialogRecord& list = shellState().dialogs.smallList;
    DLGSETNUMBER(list, dlg132::List, 0, ITEMCOUNT);
    const int parts = std::min<int>(form.dataGroupCount, kMaxGroups);
    int lines = 0;
    for (int p = 2; p <= parts; ++p) {
        const std::int32_t count = entry.PostCounts.at(p);
        if (count <= 0) continue;
        DLGSETTEXT(list, dlg132::List, countColumn(count) + "\t" + partName(form.group(p).groupTitle), APPEND);
        ++lines;
    }
    if (!withWindow) return;
    if (lines == 0) {
        WARN("Databasen er tom - der er endnu ikke indtastet data");
        return;
    }
    if (DLGRUNMODAL(list) != dlg132::OK) return;
    const std::string chosen(trimRight(afterTab(std::string(trimRight(entry.chosenLine)))));
    int chosenGroup = 0;
    for (int p = 2; p <= parts && chosenGroup == 0; ++p) {
        if (sameText(partName(form.group(p).groupTitle), chosen)) chosenGroup = p;
    }
    ShellState& shell = shellState();
    entry.PartInUse = partsInUseAtOpening(entry.Doc.SourceForm, form, form.CensusFormFlag);
    if (shell.formWindows.RebuildTabs) {
        REBUILD_TABS(shell.formHost);
        shell.formWindows.RebuildTabs = false;
    }
    selectTabOf(chosenGroup);
    VURN_SETUP(shell.dialogs.startPage, dlg142::IndtastningEtc, CLICKED);
}

// The transcription number as the overview lists it: left-adjusted, its first character upper-cased.
std::string leftAdjustedId(const std::string& value) {
    return std::string(trimRight(documentationNumber(std::string(trimLeft(value)))));
}

// The documentation overview's header: the columns its documentation group has.
struct DocumentationColumns {
    bool parish = false;    // a "Sogn" field
    bool part = false;      // a field beginning "Del"
    bool form = false;      // a field beginning "Skema"
    bool user = false;      // a "UserID" field
    bool period = false;    // a "Periode" field
};

DocumentationColumns documentationColumns(const GroupDefinition& group) {
    DocumentationColumns columns;
    for (int f = 1; f <= group.fieldCount; ++f) {
        const std::string& keyword = group.fields.at(f).keyword;
        columns.parish = columns.parish || sameText(keyword, "Sogn");
        columns.part = columns.part || startsWith(keyword, "Del");
        columns.form = columns.form || startsWith(keyword, "Skema");
        columns.user = columns.user || sameText(keyword, "UserID");
        columns.period = columns.period || sameText(keyword, "Periode");
    }
    return columns;
}

std::string documentationHeader(const DocumentationColumns& columns) {
    std::string header = " ZRV-nr\t";
    if (columns.form) {
        header += std::string("T\xE6lling\t") + (columns.parish ? "Sogn(e) / Gade(r)" : "Sogn / Gade");
    } else {
        header += columns.parish ? "Sogn(e)" : "Sogn";
    }
    if (columns.part) header += "\tDel";
    if (columns.user) header += "\tIndtaster";
    if (columns.period) header += "\tPeriode";
    return header;
}

std::string documentationLine(const GroupDefinition& group, const DocumentationColumns& columns, const FieldValues& values) {
    std::string line = leftAdjustedId(values.at(1));
    std::string user = "??";
    std::string period = "??" "-??";
    for (int f = 1; f <= group.fieldCount; ++f) {
        const std::string& keyword = group.fields.at(f).keyword;
        const std::string value(trimRight(values.at(f)));
        if (sameText(keyword, "Sogn") || startsWith(keyword, "Del") || startsWith(keyword, "Skema")) line += "\t" + value;
        if (sameText(keyword, "UserID") && !value.empty()) user = value;
        if (sameText(keyword, "Periode") && !value.empty()) period = value;
    }
    if (columns.user) line += "\t" + user;
    if (columns.period) line += "\t" + period;
    return line;
}

// "Vælg" in the documentation overview: the chosen transcription (looked up) becomes the
// current one.
void makeCurrentTranscription() {
    EntryState& entry = entryState();
    entry.DocFound = true;
    showCurrentTranscription();
    DLGSETTEXT(shellState().dialogs.startPage, dlg142::Eksport,
               transcriptionCaption(kExportCaptionLead, entry.TranscriptionNumber, entry.Doc.Sogn, entry.Doc.Periode));
}

// Opens project group g's file and lists its records in `list` under the header, one line each
// as lineOf makes it. False, the modified flags cleared, when the group holds no readable record.
bool listProjectRecords(StoreState& store, int g, DialogRecord& list, const std::string& header,
                        const std::function<std::string(const FieldValues&)>& lineOf) {
    openGroupFile(store, g);
    DLGSETNUMBER(list, dlg132::List, 0, ITEMCOUNT);
    DLGSETTEXT(list, dlg132::List, header, APPEND);
    const std::vector<FieldValues> records = projectRecords(store, g);
    for (const FieldValues& values : records) DLGSETTEXT(list, dlg132::List, lineOf(values), APPEND);
    if (records.empty()) clearModifiedFlags(store);
    entryState().chosenLine = fixedWidth("", 200);
    return !records.empty();
}

// A chosen line that names a record: the header and a blank choice begin with a blank.
bool namesARecord(const std::string& chosenLine) { return !chosenLine.empty() && chosenLine[0] != ' '; }

void documentationOverview(StoreState& store) {
    EntryState& entry = entryState();
    ShellState& shell = shellState();
    const int d = formDefinition().docGroup;
    if (d < 1) return;
    DialogRecord& list = shell.dialogs.listChoice;
    const GroupDefinition& group = formDefinition().group(d);
    const DocumentationColumns columns = documentationColumns(group);
    const auto lineOf = [&](const FieldValues& values) { return documentationLine(group, columns, values); };
    if (!listProjectRecords(store, d, list, documentationHeader(columns), lineOf)) return;
    const int result = DLGRUNMODAL(list);
    if (result != dlg132::OK && result != dlg132::Vaelg) {
        clearModifiedFlags(store);
        return;
    }
    if (!namesARecord(entry.chosenLine)) return;
    entry.TranscriptionNumber = beforeTab(entry.chosenLine, 8);
    if (!lookupDocumentation(store, entry.TranscriptionNumber)) {
        clearModifiedFlags(store);
        return;
    }
    shell.formWindows.RebuildTabs = true;
    if (result == dlg132::OK) {
        VURN_SETUP(shell.dialogs.startPage, dlg142::DokumentationAfIndtastning, CLICKED);
    } else {
        makeCurrentTranscription();
    }
}

void userOverview(StoreState& store) {
    EntryState& entry = entryState();
    ShellState& shell = shellState();
    const int u = formDefinition().userGroup;
    if (u < 1) return;
    DialogRecord& list = shell.dialogs.smallList;
    const GroupDefinition& group = formDefinition().group(u);
    const auto lineOf = [&](const FieldValues& values) {
        std::string line(trimLeft(values.at(1)));
        for (int f = 1; f <= group.fieldCount; ++f) {
            if (sameText(group.fields.at(f).keyword, "Navn")) line += "\t" + std::string(trimRight(values.at(f)));
        }
        return line;
    };
    if (!listProjectRecords(store, u, list, " ID\tNavn", lineOf)) return;
    if (DLGRUNMODAL(list) != dlg132::OK) {
        clearModifiedFlags(store);
        return;
    }
    if (!namesARecord(entry.chosenLine)) return;
    clearModifiedFlags(store);
    entry.UserId = beforeTab(entry.chosenLine, 6);
    if (lookupUser(store, entry.UserId)) VURN_SETUP(shell.dialogs.startPage, dlg142::Brugerdata, CLICKED);
}

struct ListLook {
    std::string caption;
    std::string okCaption;
    bool okEnabled = true;
    int chooseShown = 0;  // 1 shown, -1 hidden, 0 left as it is
    int doubleClickResult = 1;
};

ListLook listLook(int mode, int entries) {
    const EntryState& entry = entryState();
    switch (mode) {
        case dlg142::Statistik:
            return {"Antal poster i indtastningen: " + std::string(trim(entry.TranscriptionNumber)) + " - " +
                        std::string(trim(entry.Doc.Sogn)) + " " + std::string(trim(entry.Doc.Periode)),
                    entries == 1 ? "Vis" : "OK", true, -1, 1};
        case dlg142::OversigtDokumentation:
            return {"Her kan du v\xE6lge en indtastning og se Dokumentationen", "Vis", false, 1, 3};
        case dlg160::ImportFileChoice:
            return {"Udpeg den \xF8nskede fil til import", "OK", true, -1, 1};
        case dlg142::Eksport:
            return {"Her kan du se de indtastede begivenheder - v\xE6lg den, der skal eksporteres", "V\xE6lg", false, 0, 1};
        default:
            return {"Her kan du se de registrerede indtaster(e)", "Vis", false, -1, 1};
    }
}

}  // namespace

void STATISTICS(DialogRecord& /*dialog*/, int controlId, int eventKind) {
    StoreState& store = storeState();
    entryState().ListMode = controlId;
    switch (controlId) {
        case dlg142::Statistik:
            statistics(store, eventKind == CLICKED);
            return;
        case dlg142::OversigtDokumentation:
            documentationOverview(store);
            return;
        case dlg142::OversigtBrugere:
            userOverview(store);
            return;
        default: clearModifiedFlags(store); return;
    }
}

bool ANYDATA() {
    STATISTICS(shellState().dialogs.frame, dlg142::Statistik, INIT);
    const int dataGroups = std::min<int>(formDefinition().dataGroupCount, kMaxGroups);
    for (int g = 2; g <= dataGroups; ++g) {
        if (entryState().PostCounts.at(g) > 0) return true;
    }
    return false;
}

void VURN_LISTINIT(DialogRecord& dialog, int /*controlId*/, int eventKind) {
    if (eventKind != INIT) return;
    EntryState& entry = entryState();
    int entries = 0;
    DLGGETNUMBER(dialog, dlg132::List, entries, ITEMCOUNT);
    const bool withChoose = dialog.templateId == 132;
    setListTabStops(dialog, dlg132::List,
                    withChoose ? std::vector<int>{50, 220, 350, 400} : std::vector<int>{40, 220, 350});
    fitDialogToWidestLine(dialog, dlg132::List);
    const ListLook look = listLook(entry.ListMode, entries);
    DLGSETCAPTION(dialog, look.caption);
    DLGSETTEXT(dialog, dlg132::OK, look.okCaption);
    DLGSETFLAG(dialog, dlg132::OK, look.okEnabled);
    if (QWidget* choose = dialogControl(dialog, dlg132::Vaelg); choose != nullptr && look.chooseShown != 0) {
        choose->setVisible(look.chooseShown > 0);
        if (look.chooseShown > 0) {
            DLGSETTEXT(dialog, dlg132::Vaelg, "V\xE6lg");
            DLGSETFLAG(dialog, dlg132::Vaelg, false);
        }
    }
    entry.ListDoubleClickResult = look.doubleClickResult;
}

}  // namespace vurn
