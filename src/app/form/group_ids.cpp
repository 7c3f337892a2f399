#include "app/form/group_ids.h"

#include <algorithm>

#include "app/form/form_layout.h"
#include "core/case_conversion.h"
#include "core/text.h"

namespace vurn {
namespace {

bool takenByAnyGroup(const std::string& id, const GroupIds& assigned) {
    return std::any_of(assigned.begin(), assigned.end(), [&](const std::string& other) { return sameText(id, other); });
}

}  // namespace

std::string MAKEID(std::string_view title, const GroupIds& assigned) {
    const std::string lower = lowcase(fixedWidth(title, 60));
    std::string id(kGroupIdWidth, ' ');
    if (startsWith(lower, "cen-1")) {
        // The census form title: the year's last two digits, then the first character after it.
        const std::string_view afterYear = trimLeft(std::string_view(lower).substr(8));
        id = lower.substr(6, 2) + (afterYear.empty() ? ' ' : afterYear[0]);
        CAPS(id);
        return id;
    }
    const std::size_t end = trimRight(lower).size();
    int k = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = lower[i];
        if (c < 'a' || c > 'z') continue;
        k = std::min(k + 1, static_cast<int>(kGroupIdWidth));
        id = id.substr(0, static_cast<std::size_t>(k - 1)) + c;
        id.resize(kGroupIdWidth, ' ');
        if (takenByAnyGroup(id, assigned)) --k;
        if (k >= 2) break;
    }
    return id;
}

GroupIds makeGroupIds(const FormDefinition& definition) {
    GroupIds ids;
    ids.fill(std::string(kGroupIdWidth, ' '));
    const int groupCount = std::clamp(definition.groupCount, 0, kMaxGroups);
    for (int g = 1; g <= groupCount; ++g) {
        if (!isSpecialGroup(definition, g)) ids.at(g) = MAKEID(definition.group(g).groupTitle, ids);
    }
    return ids;
}

std::string makeHeaderTemplate(const FormDefinition& definition, const GroupIds& ids) {
    std::string header = fixedWidth("-------", kHeaderTemplateWidth);
    const int groupCount = std::clamp(definition.groupCount, 0, kMaxGroups);
    for (int g = 1; g <= groupCount; ++g) {
        if (isSpecialGroup(definition, g)) continue;
        const std::string entry = ids.at(g) + " -   ---";
        header.replace(static_cast<std::size_t>(8 + 8 * (g - 1)), entry.size(), entry);
    }
    return header;
}

}  // namespace vurn
