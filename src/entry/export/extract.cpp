#include "entry/export/extract.h"

#include <filesystem>
#include <string>

#include <QWidget>

#include "app/form_windows/form_fonts.h"
#include "app/shell/log_file.h"
#include "app/shell/shell_state.h"
#include "core/file_exists.h"
#include "core/installed_state.h"
#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/system_path.h"
#include "core/text.h"
#include "dialogs/d160.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/new_transcription.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/export/extract_preparation.h"
#include "entry/field_windows.h"
#include "entry/open_window.h"
#include "entry/project/documentation_record.h"
#include "entry/project_setup.h"
#include "entry/rules/field_frame.h"
#include "interchange/extract_copy.h"
#include "interchange/foreign_import_state.h"
#include "platform/progress_window.h"
#include "store/base_io.h"
#include "store/store_messages.h"
#include "store/sync_at_close.h"

namespace vurn {
namespace {

constexpr std::string_view kPassingSuffix = ".extract";

void logLine(const std::string& line) { shellState().log.writeLine(line); }

// The extract is over (done or abandoned): the panel's calls go to the import again.
void endExtract() {
    EntryState& entry = entryState();
    entry.ExportFlag = false;
    entry.ExportRunning = false;
}

void returnToStartPage() {
    ShellState& shell = shellState();
    showWindow(shell.dialogs.importPanel.window, false);
    giveBackImportPanel();
    showWindow(shell.dialogs.startPage.window, true);
    entryState().currentGroup = 0;
    SETUP_NAVIGATION(0);
}

// The progress window follows the copy, a few dozen times a second at most.
class ProgressWindowSteps : public ExtractProgress {
public:
    void step(std::int32_t done, std::int32_t total) override {
        if (!pacer_.due() && done != total) return;
        P_STEP(decimal(done));
        PROGRESS(done, total);
    }
    void childrenPass(std::int32_t /*total*/) override { P_MESSAGE("Nu tilf\xF8jes ekstra data"); }

private:
    ProgressPacer pacer_;
};

// Step 1: the user is shown where the new transcription goes and checks its documentation.
void showWhereItGoes(DialogRecord& panel) {
    EntryState& entry = entryState();
    const ExtractPlan& plan = entry.Extract;
    const int page = formDefinition().importDocGroup;
    setCaption(panel, dlg160::ImportFileChoice, plan.newDatabasePath());
    setCaption(panel, dlg160::Label1166,
               "Kontroll\xE9r dokumentationen for " + plan.newNumber + " og forts\xE6t med [Gem]");
    setCaption(panel, dlg160::Udfoer, "Gem");
    setFieldText(page, plan.docIdField, plan.newNumber);
    if (plan.stiField > 0) setFieldText(page, plan.stiField, plan.newFolder());
    entry.EditMode.at(page) = RecordMode::correct;
    entry.ImportPhase = -2;
}

// Step 2: the new transcription written, or nothing of it left behind.
class ExtractWriter {
public:
    explicit ExtractWriter(StoreState& store)
        : entry_(entryState()), store_(store), form_(formDefinition()), plan_(entry_.Extract) {}

    bool run() {
        takeDocumentation();
        const std::string folderBefore = entry_.DataFolder;
        const std::string numberBefore = entry_.TranscriptionNumber;
        const DocumentationRecord docBefore = entry_.Doc;
        if (makeFolder() && buildDatabase() && takeFinalName() && writeDocumentation()) return true;
        clearUp();
        entry_.DataFolder = folderBefore;
        entry_.TranscriptionNumber = numberBefore;
        entry_.Doc = docBefore;
        return false;
    }

private:
    std::string passingPath() const { return plan_.newFolder() + plan_.newNumber + std::string(kPassingSuffix) + ".vdb"; }

    // The documentation of the new transcription: the page as the user checked it, with the new
    // number, the extract's description, the transcriber's remarks and the new folder. A new
    // extract has not been exported; its count of records is set when they are copied.
    void takeDocumentation() {
        const int d = form_.docGroup;
        const int page = form_.importDocGroup;
        documentation_.fill(std::string());
        for (int f = 1; f <= fieldCountOf(d); ++f) {
            const std::string& keyword = form_.field(d, f).keyword;
            std::string value = f <= fieldCountOf(page) ? std::string(trimRight(fieldText(page, f))) : std::string();
            if (startsWith(keyword, "DocID")) value = plan_.newNumber;
            if (startsWith(keyword, "Kildebem")) value = plan_.description;
            if (startsWith(keyword, "Indtasterbem")) value = std::string(trimRight(entry_.Doc.Indtasterbem));
            if (keywordIs(keyword, "Eksporttidspunkt") || isPostCountKeyword(keyword)) value.clear();
            // The data folder is where the new database is, whatever the page was given.
            if (keywordIs(keyword, "Sti")) value = plan_.newFolder();
            documentation_.at(f) = value;
        }
    }

