#pragma once
// The first step of the start: who the program is, its log file, its definition file.
//
//   /opt/vurn/VURN_cenA started in /home/anna/vurn/:
//     ProgramFolder "/opt/vurn/", ProgramName "VURN_cenA", EditionCode "cenA_ ",
//     log /home/anna/vurn/VURN_cenA.log (locked, emptied, its header written),
//     definition /opt/vurn/VURN_cenAdef.csv (else /home/anna/vurn/VURN_cenAdef.csv)
#include <string>

#include "core/form_definition.h"
#include "app/shell/log_file.h"
#include "app/shell/program_identity.h"

namespace vurn {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The message of a log file that another running copy holds or that cannot be written.
std::string logRefusedMessage(const std::string& logPath);
// The box when the start folder's name holds a character the programs cannot write (it shows
// as '?' in startFolder).
std::string unnamableStartFolderMessage(const std::string& startFolder);

// LOAD_DEFS with its inputs given: the executable's path as it was started and today's date;
// the current folder is the start folder. Fills identity, opens log and
// reads the definition. False, after the warning that says why, when the log cannot be had or
// the definition is rejected; false without a word when the executable's path is unknown.
bool loadDefinitions(const std::string& executablePath, const CalendarDate& today,
                     ProgramIdentity& identity, LogFile& log, FormDefinition& definition);

}  // namespace vurn
