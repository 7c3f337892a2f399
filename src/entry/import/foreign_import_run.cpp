#include "entry/import/foreign_import_run.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "app/shell/shell_state.h"
#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "entry/commands/database_files.h"
#include "entry/commands/documentation.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_partner.h"
#include "entry/import/import_panel_steps.h"
#include "entry/import/new_transcription.h"
#include "entry/import/rules_file_target.h"
#include "entry/open_window.h"
#include "entry/project/project_texts.h"
#include "interchange/foreign_records.h"
#include "interchange/import_rules_state.h"
#include "interchange/rules_file.h"
#include "platform/progress_window.h"
#include "platform/window_handles.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/read_record.h"
#include "store/sync_at_close.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// The phase reached, and the status 1091 that shows it.
void setPhase(DialogRecord& panel, int phase) {
    entryState().ImportPhase = phase;
    showPanelStatus(panel);
}

// The import file read whole once more: the chosen member of a package, or the plain file.
// False when it cannot be read, after the user was told why.
bool reopenSource(const ForeignImport& run, MemberBuffer& source, ForeignTextReading* reading = nullptr) {
    const std::string member(trim(run.memberName));
    if (run.zip && member.empty()) {
        WARN("Der er ikke valgt nogen fil i pakken " + run.importFilePath);
        return false;
    }
    const Status loaded = loadForeignSource(run.importFilePath, run.zip ? member : std::string(), source, reading);
    if (!loaded.ok()) {
        WARN("Jeg kan ikke l\xE6se " + std::string(trim(run.sourceDescription)) + ": " + loaded.message());
        return false;
    }
    return true;
}

// The file a conversion writes, beside the import file: liste.csv gives liste[ny].csv. A member of
// a package gives its own name (without the folders the package may give it), not the
// package's: a text file is not to be named pakke[ny].zip.
std::string conversionTarget(const ForeignImport& run) {
    const std::string member(trim(run.memberName));
    const std::size_t slash = member.find_last_of("/\\");
    const std::string memberFile = slash == std::string::npos ? member : member.substr(slash + 1);
    if (!run.zip || memberFile.empty()) return convertedFileName(run.importFilePath);
    const std::size_t folderEnd = run.importFilePath.find_last_of('/');
    const std::string folder = folderEnd == std::string::npos ? std::string() : run.importFilePath.substr(0, folderEnd + 1);
    return convertedFileName(folder + memberFile);
}

// The progress window of a run over the source: its bar follows the bytes read.
class SourceProgress {
public:
    SourceProgress(const std::string& message, int recordCount) {
        PROGRESS(0, 0);
        P_MESSAGE(message);
        P_STATUS(fixedWidth(trim(entryState().Doc.SourceForm), 200));
        const std::string count = decimal(std::max(recordCount, 0));
        P_OF(std::string(count.size() < 6 ? 6 - count.size() : 0, ' ') + count);
    }
    ~SourceProgress() { PROGRESS(-1, 0); }
    SourceProgress(const SourceProgress&) = delete;
    SourceProgress& operator=(const SourceProgress&) = delete;

    ReadProgress callback() {
        return [this](std::size_t done, std::size_t total) {
            if (!pacer_.due()) return;
            // The bar counts thousandths of the source's bytes, from 1: a step of 0 would open
            // another window.
            const std::size_t whole = std::max<std::size_t>(total, 1);
            const auto step = static_cast<std::int32_t>(1 + std::min(done, whole) * (kBarSteps - 1) / whole);
            PROGRESS(step, kBarSteps);
        };
    }

private:
    static constexpr std::int32_t kBarSteps = 1000;
    ProgressPacer pacer_;
};

// What a finished run over the source adds to its count: the records a lowered count left out,
// and a double-line record cut off by the end of the file.
std::string endNotes(int leftOut, bool secondLineMissing) {
    std::string notes;
    if (leftOut > 0) notes += "\rDe sidste " + decimal(leftOut) + " poster er udeladt, som antallet af poster siger";
    if (secondLineMissing) notes += "\rFilen slutter midt i en post p\xE5 to linier - den sidste linie er ikke med";
    return notes;
}

// The rules saved as a run starts. Once this import has written its rules file, it is this
// import's to save over; before that, a file there may hold other rules the user keeps.
void saveRulesOfRun(ForeignImport& run, const ImportRuleSet& rules) {
    if (run.rulesFileSaved) {
        SAVE_RULES(run.importFilePath, rules, rulesFileTarget());
    } else {
        run.rulesFileSaved = saveRulesAtStart(run.importFilePath, rules, rulesFileTarget());
    }
}

// Lines joined for a message box, each on its own line.
std::string linesOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
    return text;
}

// --- The set-up log ------------------------------------------------------------------------

