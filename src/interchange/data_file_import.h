#pragma once
// IMPORT_DATA: one data file of an exchange package read and checked whole, before anything is
// written. The file is a header of column names, one line per record, a trailer and the two
// check lines of the documentation:
//
//   Indtastningsnr;Tælling;Løbe nr.;Første person;...;Løbe nr. (kontrol)
//   K1845;CEN-1845;1;1;2;1845;"Ribe";...;1;;
//   " ---------";;;;;;;;;;;;
//   "Indtastningsnr";"Sogn";...
//   "K1845";"Ribe";...
//
// Every record line must carry the package number, its running number and the same number again
// in the control column. A line that does not is rejected: the first rejection is shown, every one
// is written to the log, and the file is refused as a whole ("Datafilen er ukomplet"), so that an
// import never succeeds over a rejected row. A date that does not convert keeps its text and is
// counted.
//
// The file is never held: it is read from its source once to check its form (and that the source
// is sound to its end), once to check every record line, and once more when its records are
// written, one at a time. Each later reading must give the very bytes of the first, their count
// and CRC-32 (and the header and each record line those of the check, four bytes kept per
// record): a file changed in between is refused as "Datafilen <name> blev ændret under
// importen - importen opgives" whatever the change, a name in one record as much as a record
// more; a source that fails to be read, in its header or anywhere after, is told as that fault.
//
//   DataFileImport file(request, stream);
//   CheckedDataFile checked;
//   if (!file.check(checked)) ...                // file.sourceFault() tells a damaged source
//   file.eachRecord([](const ImportedRecord& record) { ...write it...; return true; });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "interchange/import_line.h"
#include "interchange/package_input.h"
#include "store/store_state.h"

namespace vurn {

// One record as the file gives it: the values of the part's fields (index f - 1, trimmed at the
// right) and the numbers of its cross-reference columns.
struct ImportedRecord {
    std::vector<std::string> values;
    std::int32_t forwardRef = 0;   // "X+ref": the running number of the first linked child
    std::int32_t forwardCount = 0; // "X+nr": how many children are linked
    std::int32_t backRef = 0;      // "X-ref": the running number of the parent
    std::int32_t backNumber = 0;   // "X-nr": the place among the parent's children
};

struct ImportedPart {
    std::vector<ImportedRecord> records;
    bool hasForwardLinks = false;  // the part has an "X+ref" field (a parent part)
    bool hasBackLinks = false;     // the part has an "X-ref" field (a child part)
    int dateErrors = 0;            // dates kept as they stood
};

// What the check of a data file found; its records are read afterwards, one at a time.
struct CheckedDataFile {
    std::int32_t recordCount = 0;  // the record lines, all accepted
    bool hasForwardLinks = false;
    bool hasBackLinks = false;
    int dateErrors = 0;
};

struct DataFileRequest {
    const FormDefinition* form = nullptr;
    int group = 0;                  // the part's group, 2 or higher
    std::string number;             // the package number, trimmed, which every line must carry
    std::string name;               // the file's name in messages and in the log
    // The documentation values the check lines are compared with: a value that differs is replaced
    // here, so that the next data file is compared with it. Not the record that is stored.
    FieldValues* documentation = nullptr;
    std::function<void(const std::string&)> log;  // a line into the program's log file
};

class DataFileReader;

// One data file read from its source as often as the import needs it.
class DataFileImport {
public:
    DataFileImport(const DataFileRequest& request, PackageStream& source);
    ~DataFileImport();
    DataFileImport(const DataFileImport&) = delete;
    DataFileImport& operator=(const DataFileImport&) = delete;

    // IMPORT_DATA's reading and checks, holding none of the records: true only when every
    // record line was accepted.
    bool check(CheckedDataFile& checked);
    // Why the source could not be read through (a damaged member, an unreadable file); ok when
    // it could. Nothing of a read that stopped on it was shown: the caller tells it.
    const Status& sourceFault() const;
    // The records in file order, each given to take, after check accepted the file. False when
    // take refused one, or the source failed (sourceFault) or no longer holds the file that was
    // checked (told). Each record is held against the check sum its check took and given only
    // when it is the record that was checked; the bytes outside the records (the trailer, the
    // check lines) are held against the check's once all are read, and a change there makes the
    // records already given the caller's to drop (the package import drops the database it was
    // making).
    bool eachRecord(const std::function<bool(const ImportedRecord&)>& take);

private:
    std::unique_ptr<DataFileReader> reader_;
};

// Reads the whole member (the read position is set back to 0 first). True only when every
// record line was accepted; part then holds them all in order.
bool IMPORT_DATA(const DataFileRequest& request, MemberBuffer& member, ImportedPart& part);

}  // namespace vurn
