#pragma once
// The foreign import's Qt-free half: the two last steps of an import that the import panel has
// prepared (the file scanned, the columns mapped, the rules set up), run from its OK button.
//
// runForeignConversion writes the import file, with the column names as a header and the import
// rules applied, to a new semicolon file beside it: liste.csv becomes liste[ny].csv.
//
// runForeignImport asks about unmapped obligatory fields and columns that cannot link, appends the
// set-up log, keeps the transcription's file as its newest backup copy, builds its new database
// beside it under a passing name ("K2000.import.vdb") with its group 1 record, writes every
// record of the import file into the target group through the store in runs of blocks, makes
// the database durable once at its close, renames it over the transcription's file, tells the
// count and notes the import in the transcription's documentation. Until that rename the
// transcription's file is as it was: an import the disk refuses, or one cut off, leaves it so.
//
// The window half (entry/import/foreign_import_run.h) gives it the program through a
// ForeignImportHost: the panel's phase, the progress window, the transcription's files and its
// documentation in the project base. Every message is shown on the way, through the message boxes.
//
//   ForeignImportSettings settings{&form, &store, "/data/", "VURN_cenA", "K2000"};
//   if (runForeignImport(settings, host, foreignImport(), importRules().rules)) ... the start page
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/form_definition.h"
#include "interchange/foreign_import_state.h"
#include "interchange/import_rules.h"
#include "interchange/package_import.h"
#include "interchange/rules_file.h"

namespace vurn {

// What the run needs of the program: the panel, the progress window, the log and the two
// database files.
class ForeignImportHost {
public:
    virtual ~ForeignImportHost() = default;
    // The import has reached step 6 (the set-up log) or 7 (the records): the panel shows it.
    virtual void phaseReached(int phase) = 0;
    // The path of the transcription's database file; none when its number names no file, after
    // the user was told why.
    virtual std::optional<std::string> transcriptionFile() = 0;
    // The new database `fileName` (without ".vdb", the transcription's number and a passing
    // suffix) made in the data folder (the open database closed), open, with its group 1 record
    // taken from the transcription's documentation.
    virtual NewTranscription createDatabase(const std::string& fileName) = 0;
    // The project base made the open database and the transcription's documentation record
    // found: its post; none when the project base holds no such record.
    virtual std::optional<std::int32_t> openDocumentation() = 0;
    // The records are being written (true) or no longer (false): the program starts no other
    // import or export meanwhile.
    virtual void writingRecords(bool writing) = 0;
    // The progress window of a run over the source: its message and the record count it shows,
    // the bytes read of the source's size (called for every line; the host paces its drawing),
    // its end.
    virtual void progressStart(const std::string& message, int recordCount) = 0;
    virtual void progressStep(std::size_t done, std::size_t total) = 0;
    virtual void progressEnd() = 0;
    // A line into the program's log file.
    virtual void log(const std::string& line) = 0;
};

// The program, as the run needs it.
struct ForeignImportSettings {
    const FormDefinition* form = nullptr;
    StoreState* store = nullptr;      // the store the new database is written through
    std::string dataFolder;           // ends with "/": where the set-up log is kept
    std::string programName;          // names the set-up log: "<dataFolder><programName>.imp"
    std::string transcriptionNumber;  // trimmed: the transcription the records go into, and the
                                      // one the import rules file is written for
};

// The conversion (the panel's phase 8). It changes run.sourceDescription of a package's member to
// "<member> i pakken <package>", and run.rulesFileSaved once it wrote the rules file.
void runForeignConversion(const ForeignImportSettings& settings, ForeignImportHost& host, ForeignImport& run,
                          const ImportRuleSet& rules);

// The import (the panel's phase 5). True when the records were written and told, and the import
// noted in the documentation: the start page follows. False when it stopped before (a question
// answered No, a file that cannot be read, backed up or made, a read error, a write the disk
// refused), every message shown, nothing imported and the transcription's file as it was; the
// panel stays.
bool runForeignImport(const ForeignImportSettings& settings, ForeignImportHost& host, ForeignImport& run,
                      const ImportRuleSet& rules);

}  // namespace vurn