// The four lines of this import appended, with CR LF, to the set-up log in the data folder;
// false when the log cannot be written.
bool appendSetupLog(const ForeignImport& run, const ImportRuleSet& rules) {
    const std::string path = std::string(trim(entryState().DataFolder)) +
                             std::string(trim(shellState().identity.ProgramName)) + ".imp";
    std::ofstream log(path, std::ios::binary | std::ios::app);
    if (!log) return false;
    const GroupDefinition& group = formDefinition().group(rules.dataType);
    for (const std::string& line : setupLogLines(rules.dataType, group, rules, run.scan.columnCount)) log << line << "\r\n";
    log.close();
    return !log.fail();
}

// --- The new database ----------------------------------------------------------------------

// Before anything is written: the database file the import makes, and whether the user lets an
// existing file of that name be replaced. Asked once: a "Yes" to the data question at "Udfør"
// covers the file it named. Nothing when the number names no file, or the user keeps the file;
// the user was told or asked.
std::optional<std::string> databaseToMake(const ForeignImport& run) {
    const EntryState& entry = entryState();
    const std::optional<std::string> path = transcriptionFile();
    if (!path) {
        WARN(unusableNumberMessage(entry.TranscriptionNumber));
        return std::nullopt;
    }
    if (fileExists(*path) && *path != run.replaceAgreed && !ASK_YN2(*path + " findes allerede - m\xE5 den overskrives"))
        return std::nullopt;
    return path;
}

// The transcription's new database at path, with its group 1 record; a copy of a file it
// replaces is kept. OPEN_BASE makes the file that databaseToMake named: the data folder, the
// number, ".vdb". False when it cannot be made, after the user was told.
bool createImportDatabase(const std::string& path) {
    EntryState& entry = entryState();
    const std::string number(trim(entry.TranscriptionNumber));
    if (storeState().database.isOpen) CLOSE_BASE(3);
    if (fileExists(path)) BACKUP(std::string(trim(entry.DataFolder)), number);
    // The group 1 record repeats the documentation the panel saved.
    entry.DocFound = LOOKUPDOC(number);
    switch (createTranscriptionDatabase(number, number, entry.Doc)) {
        case NewTranscription::Created: return true;
        case NewTranscription::NotCreated:
            WARN("Jeg kan ikke oprette en ny database \"" + path + "\"");
            return false;
        case NewTranscription::GroupOneNotWritten:
            WARN("Fejl ved skrivning af importerede data - den nye database " + path + " mangler sin f\xF8rste post");
            return false;
    }
    return false;
}

// The import's database, written under SyncAtCloseFileSystem, closed - its one sync - and opened
// again as every transcription is, so that the saves after the import are durable one at a time
// again. Nothing to do when the import left no database open. False when the writes could not be
// made durable (then nothing may be told as imported) or the file cannot be opened again, after
// the user was told.
bool reopenDurably(const std::string& path) {
    StoreState& store = storeState();
    if (!store.database.isOpen) return true;
    const std::string name = store.database.openName;
    if (!CLOSE_BASE(3)) {
        WARN("Fejl ved skrivning af importerede data - den nye database " + path + " kunne ikke skrives f\xE6rdig");
        return false;
    }
    return OPEN_BASE(3, name, false, "O");
}

// The records go to the target group of the open database; the log gets what the import says.
class DatabaseSink : public ForeignRecordSink {
public:
    explicit DatabaseSink(int group) : group_(group) {}
    bool writeRecord(const FieldValues& values, int fieldCount) override {
        return saveRecordAndReport(storeState().ioStatus, RecordSave{group_, SaveKind::append, 0}, values, fieldCount,
                                   "WriteRecord");
    }
    void log(const std::string& line) override { shellState().log.writeLine(line); }

private:
    int group_;
};

// The documentation group made the open group again; the documentation of the imported
// transcription names its source and the import.
void noteImportInDocumentation(const ForeignImport& run) {
    const int doc = formDefinition().docGroup;
    StoreState& store = storeState();
    if (doc < 1) return;
    entryState().DocFound = LOOKUPDOC(entryState().TranscriptionNumber);
    OPENWINDOW(doc);
    if (!entryState().DocFound || run.importRemarkField <= 0) return;
    const std::int32_t post = store.cursors.at(doc).currentPost;
    readRecordAndReport(store.ioStatus, doc, post);
    if (store.ioStatus != 0) return;
    if (run.importSourceField > 0) store.values.current.at(run.importSourceField) = run.sourceDescription;
    store.values.current.at(run.importRemarkField) = run.importRemark;
    if (!writeGroupRecord(doc, post)) WARN("Dokumentationen for " + std::string(trim(entryState().TranscriptionNumber)) + " kunne ikke opdateres");
}

// Back to the start page, which names the imported transcription.
void showStartPage(DialogRecord& panel) {
    showWindow(panel.window, false);
    showStartPageAfterImport();
}

