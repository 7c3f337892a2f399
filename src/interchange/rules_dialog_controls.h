#pragma once
// The controls of the import rules dialog (186) that carry no control id and are found by their
// names; every other control is named in dialogs/d186.h.
#include <string_view>

namespace vurn::rules_dialog {

// The rule choices (radio buttons) without a control id.
constexpr std::string_view kChoiceMultipleSplitName = "radioRuleMultipleSplit";
constexpr std::string_view kChoiceDoubleLineName = "radioRuleDoubleLine";
constexpr std::string_view kChoiceNameSplitName = "radioRuleNameSplit";

}  // namespace vurn::rules_dialog