    bool cannotCreate(const std::string& why) {
        WARN("Jeg kan ikke oprette en ny database \"" + plan_.newDatabasePath() + "\"" + why);
        return false;
    }

    bool makeFolder() {
        std::error_code error;
        folderMade_ = std::filesystem::create_directory(systemPath(plan_.newFolder()), error);
        if (error) return cannotCreate("\r" + error.message());
        if (fileExists(plan_.newDatabasePath())) return cannotCreate("\rDen findes allerede");
        // A passing file is left only by an extract that was cut off: nobody else's.
        std::filesystem::remove(systemPath(passingPath()), error);
        return true;
    }

    bool cannotWrite(const Status& why) {
        WARN("Export_Setup - kan ikke skrive den nye database");
        if (!why.message().empty()) logLine("Export_Setup: " + why.message());
        return false;
    }

    // The new database under its passing name: group 1, the run and the children.
    bool buildDatabase() {
        if (store_.database.isOpen) closeBase(store_);
        entry_.DataFolder = plan_.newFolder();
        entry_.TranscriptionNumber = fixedWidth(plan_.newNumber, 8);
        SyncAtCloseFileSystem syncAtClose(*store_.fileSystem);
        const FileSystemSwap swap(store_, syncAtClose);
        // Group 1 repeats the source's documentation, but its source remark names the extract, and
        // the extract has not been exported.
        DocumentationRecord doc = entry_.Doc;
        doc.Kildebem = fixedWidth(plan_.description, doc.Kildebem.size());
        doc.Eksporttidspunkt = fixedWidth("", doc.Eksporttidspunkt.size());
        const NewTranscription made = createTranscriptionDatabase(store_, plan_.newNumber + std::string(kPassingSuffix),
                                                                  plan_.newNumber, doc);
        if (made == NewTranscription::NotCreated) return cannotCreate("");
        passingMade_ = true;
        if (made == NewTranscription::GroupOneNotWritten) return cannotWrite(Status::okStatus());
        if (!copyRun()) return false;
        if (!closeBase(store_)) return cannotWrite(Status::okStatus());
        return true;
    }

    bool copyRun() {
        std::unique_ptr<BlockFile> source;
        Status s = store_.fileSystem->open(plan_.sourcePath, OpenMode::ReadOnly, source);
        if (!s.ok()) {
            WARN("Jeg kan ikke \xE5" "bne den gamle database \"" + plan_.sourcePath + "\"");
            return false;
        }
        s = attachExtractFile(store_, std::move(source));
        if (!s.ok()) {
            reportFailure(s, unit::kExtractDatabase, "Export_Setup");
            return false;
        }
        PROGRESS(0, 0);
        progressShown_ = true;
        P_MESSAGE(plan_.description);
        P_STATUS("ekstraheres som " + plan_.newNumber);
        ProgressWindowSteps steps;
        ExtractCopy copy;
        s = copyExtract(store_, ExtractRun{plan_.group, plan_.first, plan_.last}, steps, copy);
        endProgressAndSource();
        if (!s.ok()) {
            if (!copy.sourceFailed) return cannotWrite(s);
            WARN("Export_Setup - kan ikke l\xE6se den gamle database");
            logLine("Export_Setup: " + s.message());
            return false;
        }
        countRecords(copy.posts + copy.children);
        if (copy.shortRuns > 0) {
            logLine("Export_Setup: " + decimal(copy.shortRuns) +
                    " poster havde f\xE6rre underposter end deres antal sagde - de fundne er kopieret");
        }
        return true;
    }

    // The documentation counts the records the new database holds: the run and its children.
    void countRecords(std::int32_t records) {
        const int d = form_.docGroup;
        for (int f = 1; f <= fieldCountOf(d); ++f) {
            if (isPostCountKeyword(form_.field(d, f).keyword)) documentation_.at(f) = decimal(records);
        }
    }

