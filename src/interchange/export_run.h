#pragma once
// The export of one transcription as an exchange package: the documentation file and one data
// file per part that holds records (and, outside the census editions, per part the documentation
// chose, empty or not), as members of one zip file or as single files in a folder.
// The window half (export_command.h) gives it the transcription through an ExportSource and
// writes the export time back when the outcome allows it; this half decides every byte, asks
// the questions about existing files and reports every failure in the program's words.
//
// Layout of the files (cp1252, every line ending CR LF, ";" between the fields):
//   <n>dok.csv    line 1: the documentation labels, each followed by ";"
//                 line 2: the documentation values (the "Sti" field has none, not even ";"),
//                         every "\" doubled, a line break as "\n", a quote in a quoted value doubled
//   <n>.csv       (census; other editions <n><part id><edition suffix>.csv in a zip and
//                 <n><part id>.csv as single files)
//                 header:  prefix labels; field labels; "<first label> (kontrol)"
//                 records: prefix values; values; the first value again; then ";;"
//                 trailer: '" ---------"' and (values + 3) semicolons
//                 check lines A (labels) and B (values) of the documentation
//
//   ExportSettings settings = ...;            // the transcription and the program
//   ExportOutcome out = exportPackage(settings, source, progress, "/data/K1234.zip", true);
//   if (out.written && out.dateErrors == 0) ... write the long stamp back
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "core/one_based_array.h"
#include "core/status.h"
#include "interchange/package_format.h"
#include "store/store_state.h"

namespace vurn {

// What the export reads of the transcription.
class ExportSource {
public:
    virtual ~ExportSource() = default;
    // The values of the user profile with that id (fields of the user group); false when none.
    virtual bool userProfile(const std::string& id, FieldValues& values) = 0;
    // The record count of group g, the group opened as the entry window opens it.
    virtual std::int32_t recordCount(int group) = 0;
    // Record seq (1..count) of group g; crossLinkSeq is the sequence number of the record its
    // cross link points to, 0 when it has none.
    virtual Status readRecord(int group, std::int32_t seq, FieldValues& values, std::int32_t& crossLinkSeq) = 0;
};

// How the export shows how far it has come (the progress window).
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void start(const std::string& message, const std::string& status) = 0;
    virtual void status(const std::string& text) = 0;
    virtual void step(std::int32_t done, std::int32_t total) = 0;
    virtual void end() = 0;
};

// The transcription and the program, as the export needs them.
struct ExportSettings {
    const FormDefinition* form = nullptr;
    std::string number;                      // the trimmed transcription number
    FieldValues documentation;               // the documentation record's values, by field
    std::string sourceTypeCode;              // the documentation's "C HMB KMB" item (blank: none)
    std::string imageRoot;                   // the image root folder ("AO_Root"), trimmed
    std::string programStamp;                // the program's name and version text
    std::string editionSuffix = "--";        // the two characters after the program-type code
    bool censusEdition = false;
    OneBasedArray<std::string, kMaxGroups> partIds;  // the 3-character id of each data group
    int currentYear = 0;                     // dates after it are refused
    ExportTime time;                         // when the export started
    std::function<void(const std::string&)> log;  // a line into the program's log file
};

struct ExportOutcome {
    bool written = false;     // the whole package is in place under its final name
    int dateErrors = 0;       // dates written as they stand
    std::string target;       // the zip file or the folder it went to (a "(k)" name when chosen)
};

// The documentation file's lines, and the check lines every data file ends with.
struct DocumentationLines {
    std::string labels;
    std::string values;
    std::string checkLabels;  // check line A
    std::string checkValues;  // check line B
};

// Builds the documentation lines (parts: the groups 2 and up exported); date errors are warned about, logged and counted. Fails with
// NotFound (after the warning "Kan ikke finde Brugerdata for <id>" CR "Eksporten afbrydes")
// when a user id names no profile.
Status buildDocumentationLines(const ExportSettings& settings, ExportSource& source, const std::vector<int>& parts,
                               DocumentationLines& lines, int& dateErrors);

// Turns every NUL of a packed record (values with a NUL after each and one more at the end)
// into ";": "a\0b\0\0" -> "a;b;;".
void SEMICOLON(std::string& text);

// EXPORT: the package written to target (the zip file, or the folder of the single files).
ExportOutcome exportPackage(const ExportSettings& settings, ExportSource& source, ExportProgress& progress,
                            const std::string& target, bool zip);

}  // namespace vurn
