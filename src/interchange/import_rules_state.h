#pragma once
// The state of the import rules while the program runs: the rule set of the current import and
// the sample record the rules dialog shows values of.
#include "core/installed_state.h"
#include "interchange/import_rules.h"

namespace vurn {

struct ImportRulesState {
    ImportRuleSet rules;                              // the rules of the current import
    ImportRecord firstRecord = blankImportRecord();   // the first record of the import file as the preview read it
};

// The installed ImportRulesState, which the import panel and the rules dialog share.
inline ImportRulesState& importRules() { return installed<ImportRulesState>(); }

}  // namespace vurn
