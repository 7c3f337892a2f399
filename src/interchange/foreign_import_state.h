#pragma once
// One foreign-file import as the import panel carries it, from the scan of the chosen file to
// the last record written. The import command fills the source and the scan; the panel's steps
// fill the rest. The rules, the column map, the target group and the fields in use are the
// ImportRuleSet's (ImportRulesState), not repeated here.
#include <string>

#include "interchange/foreign_file.h"

namespace vurn {

struct ForeignImport {
    std::string numberBeforeImport;  // the transcription the start page named when the command began
    std::string importFilePath;      // the chosen file; the package for a zip import
    bool zip = false;                // importFilePath is a zip package
    std::string memberName;          // the chosen member of the package
    std::string sourceDescription;   // the file, or after a conversion "<member> i pakken <package>"
    ForeignScan scan;                // what the scan of the source found: columns, first and last record, count
    std::string partName;            // the documentation's part field: names the target group
    int selectedRow = -1;            // the row of the column list taken with "Udfør"; -1 none
    bool worked = false;             // a row was taken, rules loaded or a rule set up: the set-up log is written
    int importSourceField = 0;       // the documentation's "Import source" field; 0 none
    int importRemarkField = 0;       // the documentation's "Import bem" field; 0 none
    std::string importRemark;        // the text written into "Import bem"
    bool rulesFileSaved = false;     // this import wrote its rules file: a later run saves over it unasked
    std::string chosenColumnName;    // the name of the column last chosen in the column list, before any "="
    std::string replaceAgreed;       // the database file the user let this import replace at "Udfør": not asked again
};

}  // namespace vurn
