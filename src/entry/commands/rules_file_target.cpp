#include "entry/commands/rules_file_target.h"

#include "core/text.h"
#include "entry/commands/entry_states.h"

namespace vurn {

RulesFileTarget rulesFileTarget() {
    RulesFileTarget target;
    target.transcriptionNumber = std::string(trim(entryState().TranscriptionNumber));
    target.group = [](int g) -> std::optional<RulesFileGroup> {
        const FormDefinition& form = formDefinition();
        if (g < 1 || g > form.dataGroupCount) return std::nullopt;
        const GroupDefinition& group = form.group(g);
        RulesFileGroup found;
        found.title = group.groupTitle;
        for (int f = 1; f <= std::min(group.fieldCount, kMaxFields); ++f) found.exportNames.push_back(group.fields.at(f).columnName);
        return found;
    };
    return target;
}

}  // namespace vurn
