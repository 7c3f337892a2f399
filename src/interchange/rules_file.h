#pragma once
// The rules file: the import rules of a foreign file, with the mapping onto the target group's
// fields, kept beside the import file under its name with ".imp". A cp1252 text file with CR LF
// line ends; numbers are right-aligned in fixed widths; the lines of each block are numbered.
//
//   Importregler for K1234                    the transcription number (8 characters)
//    3 Personer                               the data type (group) in 2, its title
//    1 post(er) skippes inden import          records to skip in 2
//    5 felter (incl. hjælpefelter) er i brug  n = fields in use - 1, in 2
//   Nr Type A1  A2 Navn                       (a reader also takes a file without this line)
//    1   1   4   5 Navn                       per field: k in 2, type, A1, A2 in 4, its name
//   Import filtre
//    1 og/,                                   per field: k in 2, the rule text
//   Importfeltnavne for reglerne
//    1 Fornavn...(60)Efternavn...(60)         per field: k in 2, N1 and N2 in 60 each
//    F F F F F                                the skip-if-blank flags, " T" or " F" each
//    3,Personer                               the data type again
//    2,Navn;Alder;                            the target group's export names
//    1, 4,Fornavn= Navn før [og/,]            per mapped database field k: k, the import field
//    0                                        the end
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/form_definition.h"
#include "core/status.h"
#include "interchange/import_rules.h"

namespace vurn {

// A group the rules may be for: its title and the export names of its fields, in order.
struct RulesFileGroup {
    std::string title;
    std::vector<std::string> exportNames;
};

// What the rules are written for and checked against.
struct RulesFileTarget {
    std::string transcriptionNumber;                                  // the current transcription
    std::function<std::optional<RulesFileGroup>(int group)> group;    // nothing for a group that does not exist
};

// The target of transcription `transcriptionNumber` (trimmed) of a form: its data groups with
// their export names. The form must outlive the target.
RulesFileTarget rulesFileTargetOf(const FormDefinition& form, std::string transcriptionNumber);

// The rules file of an import file: the same folder and name with ".imp" in place of its
// extension ("/data/b.csv" -> "/data/b.imp", "/data/b" -> "/data/b.imp").
std::string rulesFileName(std::string_view importPath);

// The whole file's bytes. InvalidArgument when a number does not fit its width (the file
// could not be read back as written).
Status composeRulesFile(const ImportRuleSet& rules, const RulesFileTarget& target, std::string& bytes);

// What reading a rules file came to.
struct RulesFileReading {
    bool complete = false;              // read to its closing line without an error
    bool fieldsMatch = false;           // its field list is the target group's
    ImportRuleSet rules;                // the rule set with the file read into it
    std::vector<std::string> warnings;  // the messages for the user, in order
};

// Reads the bytes of a rules file into a copy of current. The copy is to be used only when
// complete and fieldsMatch are both true.
RulesFileReading readRulesFile(std::string_view bytes, const ImportRuleSet& current, const RulesFileTarget& target);

// SAVE_RULES: writes the rules file of importPath whole (an existing one is replaced only by a
// complete new file). A failure is told by WARN.
void SAVE_RULES(std::string_view importPath, const ImportRuleSet& rules, const RulesFileTarget& target);

// The rules saved as a conversion or an import starts. Here the user has not asked for a save,
// and may have declined to load the rules file that is there: a file that holds other rules is
// replaced only when the user agrees to
//   "Filen /data/folk.imp indeholder andre importregler - må de erstattes af de nuværende?"
// (No keeps it, and the run goes on). A file that holds these rules already is left alone.
// True when the file holds these rules afterwards.
bool saveRulesAtStart(std::string_view importPath, const ImportRuleSet& rules, const RulesFileTarget& target);

// LOAD_RULES: reads the rules file at rulesPath; true when it was read completely and its field
// list matches the target group. Only then are the rules replaced; otherwise they stay as they
// were. Every failure is told by WARN.
bool LOAD_RULES(const std::string& rulesPath, ImportRuleSet& rules, const RulesFileTarget& target);

}  // namespace vurn
