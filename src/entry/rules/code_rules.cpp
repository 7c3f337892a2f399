#include "entry/rules/code_rules.h"

#include <algorithm>

#include "core/case_conversion.h"
#include "core/text.h"
#include "entry/rules/entry_letter.h"

namespace vurn {
namespace {

// Keywords are compared as their 50 characters, trailing blanks included.
constexpr std::size_t kKeywordWidth = 50;

// The codes of a code keyword: its 50 characters after the leading "C", up to an import marker
// that may follow them ("CTVB,VTVB=3": the codes T, V and B).
std::string codesOf(std::string_view keyword) {
    const std::string codes = fixedWidth(keyword, kKeywordWidth).substr(1);
    return codes.substr(0, codes.find(','));
}

FieldOutcome emptied(FieldEnding ending) { return {ending, std::string(), ""}; }

FieldOutcome shown(std::string_view text) { return {FieldEnding::Remember, std::string(trimRight(text)), ""}; }

FieldOutcome asTyped() { return {FieldEnding::Leave, std::nullopt, ""}; }

}  // namespace

std::string firstNameForSexCode(const GroupDefinition& group, const GroupTexts& texts, int f) {
    for (int before = std::min(f, group.fieldCount + 1) - 1; before >= 1; --before) {
        if (!startsWith(group.fields.at(before).keyword, "Abc")) continue;
        const std::string_view name = fieldText(texts, before).substr(0, 100);
        if (startsWith(name, "\"")) return "";
        const std::size_t comma = name.find(',');
        return std::string(trim(comma == std::string_view::npos ? name : name.substr(comma + 1)));
    }
    return "";
}

SexCodeOutcome sexCodeRule(std::string_view text, std::string_view keyword, char sexOfFirstName) {
    const std::string typed = caps(std::string(trim(text)));
    if (holdsUncertaintyMarker(typed)) return {asTyped(), std::nullopt};
    const char letter = typed.empty() ? sexOfFirstName : typed[0];
    std::optional<char> setSex;
    if (letter == 'X' && !typed.empty()) setSex = ' ';
    if (codesOf(keyword).find(letter) == std::string::npos) return {emptied(FieldEnding::KeepFocus), setSex};
    return {shown(std::string(1, letter)), letter};
}

FieldOutcome codeListRule(std::string_view text, std::string_view keyword) {
    const std::string typed = caps(std::string(trim(text)));
    if (holdsUncertaintyMarker(typed)) return asTyped();
    const std::string k = fixedWidth(keyword, kKeywordWidth);
    // start: where the chosen code begins in k; 0 when no code is chosen.
    std::size_t start = 0;
    if (typed.empty()) {
        const std::size_t defaultMark = k.find(" &");
        if (defaultMark == std::string::npos) return asTyped();
        start = defaultMark + 2;
    } else if (const std::size_t code = k.find(" " + typed.substr(0, 1)); code != std::string::npos) {
        start = code + 1;
    } else if (const std::size_t code = k.find(" &" + typed.substr(0, 1)); code != std::string::npos) {
        start = code + 2;
    }
    // A code right after a lone "-" item is not offered ("C M - K": "k" is refused).
    if (start >= 3 && k.compare(start - 3, 2, " -") == 0) start = 0;
    if (start == 0) return emptied(FieldEnding::Leave);
    return shown(k.substr(start, k.find(' ', start) - start));
}

FieldOutcome twoLetterCodeRule(std::string_view text, std::string_view keyword) {
    std::string typed = caps(std::string(trim(text)));
    if (holdsUncertaintyMarker(typed)) return asTyped();
    const std::string codes = codesOf(keyword);
    if (typed.empty()) typed = codes.substr(0, 2);
    const std::size_t p = codes.find(typed[0]);
    if (p == std::string::npos) return emptied(FieldEnding::Leave);
    return shown(codes.substr(p, 2));
}

FieldOutcome oneLetterCodeRule(std::string_view text, std::string_view keyword) {
    std::string typed = caps(std::string(trim(text)));
    if (holdsUncertaintyMarker(typed)) return asTyped();
    const std::string codes = codesOf(keyword);
    const char letter = typed.empty() ? codes[0] : typed[0];
    if (codes.find(letter) == std::string::npos) return emptied(FieldEnding::Leave);
    return shown(std::string(1, letter));
}

std::optional<std::string> enteringDefault(const GroupDefinition& group, const GroupTexts& texts, int f) {
    if (f < 1 || f > group.fieldCount) return std::nullopt;
    const std::string& keyword = group.fields.at(f).keyword;
    if (!startsWith(keyword, "C") || startsWith(keyword, "CMK") || trimRight(keyword) == "CorrID") return std::nullopt;
    if (const std::optional<char> letter = entryLetterOfForm(group, texts, f)) return std::string(1, *letter);
    if (startsWith(keyword, "CJa")) return std::string("Ja");
    return keyword.substr(1, 1);
}

}  // namespace vurn
