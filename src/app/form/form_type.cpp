#include "app/form/form_type.h"

#include <algorithm>

#include "core/case_conversion.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kBookKindWidth = 20;
constexpr std::size_t kWordListWidth = 60;
constexpr std::size_t kAlternativeLabelWidth = 60;
constexpr std::size_t kAlternativeWidth = 20;
constexpr int kFormIndexOfOldTownForms = 4;
constexpr int kFirstCensusOfNewTownForms = 1870;

}  // namespace

FormTypeChoice chooseFormType(std::string_view description, std::string_view wordList) {
    FormTypeChoice choice;
    const std::string text(description.substr(0, description.find('\0')));
    if (isBlank(text)) return choice;
    choice.described = true;
    const std::size_t blank = text.find(' ');
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank);
    choice.bookKind = fixedWidth(trimLeft(rest), kBookKindWidth);
    choice.clearWordList = isBlank(choice.bookKind);
    std::string first = choice.bookKind.substr(0, 1);
    CAPS(first);
    choice.bookKind[0] = first[0];
    if (startsWith(text, "CEN-1")) {
        const auto year = readInteger(fixedWidth(text, 8).substr(4, 4));
        choice.censusYearUnreadable = !year;
        choice.censusYear = year.value_or(kNoCensusYear);
    }
    const std::string kind = caps(choice.bookKind);
    std::string list = choice.clearWordList ? std::string() : caps(fixedWidth(wordList, kWordListWidth));
    while (!isBlank(list) && !isBlank(kind)) {
        const std::string word = list.substr(0, std::min(list.find(' '), kBookKindWidth));
        if (startsWith(kind, word)) break;
        list.erase(0, std::min(list.size(), word.size() + 1));
        ++choice.formIndex;
    }
    if (choice.formIndex == 2 && choice.censusYear < kFirstCensusOfNewTownForms) {
        choice.formIndex = kFormIndexOfOldTownForms;
    }
    return choice;
}

std::string labelAlternative(std::string_view label, int formIndex) {
    std::string left(label.substr(0, kAlternativeLabelWidth));
    if (const std::size_t colon = left.find(':'); colon != std::string::npos) {
        left = std::string(trimLeft(std::string_view(left).substr(colon + 1)));
    }
    std::string candidate;
    for (int n = 0; n < std::max(1, formIndex); ++n) {
        const std::size_t bar = left.find('|');
        candidate = left.substr(0, std::min(bar, kAlternativeWidth));
        if (bar != std::string::npos) left.erase(0, bar + 1);
    }
    if (const std::size_t colon = candidate.find(':'); colon != std::string::npos) candidate.resize(colon);
    return std::string(trimRight(candidate));
}

FormTypeLabels chooseLabels(const FormDefinition& definition, int formIndex) {
    FormTypeLabels result;
    const int groupCount = std::clamp(definition.groupCount, 0, kMaxGroups);
    for (int g = 1; g <= groupCount; ++g) {
        const int fieldCount = std::clamp(definition.group(g).fieldCount, 0, kMaxFields);
        for (int f = 1; f <= fieldCount; ++f) {
            const FieldDefinition& field = definition.field(g, f);
            if (field.label.find('|') == std::string::npos) continue;
            LabelChoice choice{g, f, labelAlternative(field.label, formIndex)};
            const std::string& keyword = field.keyword;
            if (g == definition.docGroup && !choice.text.empty() &&
                (sameText(keyword, "Gade") || sameText(keyword, "Sogn") || sameText(keyword, "By"))) {
                result.parishLookupLetter = choice.text[0];
            }
            result.labels.push_back(std::move(choice));
        }
    }
    return result;
}

}  // namespace vurn
