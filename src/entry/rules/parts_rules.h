#pragma once
// The parts of a source named in its parts field (keyword "Del": one part, "Dele": several,
// "Skema": one census form). A parts text is the names of the parts separated by single
// blanks: for several parts each name is the beginning of the data group's title up to and
// including its first ")", or else its first word; for one part it is the group's whole title.
//
// These are the checking steps of ASK_DELE. Its window half reads the field, reads which parts
// already hold records (a read-only look at the transcription's database file), shows the
// part-choice dialog when partsDialogOffered says so and writes chosenPartsText back.
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "core/one_based_array.h"

namespace vurn {

// The name a parts text uses for a group title: "CEN-1845-Person" -> "CEN-1845-Person" for one
// part; "Dåb (fødte) 1814-" -> "Dåb (fødte)" and "Viede 1814-" -> "Viede" for several.
std::string partName(std::string_view groupTitle, bool singlePart);

// The data groups after group 1 that the parts text names; with one part only the first group
// (in group order) whose title begins with the text (case ignored) is named.
struct NamedParts {
    OneBasedArray<bool, kMaxGroups> named;  // per group: the text names it
    bool found = false;                     // the text names at least one group
};
NamedParts partsNamedInText(std::string_view partsText, const FormDefinition& definition, bool singlePart);

// The linked group a parts text names together with the group it hangs under, which the part
// choice brings along with it: "CEN-1845 CEN-1845-Person" -> the group "CEN-1845-Person". 0 when
// the text names any other set of groups.
int linkedPartNamedWithItsParent(std::string_view partsText, const FormDefinition& definition);

// Whether the part-choice dialog is shown: only while no part after the first holds records,
// and then when the text names no part or the dialog was asked for (a click on the field).
bool partsDialogOffered(bool laterPartsHoldRecords, bool found, bool forceDialog);

// The parts text written back after the dialog's OK: the names of the groups in use from group 2
// on, in group order, separated by single blanks.
std::string chosenPartsText(const FormDefinition& definition, const OneBasedArray<bool, kMaxGroups>& partInUse,
                            bool singlePart);

}  // namespace vurn
