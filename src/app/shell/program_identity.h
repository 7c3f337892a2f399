#pragma once
// Who the running program is: its folders, its name and the edition that name gives, its log
// file and its definition file. LOAD_DEFS works them out once, at the start of the run, from
// the executable's own path; nothing changes them afterwards.
//
// The edition is the part of the executable's name after its first "_":
//
//   program name   EditionCode  EditionLabel  census  register  EditionDigits
//   VURN_cenA      "cenA_ "     "Cena  "      yes     no        "A "
//   VURN_regB      "regB_ "     "Regb  "      no      yes       "B "
//   VURN_reg       "reg_  "     "Reg   "      no      yes       "  "
//   VURN_census    "census"     "Census"      yes     no        "SU"   (6 characters: no "_")
//   VURN           "VURN_ "     "Vurn  "      no      no        "--"   (no "_": the whole name)
//
// EditionCode begins the names of the project base and the parish list, which are files of the
// users' data: it keeps exactly this form, the missing "_" of a long edition part included.
#include <string>
#include <string_view>

namespace vurn {

struct ProgramIdentity {
    std::string StartFolder;           // the current folder at start, with a trailing "/"
    std::string ProgramFolder;         // the folder of the executable (as started, links not followed), trailing "/"
    std::string ProgramName;           // the executable's file name without folder and extension, case kept
    std::string EditionCode = "      ";  // 6: the edition part, trimmed, + "_", cut to 6 and blank-padded
    std::string EditionLabel = "      ";  // 6: the first 6 characters of the edition part, first upper, rest lower case
    bool IsRegisterEdition = false;    // the upper-cased edition part begins "REG" (tested first)
    bool IsCensusEdition = false;      // the upper-cased edition part begins "CEN"
    std::string EditionDigits = "--";  // 2: the two characters after "REG" or "CEN", "--" for other editions
    std::string LogPath;               // the log file: StartFolder + ProgramName + ".log"
    std::string LogDate;               // 16: the start date as a written date (" 5 maj 2025" and blanks)
    int CurrentYear = 0;               // the year of the start date; dates may not lie after it
    std::string DefinitionPath;        // where the definition file was looked for
};

// Sets EditionCode, EditionLabel, the two edition flags and EditionDigits from the program name.
void deriveEdition(std::string_view programName, ProgramIdentity& identity);

// A date written as dates are written everywhere in the program, in 16 characters: the day
// right-aligned in 2, the month's blank-framed abbreviation, the year in 4 digits.
//   logDateText(2025, 5, 5) == " 5 maj 2025     "
std::string logDateText(int year, int month, int day);

// The log's first line: "VURN_cenA - logfil  5 maj 2025     ".
std::string logHeaderLine(const ProgramIdentity& identity);

}  // namespace vurn
