#pragma once
// Short group ids and the database header template, assigned anew at every build of the form
// from the group titles in group order (so they depend only on the titles and their order).
//
//   MAKEID: "Personer", "Personoplysninger", "Fødte" in this order give "pe ", "pr ", "fd ":
//   the title's first letter a-z and the first following letter a-z that makes the pair differ
//   from the ids before it. A census title "CEN-1801 Ribe" gives "01R" (the year's last two
//   digits and the first character after the year, in capitals), "CEN-1801" alone "01 ".
//
//   The header template: 488 characters that the record store writes into the header of a new
//   transcription database: "-------" and a blank (replaced by the transcription number), then
//   for data group g, from position 9 + 8 x (g - 1), the id followed by " -   ---"; each entry
//   overwrites the "---" of the one before it, so only the last data group keeps its "---".
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "core/one_based_array.h"

namespace vurn {

using GroupIds = OneBasedArray<std::string, kMaxGroups>;

constexpr std::size_t kGroupIdWidth = 3;
constexpr std::size_t kHeaderTemplateWidth = 488;

// The id of a group with this title (60 characters), given the ids assigned so far (blank for
// groups without one yet).
std::string MAKEID(std::string_view title, const GroupIds& assigned);

// Every data group's id, in group order; special groups keep a blank id.
GroupIds makeGroupIds(const FormDefinition& definition);

std::string makeHeaderTemplate(const FormDefinition& definition, const GroupIds& ids);

}  // namespace vurn
