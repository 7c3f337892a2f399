#include "entry/project/parts_in_use.h"

#include <algorithm>

#include "core/case_conversion.h"
#include "core/text.h"

namespace vurn {

bool isSingleCensusForm(const FormDefinition& definition) {
    if (definition.groupCount < 1) return false;
    const GroupDefinition& group = definition.group(1);
    for (int f = 1; f <= std::min(group.fieldCount, kMaxFields); ++f) {
        if (fixedWidth(group.fields.at(f).keyword, 6) == "Del   ") return true;
    }
    return false;
}

OneBasedArray<bool, kMaxGroups> partsInUseAtOpening(std::string_view sourceForm, const FormDefinition& definition,
                                                    bool singleCensusForm) {
    OneBasedArray<bool, kMaxGroups> inUse{};
    if (trimRight(sourceForm) == "Alle") {
        inUse.fill(true);
        return inUse;
    }
    // Blank-padded by one more character, so that a name that ends the text is followed by a blank.
    const std::string text = caps(fixedWidth(sourceForm, sourceForm.size() + 1));
    const int lastDataGroup = std::min({definition.dataGroupCount, definition.groupCount, kMaxGroups});
    for (int g = 2; g <= lastDataGroup; ++g) {
        const std::string title = fixedWidth(definition.group(g).groupTitle, 60);
        std::string name = singleCensusForm ? title.substr(0, 30) : title.substr(0, std::min<std::size_t>(title.find(' '), 30));
        name = caps(std::string(trimRight(name)));
        inUse.at(g) = !name.empty() && text.find(name + " ") != std::string::npos;
    }
    inUse.at(1) = true;
    return inUse;
}

}  // namespace vurn
