#include "entry/export/extract_preparation.h"

#include <QWidget>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/shell/shell_state.h"
#include "core/case_conversion.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "dialogs/d145.h"
#include "dialogs/d160.h"
#include "dialogs/d204.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/open_window.h"
#include "entry/project/documentation_record.h"
#include "entry/project/post_counts.h"
#include "entry/project/project_texts.h"
#include "entry/rules/field_frame.h"
#include "entry/table/table_state.h"
#include "store/base_io.h"

namespace vurn {
namespace {

constexpr std::size_t kDescriptionSize = 80;

// The panel's controls of the foreign import that the extract does not use.
constexpr int kImportOnlyControls[] = {
    dlg160::List1157,  dlg160::List1162,    dlg160::OpsaetRegel, dlg160::GemRegler,     dlg160::Reset,
    dlg160::UdenFeltnavne, dlg160::Laenkning, dlg160::SkipCount, dlg160::SkipCountSpin, dlg160::Skip,
    dlg160::RecordS,   dlg160::Records,     dlg160::DropLast,    dlg160::Label1182,     dlg160::OK,
    dlg160::Afbryd};

// How the list and the question name a part: a baptism part is a birth, a burial part a death.
std::string partLabel(const GroupDefinition& group) {
    const std::string title(trim(group.groupTitle));
    if (startsWith(title, "D\xE5" "b")) return "F\xF8" "dsel og " + title;
    if (startsWith(title, "Begra")) return "D\xF8" "d og " + title;
    return title;
}

// A number the extract can make a folder and a file of: letters and digits only.
bool isExtractNumber(const std::string& number) {
    if (isBlank(number)) return false;
    for (const char c : trim(number)) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool danish = u == 0xC6 || u == 0xD8 || u == 0xC5;
        if (!(std::isalnum(u) && u < 0x80) && !danish) return false;
    }
    return true;
}

struct PartChoice {
    int group = 0;
    std::int32_t count = 0;
};

// The parts with records and the one the user takes; group 0 when none was taken.
PartChoice choosePart(const StoreState& store, const std::string& sourcePath) {
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    PostCounts counts;
    if (!countPartPosts(*store.fileSystem, sourcePath, counts)) {
        WARN("Fejl ved l\xE6sning af databasen");
        return {};
    }
    std::vector<PartChoice> parts;
    DialogRecord& list = shellState().dialogs.smallList;
    DLGSETNUMBER(list, dlg145::List, 0, ITEMCOUNT);
    for (int g = 2; g <= std::min<int>(form.dataGroupCount, kMaxGroups); ++g) {
        if (counts.at(g) <= 0) continue;
        parts.push_back({g, counts.at(g)});
        DLGSETTEXT(list, dlg145::List, decimal(counts.at(g)) + "\t" + partLabel(form.group(g)), APPEND);
    }
    if (parts.empty()) {
        WARN("Databasen er tom");
        return {};
    }
    if (parts.size() == 1) return parts.front();
    entry.ListMode = dlg142::Eksport;
    if (DLGRUNMODAL(list) != dlg145::OK) return {};
    const int chosen = entry.chosenIndex;
    if (chosen < 1 || chosen > static_cast<int>(parts.size())) return {};
    return parts[static_cast<std::size_t>(chosen - 1)];
}

// The run of posts: the range marked in the part's table view, read as its "Print" reads it
// (both marks: the smaller to the larger, one record marked twice is a run of one; "from" alone:
// to the last record; "to" alone: from the first), or every post of the part. Marks of another
// group's table do not count.
void chooseRun(ExtractPlan& plan, std::int32_t count, const std::string& label, std::string& question) {
    const TableViewState& table = tableViewState();
    const std::int32_t from = table.RangeFrom;
    const std::int32_t to = table.RangeTo;
    plan.first = 1;
    plan.last = count;
    if (entryState().TableGroup == plan.group && (from > 0 || to > 0)) {
        plan.first = from > 0 && to > 0 ? std::min(from, to) : std::max(from, 1);
        plan.last = std::min(from > 0 && to > 0 ? std::max(from, to) : (to > 0 ? to : count), count);
        if (plan.first > plan.last) plan.first = 1;
    }
    question = extractedPostsText(plan.first, plan.last, count, label, trim(entryState().TranscriptionNumber));
    question += " " + std::string(trim(entryState().Doc.Sogn));
    plan.description = question.substr(0, kDescriptionSize);
    question += " udtr\xE6kkes som:";
}

// Asks for the new number until an unused one is typed; false when the user cancelled.
bool askNewNumber(StoreState& store, ExtractPlan& plan, const std::string& question) {
    DialogRecord& query = shellState().dialogs.query;
    DLGSETTEXT(query, dlg204::Edit1227, "");
    DLGSETTEXT(query, dlg204::Label1228, question);
    for (;;) {
        if (DLGRUNMODAL(query) != dlg204::OK) return false;
        std::string answer;
        DLGGETTEXT(query, dlg204::Edit1227, answer);
        answer = fixedWidth(trim(answer), 8);
        if (isBlank(answer)) {
            WARN("Inds\xE6t et nyt Indtastningsnummer, eller Fortryd");
            continue;
        }
        CAPS(answer);
        const std::string number(trim(answer));
        if (!isExtractNumber(answer)) {
            WARN(unusableNumberMessage(number));
            continue;
        }
        openGroupFile(store, formDefinition().docGroup);
        plan.newNumber = number;
        if (documentationExists(store, answer)) {
            WARN("Indtastningen " + number + " findes allerede\rV\xE6lg et andet indtastningsnummer til eksporten");
            continue;
        }
        if (fileExists(plan.newDatabasePath())) {
            WARN("Databasen " + plan.newDatabasePath() + " findes allerede\rV\xE6lg et andet indtastningsnummer til eksporten");
            continue;
        }
        return true;
    }
}

// What the source's documentation says of its own database, not of the extract's: the count of
// its records (the extract's is counted when it is written) and the time it was exported (a new
// extract has not been exported).
bool isOwnToTheExtract(const std::string& keyword) {
    return isPostCountKeyword(keyword) || keywordIs(keyword, "Eksporttidspunkt");
}

// The import documentation page, filled from the documentation just looked up, and the panel
// with only the extract's texts and its two buttons.
void showExtractPage(StoreState& store, ExtractPlan& plan) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    const int page = form.importDocGroup;
    DialogRecord& panel = shell.dialogs.importPanel;
    showWindow(shell.dialogs.startPage.window, false);
    showWindow(panel.window, true);
    const int docFields = fieldCountOf(form.docGroup);
    for (int f = 1; f <= fieldCountOf(page); ++f) {
        const bool sourceValue = f <= docFields && !isOwnToTheExtract(form.field(page, f).keyword);
        setFieldText(page, f, sourceValue ? std::string(trim(store.values.current.at(f))) : std::string());
    }
    setFieldText(page, plan.docIdField, plan.newNumber);
    entry.currentGroup = page;
    focusField(page, plan.docIdField);
    const std::string number = plan.newNumber;
    plan.pageTitle = windowText(shell.formWindows.title.at(page));
    const std::pair<int, std::string> captions[] = {
        {dlg160::Label1166, plan.newDatabasePath() + " udtr\xE6kkes som indtastningen " + number +
                                "\rKontroll\xE9r dokumentationen for " + number + " og forts\xE6t med [N\xE6ste skridt]"},
        {dlg160::Status, "Exp1"},
        {dlg160::ImportFileChoice, " - Eksport filens navn -"},
        {dlg160::ImportFil, "Eksport fil"},
        {dlg160::Udfoer, "N\xE6ste skridt"},
        {dlg160::KunKonvertering, "Afbryd"}};
    for (const auto& [id, caption] : captions) {
        std::string before;
        DLGGETTEXT(panel, id, before);
        plan.captions.emplace_back(id, std::string(trimRight(before)));
        setCaption(panel, id, caption);
    }
    setWindowText(shell.formWindows.title.at(page), "Dokumentation for Special eksport");
    const auto showOrHide = [&](int id, bool show) {
        const QWidget* control = dialogControl(panel, id);
        plan.shown.emplace_back(id, control != nullptr && !control->isHidden());
        showControl(panel, id, show);
    };
    for (const int id : kImportOnlyControls) showOrHide(id, false);
    for (const int id : {dlg160::ImportFil, dlg160::ImportFileChoice, dlg160::NaesteSkridt, dlg160::Label1166,
                         dlg160::Udfoer, dlg160::KunKonvertering, dlg160::Status}) {
        showOrHide(id, true);
    }
    entry.EditMode.at(page) = RecordMode::correct;
    setupNavigation(store, page);
}

