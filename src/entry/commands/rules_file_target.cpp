/*
 * Pairs the form definition with the transcription number, whose fixed-width padding is trimmed
 * off first.
 */
#include "entry/commands/rules_file_target.h"

#include "core/text.h"
#include "entry/commands/entry_states.h"

namespace vurn {

RulesFileTarget rulesFileTarget() {
    return rulesFileTargetOf(formDefinition(), std::string(trim(entryState().TranscriptionNumber)));
}

}  // namespace vurn
