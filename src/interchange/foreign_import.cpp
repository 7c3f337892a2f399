#include "interchange/foreign_import.h"

#include <fstream>
#include <vector>

#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "interchange/foreign_records.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/file_in_place.h"
#include "store/read_record.h"
#include "store/store_messages.h"
#include "store/sync_at_close.h"
#include "store/write_record.h"

namespace vurn {
namespace {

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

// The host's progress window open while a run reads the source.
class SourceProgress {
public:
    SourceProgress(ForeignImportHost& host, const std::string& message, int recordCount) : host_(host) {
        host_.progressStart(message, recordCount);
    }
    ~SourceProgress() { host_.progressEnd(); }
    SourceProgress(const SourceProgress&) = delete;
    SourceProgress& operator=(const SourceProgress&) = delete;

    ReadProgress callback() {
        return [this](std::size_t done, std::size_t total) { host_.progressStep(done, total); };
    }

private:
    ForeignImportHost& host_;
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
void saveRulesOfRun(const ForeignImportSettings& settings, ForeignImport& run, const ImportRuleSet& rules) {
    const RulesFileTarget target = rulesFileTargetOf(*settings.form, settings.transcriptionNumber);
    if (run.rulesFileSaved) {
        SAVE_RULES(run.importFilePath, rules, target);
    } else {
        run.rulesFileSaved = saveRulesAtStart(run.importFilePath, rules, target);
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
bool appendSetupLog(const ForeignImportSettings& settings, const ForeignImport& run, const ImportRuleSet& rules) {
    std::ofstream log(settings.dataFolder + settings.programName + ".imp", std::ios::binary | std::ios::app);
    if (!log) return false;
    const GroupDefinition& group = settings.form->group(rules.dataType);
    for (const std::string& line : setupLogLines(rules.dataType, group, rules, run.scan.columnCount)) log << line << "\r\n";
    log.close();
    return !log.fail();
}

// --- The new database ----------------------------------------------------------------------

// Before anything is written: the database file the import makes, and whether the user lets an
// existing file of that name be replaced. Asked once: a "Yes" to the data question at "Udfør"
// covers the file it named. Nothing when the number names no file, or the user keeps the file;
// the user was told or asked.
std::optional<std::string> databaseToMake(StoreState& store, ForeignImportHost& host, const ForeignImport& run) {
    const std::optional<std::string> path = host.transcriptionFile();
    if (!path) return std::nullopt;
    if (store.fileOps->fileExists(*path) && *path != run.replaceAgreed &&
        !ASK_YN2(*path + " findes allerede - m\xE5 den overskrives")) {
        return std::nullopt;
    }
    return path;
}

// The transcription's new database at path, with its group 1 record; a file it replaces is kept
// as its newest backup copy. False when it cannot be made, after the user was told.
bool createImportDatabase(const ForeignImportSettings& settings, ForeignImportHost& host, const std::string& path) {
    StoreState& store = *settings.store;
    if (store.database.isOpen) closeBase(store);
    if (store.fileOps->fileExists(path)) {
        std::string folder;
        std::string name;
        splitDatabasePath(path, folder, name);
        backupDatabaseAndReport(*store.fileOps, folder, name);
    }
    switch (host.createDatabase()) {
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

// The import's database, written under SyncAtCloseFileSystem, closed - its last run written and
// its one sync - and opened again as every transcription is, so that the saves after the import
// are durable one at a time again. Nothing to do when the import left no database open. False
// when the writes could not be made durable, or the file they left cannot be opened again (a
// refused run held its first blocks), after the user was told: then nothing may be told as
// imported.
bool reopenDurably(StoreState& store, const std::string& path) {
    if (!store.database.isOpen) return true;
    const std::string name = store.database.openName;
    if (closeBase(store) && openBase(store, unit::kDatabase, name, false, "O")) return true;
    WARN("Fejl ved skrivning af importerede data - den nye database " + path + " kunne ikke skrives f\xE6rdig");
    return false;
}

// The records go to the target group of the open database; the log gets what the import says.
// The store's writes are held and go out together, in a run, when enough are held and at the
// close (SyncAtCloseFileSystem): a record costs no system call of its own. Once in each run the
// sink looks whether the path still names the database, as a save does before each record.
//
// A run the disk refuses takes with it every record whose blocks it held: the records written
// since the last run went out and the one being written are refused together. The first refusal
// is told in its box; the import goes on with the next record and counts the refusals after it,
// which its end tells in one line, so that a full disk does not show one box for every line left.
// A database that could not be kept at its path (it was removed or replaced, and could not be
// put back) holds nothing that would last: every record is refused from then on, those taken
// before included.
class DatabaseSink : public ForeignRecordSink {
public:
    DatabaseSink(ForeignImportHost& host, StoreState& store, const SyncAtCloseFileSystem& disk, int group)
        : host_(host), store_(store), disk_(disk), group_(group) {}
    int writeRecord(const FieldValues& values, int fieldCount) override {
        if (lost_) return 1;
        if (!lookedInRun_ || *lookedInRun_ != disk_.flushes()) {
            lookedInRun_ = disk_.flushes();
            if (!databaseInPlace()) {
                lost_ = true;
                return refuse(taken_);
            }
        }
        const std::uint64_t flushes = disk_.flushes();
        const std::uint64_t failedFlushes = disk_.failedFlushes();
        const bool saved = appendToDatabaseBeingBuilt(store_, group_, values, fieldCount,
                                                      diskFailureTold_ ? DiskFailure::countedOnly : DiskFailure::told);
        if (!saved) return refuse(disk_.failedFlushes() != failedFlushes ? notOut_ : 0);
        // A run that went out during this record took the records before it to the file; this
        // one's last blocks may wait for the next.
        notOut_ = disk_.flushes() != flushes ? 1 : notOut_ + 1;
        ++taken_;
        return 0;
    }
    void log(const std::string& line) override { host_.log(line); }

private:
    // The record being written refused, with `takenBack` records taken before it.
    int refuse(int takenBack) {
        diskFailureTold_ = true;
        taken_ -= takenBack;
        notOut_ = 0;
        return takenBack + 1;
    }
    bool databaseInPlace() {
        Notices notices;
        const Status inPlace = keepDatabaseInPlace(store_, notices);
        showNotices(notices);
        return inPlace.ok();
    }

    ForeignImportHost& host_;
    StoreState& store_;
    const SyncAtCloseFileSystem& disk_;
    int group_;
    std::optional<std::uint64_t> lookedInRun_;  // the run last looked in, by the count of runs gone out
    int taken_ = 0;                             // records taken and not refused since
    int notOut_ = 0;                            // records taken whose blocks may still be held
    bool diskFailureTold_ = false;
    bool lost_ = false;
};

// The documentation of the imported transcription names its source and the import, in its
// "Import source" and "Import bem" fields; without an "Import bem" field it is left as it is.
void noteImportInDocumentation(const ForeignImportSettings& settings, ForeignImportHost& host, const ForeignImport& run) {
    const int doc = settings.form->docGroup;
    if (doc < 1) return;
    const std::optional<std::int32_t> post = host.openDocumentation();
    if (!post || run.importRemarkField <= 0) return;
    StoreState& store = *settings.store;
    readRecordAndReport(store, store.ioStatus, doc, *post);
    if (store.ioStatus != 0) return;
    if (run.importSourceField > 0) store.values.current.at(run.importSourceField) = run.sourceDescription;
    store.values.current.at(run.importRemarkField) = run.importRemark;
    if (!saveRecordAndReport(store, store.ioStatus, recordSaveAt(doc, *post), store.values.current,
                             store.values.currentCount, "WriteRecord")) {
        WARN("Dokumentationen for " + settings.transcriptionNumber + " kunne ikke opdateres");
    }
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

void runForeignConversion(const ForeignImportSettings& settings, ForeignImportHost& host, ForeignImport& run,
                          const ImportRuleSet& rules) {
    const std::string target = conversionTarget(run);
    if (fileExists(target) && !ASK_YN(std::string(trim(target)) + " findes allerede - m\xE5 den overskrives")) return;
    saveRulesOfRun(settings, run, rules);
    if (run.zip) run.sourceDescription = std::string(trim(run.memberName)) + " i pakken " + run.importFilePath;
    MemberBuffer source;
    if (!reopenSource(run, source)) return;
    ConversionResult result;
    Status converted;
    {
        SourceProgress progress(host, "Konverterer filen " + std::string(trim(run.sourceDescription)), run.scan.recordCount);
        converted = convertForeignFile(rules, rules.recordsToSkip, run.scan.recordCount, source, target, result,
                                       progress.callback());
    }
    if (!converted.ok()) {
        WARN(converted.message() + "\rIntet er konverteret");
        return;
    }
    TELL(decimal(result.written) + " poster er konverteret til " + target + endNotes(result.leftOut, result.secondLineMissing));
}

bool runForeignImport(const ForeignImportSettings& settings, ForeignImportHost& host, ForeignImport& run,
                      const ImportRuleSet& rules) {
    const FormDefinition& form = *settings.form;
    saveRulesOfRun(settings, run, rules);
    if (rules.dataType < 1 || rules.dataType > form.dataGroupCount) {
        WARN("Der er ikke valgt nogen datatype, som posterne kan importeres til");
        return false;
    }
    const GroupDefinition& group = form.group(rules.dataType);
    const std::string question = missingObligatoryQuestion(group, rules.mapping);
    if (!question.empty() && !ASK_YN2(question)) return false;
    const std::vector<std::string> unlinkable = unlinkableColumnLines(form, rules.dataType, rules);
    if (!unlinkable.empty() && !ASK_YN2(linesOf(unlinkable) + "\rForts\xE6t alligevel?")) return false;
    const std::optional<std::string> database = databaseToMake(*settings.store, host, run);
    if (!database) return false;
    // The source is read before anything is written: a file gone since the scan costs nothing.
    MemberBuffer source;
    ForeignTextReading reading;
    if (!reopenSource(run, source, &reading)) return false;

    host.phaseReached(6);
    if (run.worked && !appendSetupLog(settings, run, rules)) {
        WARN("Jeg kan ikke gemme ops\xE6tningen");
        return false;
    }
    host.phaseReached(7);
    StoreState& store = *settings.store;
    RecordImportResult result;
    Status imported;
    bool made = false;
    {
        // The new database is nobody's until the import has ended: its records are written without
        // a sync each (two syncs a record made an import of 10,000 lines take over a minute), and
        // the file is made durable once, at its close below, before the count is told. Its blocks
        // go out in runs (see DatabaseSink): every record counted as written is in the file when
        // the close has written the last run and synced it.
        SyncAtCloseFileSystem syncAtClose(*store.fileSystem);
        const FileSystemSwap swap(store, syncAtClose);
        made = createImportDatabase(settings, host, *database);
        if (made) {
            host.writingRecords(true);
            SourceProgress progress(host, "Import fra " + std::string(trim(run.sourceDescription)), run.scan.recordCount);
            DatabaseSink sink(host, store, syncAtClose, rules.dataType);
            if (reading.utf8) sink.log(textReadingNote(reading));
            for (const std::string& line : unlinkable) sink.log(line);
            imported = importForeignRecords(rules, rules.recordsToSkip, run.scan.recordCount, group, source, sink, result,
                                            progress.callback());
        }
        host.writingRecords(false);
    }
    if (!reopenDurably(store, *database) || !made) return false;
    if (!imported.ok()) {
        WARN("Fejl ved l\xE6sning af import-data: " + imported.message());
        return false;
    }
    tellImportResult(result, std::string(trim(group.groupTitle)), reading.replaced);
    noteImportInDocumentation(settings, host, run);
    return true;
}

}  // namespace vurn
