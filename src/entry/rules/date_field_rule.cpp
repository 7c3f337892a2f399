#include "entry/rules/date_field_rule.h"

#include <string>

#include "core/case_conversion.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

// The work text a date is read from: its first 20 characters.
constexpr std::size_t kDateTextWidth = 20;

// An age as the sources give it, a whole number of years of at most three digits.
bool isPlainAge(std::string_view text) {
    const std::string_view age = trimRight(text);
    if (age.empty() || age.size() > 3) return false;
    for (char c : age) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + decimal(n); }

}  // namespace

void findDateReferences(const GroupDefinition& group, const GroupTexts& texts, int f, DateFieldInputs& inputs) {
    inputs.nowFieldText.reset();
    inputs.sourceYearText.reset();
    if (f > 1 && f - 1 <= group.fieldCount && keywordIs(group.fields.at(f - 1).keyword, "Now")) {
        inputs.nowFieldText = fieldText(texts, f - 1);
    }
    for (int other = 1; other <= group.fieldCount; ++other) {
        if (keywordIs(group.fields.at(other).keyword, "Kilde\xE5r")) inputs.sourceYearText = fieldText(texts, other);
    }
}

FieldOutcome dateFieldRule(const DateFieldInputs& inputs) {
    if (holdsUncertaintyMarker(inputs.text)) return {FieldEnding::Leave, std::nullopt, ""};
    std::string date(trimRight(inputs.text.substr(0, kDateTextWidth)));
    int referenceYear = 0;
    if (inputs.nowFieldText) {
        if (!isBlank(inputs.nowFieldText->substr(0, 9)) && date.empty()) {
            date = twoDigits(inputs.today.day) + twoDigits(inputs.today.month) + decimal(inputs.today.year);
        } else {
            referenceYear = inputs.today.year;
        }
    }
    if (date.empty()) return {};
    LOWCASE(date);
    if (inputs.sourceYearText) {
        // A source year that cannot be read leaves the reference year as it was.
        const std::string_view year = trimLeft(inputs.sourceYearText->substr(0, 7)).substr(0, 4);
        if (const auto read = readInteger(year)) referenceYear = *read;
    }
    if (inputs.ageField) {
        if (isPlainAge(date)) return {FieldEnding::Remember, date, ""};
        if (referenceYear == 0 && !inputs.nowFieldText) referenceYear = inputs.today.year;
    }
    const ShownDate shown = showDate(date, referenceYear, inputs.currentYear);
    const std::string written(trimLeft(shown.text));
    return {written.empty() ? FieldEnding::KeepFocus : FieldEnding::Remember, written, shown.warning};
}

}  // namespace vurn