// The end of an import told: errors first, then the count. replacedLetters: the characters of a
// UTF-8 file without an 8-bit form.
void tellImportResult(const RecordImportResult& result, const std::string& groupTitle, int replacedLetters) {
    if (result.writeErrors > 0) {
        WARN("Fejl ved skrivning af importerede data - " + decimal(result.writeErrors) + " poster kunne ikke skrives");
    }
    const int errors = result.dateErrors + result.writeErrors + result.otherSeparator + replacedLetters;
    if (errors > 0) {
        WARN("Importeret med " + decimal(errors) + " fejl\rDer skal foretages korrektur\rDetailler findes i logfilen");
    }
    TELL(decimal(result.written) + " poster er importeret til " + groupTitle + endNotes(result.leftOut, result.secondLineMissing));
}

}  // namespace

// The conversion leaves the panel as it was: it has nothing to show there.
void convertImportFile(DialogRecord& /*panel*/) {
    ForeignImport& run = foreignImport();
    const ImportRuleSet& rules = importRules().rules;
    const std::string target = conversionTarget(run);
    if (fileExists(target) && !ASK_YN(std::string(trim(target)) + " findes allerede - m\xE5 den overskrives")) return;
    saveRulesOfRun(run, rules);
    if (run.zip) run.sourceDescription = std::string(trim(run.memberName)) + " i pakken " + run.importFilePath;
    MemberBuffer source;
    if (!reopenSource(run, source)) return;
    ConversionResult result;
    Status converted;
    {
        SourceProgress progress("Konverterer filen " + std::string(trim(run.sourceDescription)), run.scan.recordCount);
        converted = convertForeignFile(rules, rules.recordsToSkip, run.scan.recordCount, source, target, result,
                                       progress.callback());
    }
    if (!converted.ok()) {
        WARN(converted.message() + "\rIntet er konverteret");
        return;
    }
    TELL(decimal(result.written) + " poster er konverteret til " + target + endNotes(result.leftOut, result.secondLineMissing));
}

void importForeignFile(DialogRecord& panel) {
    EntryState& entry = entryState();
    ForeignImport& run = foreignImport();
    const ImportRuleSet& rules = importRules().rules;
    const FormDefinition& form = formDefinition();
    saveRulesOfRun(run, rules);
    if (rules.dataType < 1 || rules.dataType > form.dataGroupCount) {
        WARN("Der er ikke valgt nogen datatype, som posterne kan importeres til");
        return;
    }
    const GroupDefinition& group = form.group(rules.dataType);
    const std::string question = missingObligatoryQuestion(group, rules.mapping);
    if (!question.empty() && !ASK_YN2(question)) return;
    const std::vector<std::string> unlinkable = unlinkableColumnLines(form, rules.dataType, rules);
    if (!unlinkable.empty() && !ASK_YN2(linesOf(unlinkable) + "\rForts\xE6t alligevel?")) return;
    const std::optional<std::string> database = databaseToMake(run);
    if (!database) return;
    // The source is read before anything is written: a file gone since the scan costs nothing.
    MemberBuffer source;
    ForeignTextReading reading;
    if (!reopenSource(run, source, &reading)) return;

    setPhase(panel, 6);
    entry.ImportPhase = 7;
    if (run.worked && !appendSetupLog(run, rules)) {
        WARN("Jeg kan ikke gemme ops\xE6tningen");
        setPhase(panel, 6);
        return;
    }
    setPhase(panel, 7);
    RecordImportResult result;
    Status imported;
    bool made = false;
    {
        // The new database is nobody's until the import has ended: its records are written without
        // a sync each (two syncs a record made an import of 10,000 lines take over a minute), and
        // the file is made durable once, at its close below. No block is held back: each write
        // reaches the file at once, so that a record whose write fails is counted as it fails, and
        // every record counted as written is in the file when the close has synced it.
        SyncAtCloseFileSystem syncAtClose(*storeState().fileSystem, 0);
        const FileSystemSwap swap(storeState(), syncAtClose);
        made = createImportDatabase(*database);
        if (made) {
            OPENWINDOW(rules.dataType);
            entry.ImportRunning = true;
            SourceProgress progress("Import fra " + std::string(trim(run.sourceDescription)), run.scan.recordCount);
            DatabaseSink sink(rules.dataType);
            if (reading.utf8) sink.log(textReadingNote(reading));
            for (const std::string& line : unlinkable) sink.log(line);
            imported = importForeignRecords(rules, rules.recordsToSkip, run.scan.recordCount, group, source, sink, result,
                                            progress.callback());
        }
        entry.ImportRunning = false;
    }
    if (!reopenDurably(*database) || !made) return;
    OPENWINDOW(rules.dataType);
    if (!imported.ok()) {
        WARN("Fejl ved l\xE6sning af import-data: " + imported.message());
        return;
    }
    tellImportResult(result, std::string(trim(group.groupTitle)), reading.replaced);
    noteImportInDocumentation(run);
    showStartPage(panel);
}

}  // namespace vurn
