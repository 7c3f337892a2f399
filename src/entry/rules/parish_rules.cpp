#include "entry/rules/parish_rules.h"

#include <algorithm>

#include "core/text.h"

namespace vurn {
namespace {

std::string withCapitalFirst(std::string_view text) {
    std::string shown(trimRight(text));
    upperCaseAt(shown, 0);
    return shown;
}

}  // namespace

ParishFieldStep parishFieldRule(const GroupDefinition& group, const GroupTexts& texts, int f, std::string_view text) {
    ParishFieldStep step;
    const std::string& keyword = group.fields.at(f).keyword;
    if (keywordIs(keyword, "Sogn") || keywordIs(keyword, "Herred") || keywordIs(keyword, "Amt")) {
        const std::string shown = withCapitalFirst(text);
        step.outcome.shownText = shown;
        if (!keywordIs(keyword, "Sogn") || shown.empty()) return step;
        ParishLookupRequest request{std::string(trimRight(std::string_view(shown).substr(0, 40))), ""};
        for (int other = 1; other <= group.fieldCount; ++other) {
            if (keywordIs(group.fields.at(other).keyword, "Sognekode")) {
                request.code = std::string(trimRight(fieldText(texts, other).substr(0, 5)));
            }
        }
        step.lookup = std::move(request);
        return step;
    }
    if (isBlank(text)) return step;
    ParishLookupRequest request{"", std::string(trimRight(text.substr(0, 6)))};
    for (int other = 1; other <= group.fieldCount; ++other) {
        if (keywordIs(group.fields.at(other).keyword, "Sogn")) {
            request.name = std::string(trimRight(fieldText(texts, other).substr(0, 40)));
            break;
        }
    }
    step.lookup = std::move(request);
    step.notFoundWarning = "Jeg kan ikke finde sognet til udfyldelse af sognenummeret";
    return step;
}

LabelFill fillByLabel(const GroupDefinition& group, const std::vector<ParishAnswer>& answers, int nextField) {
    LabelFill filled{{}, nextField};
    for (const ParishAnswer& answer : answers) {
        const std::string_view name = trimRight(answer.name);
        if (name.empty()) break;
        for (int f = 1; f <= group.fieldCount; ++f) {
            if (!startsWith(group.fields.at(f).label, name)) continue;
            filled.fills.push_back({f, std::string(trim(answer.value))});
            filled.nextField = std::max(filled.nextField, f);
            break;
        }
    }
    return filled;
}

}  // namespace vurn
