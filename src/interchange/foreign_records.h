#pragma once
// The values a foreign record gives the fields of its target group: each field takes the import
// field its mapping names, dates are written in the program's form, a calendar year is cut to
// its four digits, and a letter field left empty is filled from which of two marked fields hold
// data.
//
//   ForeignFieldFlags flags = foreignFieldFlags(form.group(3));
//   FieldValues values;
//   std::vector<std::string> dateErrors;
//   foreignRecordValues(form.group(3), flags, rules.mapping, record, 17, values, dateErrors);
//   // dateErrors: "Datofejl i feltet Født i post nr. 17: 31 feb 1801"
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "core/one_based_array.h"
#include "interchange/foreign_file.h"
#include "interchange/import_rules.h"
#include "store/store_state.h"

namespace vurn {

// What a field of the target group is, for the import (a set of these bits per field).
enum ForeignFieldFlag : unsigned {
    kFlagFirstMark = 1,      // keyword ",VTVB=1": its data counts 1 towards the letter
    kFlagSecondMark = 2,     // keyword ",VTVB=2": its data counts 2 towards the letter
    kFlagLetter = 4,         // keyword ",VTVB=3": the letter field
    kFlagDate = 8,           // type "Dato", or keyword ",VTVB=0"
    kFlagCalendarYear = 32,  // export name "Kalenderår"
};

struct ForeignFieldFlags {
    OneBasedArray<unsigned, kMaxFields> flags{};
    int letterField = 0;  // the last field with ",VTVB=3"; 0 when none
};

ForeignFieldFlags foreignFieldFlags(const GroupDefinition& group);

// The question asked before an import when obligatory fields of the group have no column
// (mapping 0) and their keyword does not begin "Auto"; empty when there are none.
//   "Der mangler obligatoriske data i felt 03 - fortsæt alligevel?"
//   "Der mangler obligatoriske data i felterne 03, 05 og 07 - fortsæt alligevel?"
std::string missingObligatoryQuestion(const GroupDefinition& group, const OneBasedArray<int, kDatabaseFields>& mapping);

// A column mapped onto a field that links the group's records to the records of its linked
// group ("X-ref", "X-nr", "X+ref", "X+nr": the persons' household and place in it, a household's
// persons): a foreign import appends every record on its own, so such a value links nothing and
// the record is imported unlinked. The lines that say so, one for each such field, and what the
// user can do; empty when no column fills a link field. Asked before the import and logged.
//   "Kolonnen "Husstand" er lagt på feltet Husstand, men denne import kan ikke lænke posterne
//    til CEN-1845 - de importeres uden lænke"
std::vector<std::string> unlinkableColumnLines(const FormDefinition& form, int groupNumber, const ImportRuleSet& rules);

// The values of one record for the group's fields 1..fieldCount. A blank value becomes "??" in
// an obligatory field; "-" becomes "??" there and blank elsewhere; a date that does not read
// stays as imported and adds the line "Datofejl i feltet <label> i post nr. <n>: <value>" to
// dateErrors. A letter field holding "??" becomes V, T, V or B as none, the first, the second or
// both marked fields hold data.
void foreignRecordValues(const GroupDefinition& group, const ForeignFieldFlags& flags,
                         const OneBasedArray<int, kDatabaseFields>& mapping, const ForeignRecordView& record,
                         int recordNumber, FieldValues& values, std::vector<std::string>& dateErrors);

// What the database made of one record of an import.
enum class RecordWritten {
    taken,    // the record is in the database (on the disk once the database is closed)
    refused,  // the record was not written (it does not fit a record); the import goes on
    stop,     // the database cannot be written any more (the disk refused it): the import ends
};

// Where the records of an import go: the new transcription's database and the log.
class ForeignRecordSink {
public:
    virtual ~ForeignRecordSink() = default;
    // Appends one record of the target group.
    virtual RecordWritten writeRecord(const FieldValues& values, int fieldCount) = 0;
    virtual void log(const std::string& line) = 0;
};

struct RecordImportResult {
    int written = 0;
    int writeErrors = 0;       // records the database refused one by one (the import goes on)
    bool stopped = false;      // the database could not be written any more: the import ended there
    int dateErrors = 0;        // dates kept as imported, each with its line in the log
    int dropped = 0;           // data lines that are no record
    int leftOut = 0;           // records after the first recordLimit, not imported
    bool secondLineMissing = false;  // the source ended inside a double-line record
    int otherSeparator = 0;    // lines with the other separator, read whole into column 1 (each logged)
};

// Imports the first recordLimit records of source (kEveryRecord: all), after skipCount lines and
// the header, into the target group: read to the end of the data with the same test of a record
// as the scan, so that the count the scan showed is the count written. The log gets each date
// error, each line with the other separator than the header's, and, at the end, the line "<n>
// poster importeret" (and " - <m> kunne ikke skrives" when some failed, " - de sidste <m> er
// udeladt" when the limit left records out, " - <m> linier med andet skilletegn" for those lines). A source that ends
// before its header is refused with "Læsefejl - importen opgives" and nothing is written. A
// record the sink answers with stop ends the import there (result.stopped), without the count.
Status importForeignRecords(const ImportRuleSet& rules, int skipCount, int recordLimit, const GroupDefinition& group,
                            MemberBuffer& source, ForeignRecordSink& sink, RecordImportResult& result,
                            const ReadProgress& progress);

// The four lines an import appends to the set-up log: the target group's number and title; the
// column count and the column names; the group's field count and export names; every field's
// column (numbers in two digits, names trimmed). Every name and every field is written, however
// many there are.
//   "03,Personer"   "02,Navn;Alder;"   "03,Navn;Alder;Type;"   "01,02,-1,"
std::vector<std::string> setupLogLines(int groupNumber, const GroupDefinition& group, const ImportRuleSet& rules,
                                       int columnCount);

}  // namespace vurn