// The fields of the import documentation that the steps fill; false (told) without a DocID field.
bool findPageFields(ExtractPlan& plan) {
    const FormDefinition& form = formDefinition();
    const int page = form.importDocGroup;
    for (int f = fieldCountOf(page); f >= 1; --f) {
        const std::string& keyword = form.field(page, f).keyword;
        if (startsWith(keyword, "DocID")) plan.docIdField = f;
        if (keywordIs(keyword, "Sti")) plan.stiField = f;
    }
    if (page > 0 && plan.docIdField > 0) return true;
    WARN("Definitionen har ingen importdokumentation med et indtastningsnummer (DocID) - Jeg opgiver eksporten");
    return false;
}

}  // namespace

void giveBackImportPanel() {
    ShellState& shell = shellState();
    const ExtractPlan& plan = entryState().Extract;
    DialogRecord& panel = shell.dialogs.importPanel;
    for (const auto& [id, caption] : plan.captions) setCaption(panel, id, caption);
    for (const auto& [id, shown] : plan.shown) showControl(panel, id, shown);
    const int page = formDefinition().importDocGroup;
    if (page > 0) setWindowText(shell.formWindows.title.at(page), plan.pageTitle);
}

bool prepareExtract(StoreState& store) {
    EntryState& entry = entryState();
    ExtractPlan plan;
    plan.sourceDataFolder = entry.DataFolder;
    plan.sourcePath = transcriptionDatabasePath(entry.DataFolder, entry.TranscriptionNumber);
    if (store.database.isOpen) closeBase(store);
    if (!fileExists(plan.sourcePath)) {
        WARN("Databasen er tom");
        return false;
    }
    if (!findPageFields(plan)) return false;
    const PartChoice part = choosePart(store, plan.sourcePath);
    if (part.group == 0) return false;
    plan.group = part.group;
    std::string question;
    chooseRun(plan, part.count, partLabel(formDefinition().group(part.group)), question);
    if (!askNewNumber(store, plan, question)) return false;
    const std::string source(trim(entry.TranscriptionNumber));
    if (!lookupDocumentation(store, entry.TranscriptionNumber)) {
        WARN("Jeg kan ikke (gen)finde dokumentationen for indtastningen " + source + "\rJeg opgiver eksporten");
        return false;
    }
    // The extract works beside the file it listed: the new folder is made in that file's folder.
    entry.DataFolder = plan.sourceDataFolder;
    entry.Extract = plan;
    showExtractPage(store, entry.Extract);
    entry.ImportPhase = -1;
    entry.ExportFlag = true;
    return true;
}

}  // namespace vurn
