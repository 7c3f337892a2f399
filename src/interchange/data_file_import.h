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
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "interchange/import_line.h"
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

// Reads the whole member (the read position is set back to 0 first). True only when every
// record line was accepted; part then holds them all in order.
bool IMPORT_DATA(const DataFileRequest& request, MemberBuffer& member, ImportedPart& part);

}  // namespace vurn
