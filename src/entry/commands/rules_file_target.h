#pragma once
// What the import rules file of the current transcription is written for and checked against:
// the transcription number and the data groups of the form with their export names.
#include "interchange/rules_file.h"

namespace vurn {

RulesFileTarget rulesFileTarget();

}  // namespace vurn
