#include "entry/editing/mandatory_fields.h"

#include <algorithm>

#include "core/text.h"

namespace vurn {
namespace {

std::string_view textOf(const std::vector<std::string>& texts, int f) {
    return static_cast<std::size_t>(f) <= texts.size() ? std::string_view(texts[static_cast<std::size_t>(f - 1)])
                                                       : std::string_view();
}

bool isComputedByProgram(std::string_view keyword) {
    return startsWith(keyword, "ZRV") || startsWith(keyword, "Auto") || startsWith(keyword, "X");
}

}  // namespace

MandatoryCheck checkMandatoryFields(const GroupDefinition& group, const std::vector<std::string>& texts,
                                    FieldValues& values) {
    MandatoryCheck check;
    const int fields = std::clamp(group.fieldCount, 0, kMaxFields);
    for (int f = 1; f <= fields; ++f) {
        const std::string_view keyword = group.fields.at(f).keyword;
        if (isComputedByProgram(keyword) || startsWith(keyword, "AOopslag") || startsWith(keyword, "Kopi")) continue;
        const std::string_view text = trimLeft(textOf(texts, f));
        if (!isBlank(text)) check.empty = false;
        if (!sameText(text, values.at(f))) {
            values.at(f) = std::string(trimRight(text));
            check.modified = true;
        }
    }
    if (check.empty) return check;
    for (int f = 1; f <= fields; ++f) {
        const FieldDefinition& field = group.fields.at(f);
        if (isComputedByProgram(field.keyword)) continue;
        if (isBlank(textOf(texts, f)) && !isBlank(field.obligatory)) {
            check.passed = false;
            check.missingField = f;
            return check;
        }
    }
    return check;
}

}  // namespace vurn
