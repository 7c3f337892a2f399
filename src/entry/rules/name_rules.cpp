#include "entry/rules/name_rules.h"

#include <algorithm>

#include "core/case_conversion.h"
#include "core/text.h"

namespace vurn {
namespace {

// The first name of a person name: the text after its first comma, left-adjusted, or the whole
// name; at most 100 characters. "Hansen, Peter" -> "Peter".
std::string firstNameOf(std::string_view name) {
    const std::size_t comma = name.find(',');
    const std::string_view first = comma == std::string_view::npos ? name : trimLeft(name.substr(comma + 1));
    return std::string(trimRight(first.substr(0, 100)));
}

bool isNameSeparator(char c) { return c == ' ' || c == '-'; }

}  // namespace

NameOutcome nameRule(std::string_view text, std::string_view nameWords, std::optional<std::string_view> sexFieldText) {
    std::string name(trimRight(text));
    // Each word is looked for with a blank on both sides.
    const std::string smallWords = std::string(trimRight(nameWords)) + " ";
    const auto capitaliseWord = [&](std::size_t begin, std::size_t end) {  // the word name[begin, end)
        const std::string framed = " " + name.substr(begin, end - begin) + " ";
        if (begin < name.size() && smallWords.find(framed) == std::string::npos) upperCaseAt(name, begin);
    };
    // From the end towards the front; wordEnd is one past the last character of the word being
    // read, 0 right after a separator until the next word's last character is met.
    std::size_t wordEnd = name.size();
    for (std::size_t i = name.size() >= 2 ? name.size() - 1 : 0; i-- > 0;) {
        if (isNameSeparator(name[i])) {
            capitaliseWord(i + 1, std::max(wordEnd, i + 1));
            wordEnd = 0;
        } else if (wordEnd == 0) {
            wordEnd = i + 1;
        }
    }
    if (!name.empty()) capitaliseWord(0, wordEnd);

    NameOutcome outcome;
    outcome.firstName = firstNameOf(name);
    if (sexFieldText) {
        const std::string sex = caps(std::string(trimLeft(sexFieldText->substr(0, 39))));
        outcome.fillSexField = sex.empty() || (sex[0] != 'M' && sex[0] != 'K' && sex[0] != 'U');
    }
    outcome.text = std::move(name);
    return outcome;
}

std::optional<std::string_view> sexFieldAfter(const GroupDefinition& group, const GroupTexts& texts, int f) {
    if (f < 1 || f + 1 > group.fieldCount) return std::nullopt;
    const std::string& keyword = group.fields.at(f + 1).keyword;
    if (!keywordIs(keyword, "CMKU") && !keywordIs(keyword, "CMK")) return std::nullopt;
    return fieldText(texts, f + 1);
}

std::string firstWordRule(std::string_view text) {
    std::string shown(trimRight(text));
    upperCaseAt(shown, 0);
    const std::size_t firstBlank = shown.find(' ');
    const std::size_t wordEnd = firstBlank == std::string::npos ? shown.size() : firstBlank;
    for (std::size_t j = 1; j + 1 < wordEnd; ++j) {
        if (shown[j] == '-') upperCaseAt(shown, j + 1);
    }
    return shown;
}

}  // namespace vurn
