#include "entry/start_page.h"


#include "app/form_windows/relayout.h"
#include "app/form_windows/tab_host.h"
#include "app/shell/shell_state.h"
#include "core/case_conversion.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "dialogs/d162.h"
#include "dialogs/d164.h"
#include "dialogs/d197.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_data.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/open_window.h"
#include "entry/print_commands.h"
#include "entry/project/documentation_record.h"
#include "entry/project/parts_in_use.h"
#include "entry/project/project_texts.h"
#include "entry/project_setup.h"
#include "entry/rules/field_frame.h"
#include "entry/rules/identifier_rules.h"
#include "entry/user_profiles.h"
#include "input/input_state.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// The calling dialog gives way to a page: its check box tells whether help is shown in bubbles.
void leaveForPage(DialogRecord& calling, DialogRecord& page) {
    EntryState& entry = entryState();
    DLGGETFLAG(calling, dlg142::VisHjaelpIBobler, entry.BubbleHelp);
    showWindow(calling.window, false);
    showWindow(page.window, true);
}

void openUserPage(StoreState& store, DialogRecord& calling) {
    EntryState& entry = entryState();
    const int u = formDefinition().userGroup;
    leaveForPage(calling, shellState().dialogs.userPage);
    CAPS(entry.UserId);
    entry.GroupScanned.fill(false);
    for (GroupCursor& cursor : store.cursors) {
        cursor.currentPost = 0;
        cursor.seq = 1;
    }
    openWindow(store, u);
    setupUser(store);
    if (recordCountOf(store, u) == 0) {
        store.values.current.fill(std::string());
        newData(store, store.ioStatus, 1, 0, 0, RecordMode::append);
    }
    setupNavigation(store, u);
}

// The start page's "Database" line: the file of the current transcription.
void showDatabasePath() {
    if (const std::optional<std::string> file = transcriptionFile()) {
        DLGSETTEXT(shellState().dialogs.startPage, dlg142::VRNnrVdb, *file);
    }
}

void openDocumentationPage(StoreState& store, DialogRecord& calling) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    if (entry.TableMode) return;
    const int d = formDefinition().docGroup;
    leaveForPage(calling, shell.dialogs.documentationPage);
    openWindow(store, d);
    if (isBlank(entry.TranscriptionNumber) && store.cursors.at(d).seq > 0) {
        entry.TranscriptionNumber = fixedWidth(store.values.current.at(1), 8);
    }
    showDatabasePath();
    showReadyStatus();
    setupDocumentation(store);
    if (recordCountOf(store, d) == 0) {
        store.values.current.fill(std::string());
        newData(store, store.ioStatus, 1, 0, 0, RecordMode::append);
    }
    setupNavigation(store, d);
    DLGSETNUMBER(shell.dialogs.tabHost, dlg141::TabBar, 1, SELECTION);
    shell.formWindows.RebuildTabs = true;
}

// "&Ny" on a project page: an empty page for a new profile or documentation record.
void newProjectRecord(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const int g = entry.currentGroup;
    if (g != def.userGroup && g != def.docGroup) {
        WARN("Setup append - Data window");
        setupNavigation(store, g);
        return;
    }
    GroupCursor& cursor = store.cursors.at(g);
    cursor.seq = cursor.recordCount + 1;
    store.values.current.fill(std::string());
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        const std::string& keyword = def.field(g, f).keyword;
        std::string value;
        if (g == def.docGroup && keywordIs(keyword, "Version_VURN")) {
            value = versionBeforeDash(fixedWidth(shellState().ProgramVersion, 60));
        } else if (g == def.docGroup && keywordIs(keyword, "Version_def")) {
            value = versionBeforeDash(fixedWidth(def.DefinitionVersion, 40));
        }
        store.values.current.at(f) = std::string(trimRight(value));
        setFieldText(g, f, value);
    }
    if (g == def.userGroup) {
        entry.UserId = fixedWidth("", 6);
        entry.NewUserProfile = true;
    } else {
        entry.TranscriptionBeforeNew = entry.TranscriptionNumber;
        entry.TranscriptionNumber = fixedWidth("", 8);
        entry.NewDocumentation = true;
    }
    focusField(g, 1);
    entry.EditMode.at(g) = RecordMode::append;
    cursor.modified = false;
    setupNavigation(store, g);
}

// Back to the start page after a project page was saved.
void returnToStartPage(DialogRecord& page) {
    ShellState& shell = shellState();
    showWindow(page.window, false);
    showWindow(shell.dialogs.startPage.window, true);
}

void saveUserPage(StoreState& store) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    DialogRecord& start = shell.dialogs.startPage;
    const FormDefinition& def = formDefinition();
    if (!acceptUser(store)) return;
    returnToStartPage(shell.dialogs.userPage);
    setupNavigation(store, entry.currentGroup);
    entry.AnyProjectRecords = recordCountOf(store, def.docGroup) > 0 || recordCountOf(store, def.userGroup) > 0;
    DLGSETFLAG(start, dlg142::DokumentationAfIndtastning, entry.AnyProjectRecords);
    DLGSETFLAG(start, dlg142::OversigtBrugere, entry.AnyProjectRecords);
    // The page shows what a start shows once the project base holds a record, also after the
    // first profile of a new folder: its path, and the transcription or the request for one.
    entry.DocFound = documentCurrentOrFirstTranscription(
        store, [&store](const std::string& number) { return lookupDocumentation(store, number); });
    DLGSETTEXT(start, dlg142::ProjektVdb, store.database.path);
    showCurrentTranscription();
    if (entry.DocFound && ANYDATA()) DLGSETTEXT(start, dlg142::Eksport, exportCaption(entry.TranscriptionNumber));
    entry.currentGroup = 0;
    setupNavigation(store, 0);
}

