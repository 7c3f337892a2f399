#include "interchange/foreign_import.h"

#include <fstream>
#include <vector>

#include "core/file_exists.h"
#include "core/message_boxes.h"
#include "core/system_path.h"
#include "core/text.h"
#include "interchange/foreign_records.h"
#include "store/base_io.h"
#include "store/database_replacement.h"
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
    const std::string logPath = settings.dataFolder + settings.programName + ".imp";
    std::ofstream log(systemPath(logPath), std::ios::binary | std::ios::app);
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

// Where the new database is built: beside the transcription's file, under the number and
// ".import" ("/data/K2000.vdb" -> "K2000.import", "/data/K2000.import.vdb"), so that the
// transcription's own file is left as it is until the new one is whole.
std::string passingPathOf(const std::string& database) {
    return database.substr(0, database.size() - std::string_view(".vdb").size()) + std::string(kImportPassingSuffix) +
           ".vdb";
}

// The transcription's file held and backed up before the new database is begun; false, after
// the user was told, when another program writes it or its backup copy cannot be made: then
// nothing may replace it.
bool prepareReplacement(StoreState& store, DatabaseReplacement& replacement, const std::string& path) {
    const Status prepared = replacement.prepare();
    if (prepared.ok()) return true;
    WARN(replacementRefusedMessage(store, prepared, path, "Den kan ikke erstattes, f\xF8r det andet program har lukket den."));
    return false;
}

// The headline of a write the new database could not take.
std::string writeFailure(const std::string& why) { return "Fejl ved skrivning af importerede data - " + why; }

// The new database under its passing name, with its group 1 record; when it cannot be made, the
// headline of what the user is told.
std::optional<std::string> createImportDatabase(ForeignImportHost& host, const std::string& passingName,
                                                const std::string& passingPath) {
    switch (host.createDatabase(passingName)) {
        case NewTranscription::Created: return std::nullopt;
        case NewTranscription::NotCreated: return "Jeg kan ikke oprette en ny database \"" + passingPath + "\"";
        case NewTranscription::GroupOneNotWritten:
            return writeFailure("den nye database " + passingPath + " mangler sin f\xF8rste post");
    }
    return std::string();
}

// The records go to the target group of the database being built; the log gets what the import
// says. The store's writes are held and go out together, in a run, when enough are held and at
// the close (SyncAtCloseFileSystem): a record costs no system call of its own. Once in each run
// the sink looks whether the path still names the database, as a save does before each record.
//
// A record that cannot be stored (it does not fit a record) is refused on its own, nothing of it
// written: the first is told in its box, the rest only counted, which the end tells in one line,
// so that a file of many such lines does not show a box for each. A write the disk refuses ends
// the import: the blocks of its run are lost, and no later write would make the file whole
// again. So does a database that could not be kept at its path.
class DatabaseSink : public ForeignRecordSink {
public:
    DatabaseSink(ForeignImportHost& host, StoreState& store, const SyncAtCloseFileSystem& disk, int group)
        : host_(host), store_(store), disk_(disk), group_(group) {}
    RecordWritten writeRecord(const FieldValues& values, int fieldCount) override {
        if (!lookedInRun_ || *lookedInRun_ != disk_.flushes()) {
            lookedInRun_ = disk_.flushes();
            if (!keepOpenDatabaseInPlace(store_)) {
                failure_ = Status::cancelled("");
                return RecordWritten::stop;
            }
        }
        const Status appended = appendRecordBeingBuilt(store_, group_, values, fieldCount);
        if (appended.ok()) return RecordWritten::taken;
        if (appended.kind() == Status::Kind::IoError || appended.kind() == Status::Kind::Corruption) {
            failure_ = appended;
            return RecordWritten::stop;
        }
        if (!refusalTold_) reportFailure(appended, unit::kDatabase, "WriteRecord");
        refusalTold_ = true;
        return RecordWritten::refused;
    }
    void log(const std::string& line) override { host_.log(line); }
    // Why the import stopped: a Cancelled status when the user was told already.
    const Status& failure() const { return failure_; }

private:
    ForeignImportHost& host_;
    StoreState& store_;
    const SyncAtCloseFileSystem& disk_;
    int group_;
    std::optional<std::uint64_t> lookedInRun_;  // the run last looked in, by the count of runs gone out
    bool refusalTold_ = false;                  // a refused record was told in its box
    Status failure_;
};

