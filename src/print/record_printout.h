#pragma once
// A run of records of one group as running text, one block per record: each printed field is
// its label and its value, the labels grouped under the headings that the definition writes
// into the labels ("Far:Navn", "Bolig:Ejer;Navn"). Fields before the group's heading run (or
// up to its last "Husk" field) form a remembered block that is printed only when it changed
// since the record before, or at the top of a page. Every page starts with the form title and
// a line naming the transcription, its place and the group, and ends with "- side N -" on its
// foot line, a band no other line reaches into.
//
// A record is kept on one page: one that would run into the foot band starts a new page when
// it fits on a page of its own. A value too long for the line is cut at the last blank that
// fits (a word with no such blank at the last character that fits), and a record taller than a
// page goes on on the next page under the page's title lines, so every value reaches the paper
// whole; the record after it prints its remembered block and heading run again.
#include <string>
#include <vector>

#include "print/documentation_printout.h"
#include "print/list_printouts.h"
#include "print/print_page.h"

namespace vurn {

struct PrintOptions {
    bool shownColumnsOnly = false;    // 1207 "Kun data fra de viste kolonner"
    bool leaveOutRemarks = false;     // 1214 "Alle bemærkninger udelades"
    bool allFilledFields = true;      // 1209 "Alle udfyldte felter"
    bool allFields = false;           // 1210 "Alle felter (også de tomme)"
    bool highlightAutomatic = false;  // 1211 the group's "Auto" field "... fremhæves"
    bool highlightNames = false;      // 1212 "Navne fremhæves"
    bool highlightAllData = true;     // 1213 "Alle data (pånær bemærkninger) fremhæves"
};

struct RecordPrintField {
    std::string label;          // 80: the definition's label
    std::string name;           // 50: the keyword ("Auto", "Husk", "Bem", "Abc", "Kopi", "X+ref", ...)
    bool passedOver = false;    // the definition's column name begins with a blank
    bool shownColumn = false;   // one of the table view's shown columns
};

// Where the records come from: the group being printed and the group linked below it.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // Record n (1-based) of the group: its values (field 1 first) and its count of linked records.
    virtual bool record(int n, std::vector<std::string>& values, int& linkedCount) = 0;
    // Record n of the linked group, and how many records that group holds.
    virtual bool linkedRecord(int n, std::vector<std::string>& values) = 0;
    virtual int linkedRecordCount() = 0;
};

struct RecordPrintout {
    std::string formTitle;              // 60
    PrintEdition edition = PrintEdition::Census;
    std::string transcriptionNumber;    // 8
    std::string parish, hundred, county, period;  // of the documentation
    std::string groupTitle;             // 60
    std::vector<RecordPrintField> fields;        // the group's fields, in order
    std::vector<RecordPrintField> linkedFields;  // the fields of the group linked below it
    int first = 1;
    int last = 1;
    PrintOptions options;
};

// "<number>_<group title up to its first ')' or blank>_nr.<first>[-<last>]": the job's name.
std::string recordDocumentName(const RecordPrintout& printout);

// The whole job, from STARTDOCUMENT to ENDDOCUMENT; the page must be open (startPrint).
void printRecords(PrintPage& page, const RecordPrintout& printout, RecordSource& source, const PrintFont& font);

// The parts of a label of the group's own fields (after everything from its first "(" on is
// dropped): "Far:Bolig;Navn" has heading "Far", subheading "Bolig" and label "Navn:".
struct LabelParts {
    std::string heading;     // empty: none
    std::string subheading;  // empty: none
    std::string label;       // ends in exactly one ':'
};
LabelParts labelParts(std::string_view label, bool registerEdition);

}  // namespace vurn