void saveDocumentationPage(StoreState& store) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    DialogRecord& start = shell.dialogs.startPage;
    const FormDefinition& def = formDefinition();
    if (!acceptDocumentation(store)) return;
    returnToStartPage(shell.dialogs.documentationPage);
    entry.DocFound = lookupDocumentation(store, entry.TranscriptionNumber);
    if (entry.DocFound) {
        showTranscriptionCaptions();
        showReadyStatus();
        showDatabasePath();  // a new record names another file than the one shown on opening
    }
    for (const int id : {dlg142::IndtastningEtc, dlg142::Statistik}) DLGSETFLAG(start, id, entry.DocFound);
    // DocFound keeps telling whether the current transcription is documented: the opening of
    // the entry relies on it.
    const bool anyDocumentation = recordCountOf(store, def.docGroup) > 0;
    DLGSETFLAG(start, dlg142::OversigtDokumentation, anyDocumentation);
    DLGSETFLAG(start, dlg142::Korrektur, anyDocumentation);
    DLGSETFLAG(start, dlg142::Eksport, ANYDATA());
    if (anyDocumentation) DLGSETTEXT(start, dlg142::Eksport, exportCaption(entry.TranscriptionNumber));
    const std::optional<std::string> file = transcriptionFile();
    if (file && fileExists(*file)) checkWholeFile(store, entry.TranscriptionNumber);
    entry.currentGroup = 0;
    setupNavigation(store, 0);
}

void changeProjectRecord() {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    if (entry.currentGroup == def.userGroup) {
        entry.NewUserProfile = false;
    } else if (entry.currentGroup == def.docGroup) {
        entry.NewDocumentation = false;
    } else {
        WARN("Setup change - Data window");
    }
}

void showAboutBox() {
    ShellState& shell = shellState();
    DialogRecord& about = shell.dialogs.about;
    DLGSETTEXT(about, dlg162::AboutTitle, "VURN - Morvaskel " + shell.identity.ProgramName);
    DLGSETTEXT(about, dlg162::AboutVersion, shell.ProgramVersion);
    DLGSETTEXT(about, dlg162::AboutCredits, "Indtastningsprogram til folket\xE6llinger og kirkeb\xF8ger");
    DLGRUNMODAL(about);
}

void chooseWindowFontSize() {
    ShellState& shell = shellState();
    DialogRecord& dialog = shell.dialogs.windowFontSize;
    const int checked = shell.WinFontSize == 12   ? dlg197::Stor
                        : shell.WinFontSize == 10 ? dlg197::Mellem
                                                  : dlg197::Normal;
    DLGSETFLAG(dialog, checked, true);
    if (DLGRUNMODAL(dialog) != 1) return;
    const int sizes[][2] = {{dlg197::Normal, 8}, {dlg197::Mellem, 10}, {dlg197::Stor, 12}};
    for (const auto& [button, size] : sizes) {
        bool on = false;
        DLGGETFLAG(dialog, button, on);
        if (on) {
            shell.WinFontSize = size;
            break;
        }
    }
    VURN_RESIZING(shell.formHost);
    entryState().LastFieldFocus = focusWindow();
}

}  // namespace

void startPageCommand(StoreState& store, DialogRecord& dialog, int controlId, int eventKind) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    DLGSETTEXT(shell.dialogs.startPage, dlg142::StatusLine, " ");
    if (eventKind != CLICKED) return;
    const bool projectPage = entry.currentGroup == def.userGroup || entry.currentGroup == def.docGroup;
    switch (controlId) {
        case dlg142::Brugerdata:
            openUserPage(store, dialog);
            break;
        case dlg142::DokumentationAfIndtastning:
            openDocumentationPage(store, dialog);
            break;
        case dlg142::IndtastningEtc:
        case dlg142::Korrektur:
            openTranscription(store, dialog, controlId == dlg142::Korrektur);
            break;
        case dlg164::OutputDok:
            PRINT_DOCUMENTATION(store);
            break;
        case dlg101::Ny:
            newProjectRecord(store);
            break;
        case dlg101::Gem:
            if (entry.currentGroup == def.userGroup) {
                saveUserPage(store);
            } else if (entry.currentGroup == def.docGroup) {
                saveDocumentationPage(store);
            } else {
                WARN("Setup accept - Data window");
            }
            break;
        case dlg101::Ret:
            changeProjectRecord();
            break;
        case dlg142::OmVURN:
            showAboutBox();
            break;
        case dlg142::Fontstoerrelse:
            chooseWindowFontSize();
            break;
        default:
            if (!projectPage || controlId != dlg101::Indsaet) WARN("Ukendt funktion - VURN_Setup");
            break;
    }
}

}  // namespace vurn
