#include "app/form/tab_maps.h"

#include <algorithm>
#include <cstdlib>

#include "core/text.h"

namespace vurn {

TabMaps makeTabMaps(const FormDefinition& definition, const PartFlags& partInUse, bool group1AlwaysInUse) {
    TabMaps maps;
    const int dataGroups = std::clamp(definition.dataGroupCount, 0, kMaxGroups);
    for (int g = 1; g <= dataGroups; ++g) {
        if (!partInUse.at(g) && !(g == 1 && group1AlwaysInUse)) continue;
        ++maps.tabCount;
        maps.TabOfGroup.at(g) = maps.tabCount;
        maps.GroupOfTab.at(maps.tabCount) = g;
    }
    return maps;
}

int linkedGroup(const FormDefinition& definition, int group) {
    const int link = std::abs(definition.group(group).groupLink);
    return link >= 1 && link <= std::min(definition.groupCount, kMaxGroups) ? link : 0;
}

std::string rebuildTabCaption(std::string_view groupTitle) {
    std::string caption(trimRight(groupTitle));
    if (startsWith(caption, "D\xE5" "b")) {
        caption = "F\xF8" "dsel og " + caption;
    } else if (startsWith(caption, "Begra")) {
        caption = "D\xF8" "d og " + caption;
    }
    return std::string(trimRight(std::string_view(caption).substr(0, 100)));
}

}  // namespace vurn
