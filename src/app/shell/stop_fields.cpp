#include "app/shell/stop_fields.h"

#include "core/text.h"

namespace vurn {

bool isAutoField(const FieldDefinition& field) {
    return startsWith(field.keyword, "Kopi:") || startsWith(field.keyword, "X") || startsWith(field.keyword, "Auto");
}

StopFlagsByGroup autoFieldFlags(const FormDefinition& definition) {
    StopFlagsByGroup flags;
    for (NoStopFlags& group : flags) group.fill(false);
    for (int g = 1; g <= definition.groupCount && g <= kMaxGroups; ++g) {
        const GroupDefinition& group = definition.group(g);
        for (int f = 1; f <= group.fieldCount && f <= kNoStopFields; ++f) {
            flags.at(g).at(f) = isAutoField(group.fields.at(f));
        }
    }
    return flags;
}

}  // namespace vurn
