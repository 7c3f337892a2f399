#pragma once
// The maps between the tabs of the tab host and the data groups they show. Only the data groups
// that are parts of the current transcription have a tab, in group order:
//
//   five data groups, groups 2 and 4 not in use -> tabs 1, 2, 3 show groups 1, 3, 5;
//   TabOfGroup = {1, 0, 2, 0, 3}, GroupOfTab = {1, 3, 5, 0, ...}
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "core/one_based_array.h"

namespace vurn {

using PartFlags = OneBasedArray<bool, kMaxGroups>;

struct TabMaps {
    OneBasedArray<int, kMaxGroups> TabOfGroup{};  // per group: its tab (1 = the first), 0 = none
    OneBasedArray<int, kMaxGroups> GroupOfTab{};  // per tab: its group, 0 beyond the last tab
    int tabCount = 0;
};

// The tabs of the data groups in use. group1AlwaysInUse: the relayout counts group 1 as in use
// whatever its flag says; the rebuild at the opening of a transcription follows the flags.
TabMaps makeTabMaps(const FormDefinition& definition, const PartFlags& partInUse, bool group1AlwaysInUse);

// The group a group is linked to (child or parent) as a positive group number, or 0 when it is
// not linked or the link lies outside the definition's groups.
int linkedGroup(const FormDefinition& definition, int group);

// A tab's caption after a rebuild: "Fødsel og " before a title beginning "Dåb", "Død og " before
// one beginning "Begra", else the title; without trailing blanks, at most 100 characters.
std::string rebuildTabCaption(std::string_view groupTitle);

}  // namespace vurn