    void endProgressAndSource() {
        if (progressShown_) PROGRESS(-1, 0);
        progressShown_ = false;
        // Unit 8 was open for reading only: its close cannot lose anything.
        detachExtractFile(store_).ignoreError();
    }

    // The whole file takes its own name, never that of a file already there.
    bool takeFinalName() {
        const std::error_code error = giveExtractItsName(passingPath(), plan_.newDatabasePath(), passingMade_);
        if (error) {
            WARN("Jeg kan ikke give databasen navnet " + plan_.newDatabasePath() + ": " + error.message());
            return false;
        }
        finalMade_ = true;
        return true;
    }

    bool writeDocumentation() {
        openGroupFile(store_, form_.docGroup);
        if (appendRecordValues(store_, form_.docGroup, documentation_)) return true;
        WARN("Dokumentationen for " + plan_.newNumber + " kunne ikke gemmes - ekstraktet er ikke gemt");
        return false;
    }

    // After a failure: nothing of the new transcription stays behind.
    void clearUp() {
        endProgressAndSource();
        // The new file is removed below: what its close would have written does not matter.
        if (store_.database.isOpen) closeBase(store_);
        std::error_code error;
        if (passingMade_) std::filesystem::remove(systemPath(passingPath()), error);
        if (finalMade_) std::filesystem::remove(systemPath(plan_.newDatabasePath()), error);
        if (folderMade_) std::filesystem::remove(systemPath(plan_.newFolder()), error);
    }

    EntryState& entry_;
    StoreState& store_;
    const FormDefinition& form_;
    const ExtractPlan& plan_;
    FieldValues documentation_;
    bool folderMade_ = false;    // the new folder did not exist before
    bool passingMade_ = false;   // the passing file exists
    bool finalMade_ = false;     // the new database has its own name
    bool progressShown_ = false;
};

// The extract is written: the new transcription is the current one, in its own folder.
void finishExtract(StoreState& store) {
    EntryState& entry = entryState();
    const ExtractPlan& plan = entry.Extract;
    entry.ImportPhase = 0;
    endExtract();
    openGroupFile(store, formDefinition().docGroup);
    if (!lookupDocumentation(store, plan.newNumber)) {
        WARN("Jeg kan ikke (gen)finde dokumentationen for indtastningen " + plan.newNumber + "\rJeg opgiver eksporten");
    }
    entry.DataFolder = plan.newFolder();
    entry.TranscriptionNumber = fixedWidth(plan.newNumber, 8);
    projectSetup(store, TranscriptionCheck::Now);
    returnToStartPage();
}

void nextStep(StoreState& store, DialogRecord& panel) {
    EntryState& entry = entryState();
    const int page = formDefinition().importDocGroup;
    int missing = 0;
    if (!checkObligatoric(store, page, missing)) {
        // The label as the page shows it (a label of alternatives shows the one chosen).
        const std::string label(trim(windowText(shellState().formWindows.label.at(page).at(missing))));
        WARN("Manglende obligatoriske data - felt nr. " + decimal(missing) + " - " + fixedWidth(label, 80));
        focusField(page, missing);
        return;
    }
    switch (entry.ImportPhase) {
        case -1:
            showWhereItGoes(panel);
            return;
        case -2:
            if (ExtractWriter(store).run()) finishExtract(store);
            return;
        default:
            WARN("Export_Setup - Step " + std::string(1, static_cast<char>('0' - entry.ImportPhase)));
            WARN("Export_Setup - going");
            return;
    }
}

}  // namespace

void EXPORT_SETUP(StoreState& store, DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind == INIT) {
        installed<ForeignImport>().worked = false;
        const QFont bold = formFont(FormFontRole::Bold, shellState().WinFontSize);
        for (const int id : {dlg160::NaesteSkridt, dlg160::Label1166}) {
            if (QWidget* text = dialogControl(dialog, id)) text->setFont(bold);
        }
        return;
    }
    if (eventKind != CLICKED) return;
    if (controlId == dlg160::KunKonvertering) {
        returnToStartPage();
        endExtract();
    } else if (controlId == dlg160::Udfoer) {
        nextStep(store, dialog);
    } else {
        WARN("Export_Setup - more to come");
    }
}

}  // namespace vurn