// Why the new database was not whole: the disk's refusal as a transcriber reads it, or the
// store's own text for damage.
std::string failureText(const Status& failure) {
    if (failure.kind() == Status::Kind::IoError) return fileErrorText(failure.ioStatus());
    return failure.message();
}

// An import that stopped once its new database was begun: the new database is removed, the
// transcription's file left as it was, and the user told what happened (headline, empty when
// the user was told already) and that nothing was imported.
void abandonNewDatabase(StoreState& store, const std::string& passingPath, const std::string& path,
                        const std::string& headline) {
    // The new file goes: what its close would have written does not matter.
    if (store.database.isOpen) closeBase(store);
    store.fileOps->removeFile(passingPath).ignoreError();  // a file nobody uses; the next import removes it
    std::string told = "Intet er importeret";
    if (store.fileOps->fileExists(path)) told += " - " + path + " er, som den var";
    WARN(headline.empty() ? told : headline + "\r" + told);
}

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
        WARN(writeFailure(decimal(result.writeErrors) + " poster kunne ikke skrives"));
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
    if (store.database.isOpen) closeBase(store);
    DatabaseReplacement replacement(store, *database);
    if (!prepareReplacement(store, replacement, *database)) return false;
    const std::string passingPath = passingPathOf(*database);
    // Left only by an import that was cut off: nobody's.
    store.fileOps->removeFile(passingPath).ignoreError();
    RecordImportResult result;
    Status imported;
    Status failure;
    {
        // The new database is nobody's until it takes the transcription's path: its records are
        // written without a sync each (two syncs a record made an import of 10,000 lines take
        // over a minute), and the file is made durable once, at its close, before it is renamed
        // over the path and the count is told. Its blocks go out in runs (see DatabaseSink).
        SyncAtCloseFileSystem syncAtClose(*store.fileSystem);
        const FileSystemSwap swap(store, syncAtClose);
        const std::optional<std::string> notCreated =
            createImportDatabase(host, settings.transcriptionNumber + std::string(kImportPassingSuffix), passingPath);
        if (notCreated) {
            abandonNewDatabase(store, passingPath, *database, *notCreated);
            return false;
        }
        host.writingRecords(true);
        {
            SourceProgress progress(host, "Import fra " + std::string(trim(run.sourceDescription)), run.scan.recordCount);
            DatabaseSink sink(host, store, syncAtClose, rules.dataType);
            if (reading.utf8) sink.log(textReadingNote(reading));
            for (const std::string& line : unlinkable) sink.log(line);
            imported = importForeignRecords(rules, rules.recordsToSkip, run.scan.recordCount, group, source, sink, result,
                                            progress.callback());
            failure = sink.failure();
        }
        host.writingRecords(false);
    }
    if (!imported.ok()) {
        abandonNewDatabase(store, passingPath, *database, "Fejl ved l\xE6sning af import-data: " + imported.message());
        return false;
    }
    if (!failure.ok()) {
        const bool told = failure.kind() == Status::Kind::Cancelled;
        abandonNewDatabase(store, passingPath, *database, told ? std::string() : writeFailure(failureText(failure)));
        return false;
    }
    // The last run written and the one sync: every record counted is on the disk.
    if (!closeBase(store)) {
        abandonNewDatabase(store, passingPath, *database,
                           writeFailure("den nye database kunne ikke skrives f\xE6rdig: " + fileErrorText(store.ioStatus)));
        return false;
    }
    const Status renamed = replacement.commit(passingPath);
    if (!renamed.ok()) {
        abandonNewDatabase(store, passingPath, *database,
                           writeFailure("den nye database kan ikke f\xE5 navnet " + *database + ": " +
                                        fileErrorText(renamed.ioStatus())));
        return false;
    }
    // Open as every transcription is, so that the saves after the import are made durable one at a
    // time. The import is whole in the file either way; an open that fails has told the user why.
    openBase(store, unit::kDatabase, settings.transcriptionNumber, false, "O");
    tellImportResult(result, std::string(trim(group.groupTitle)), reading.replaced);
    noteImportInDocumentation(settings, host, run);
    return true;
}

}  // namespace vurn
