#include "entry/rules/field_frame.h"

#include <algorithm>

#include "core/case_conversion.h"
#include "core/number_text.h"
#include "core/text.h"
#include "input/entry_aids.h"

namespace vurn {
namespace {

// The window text a field hands to the rules: at most 1999 characters.
constexpr std::size_t kWindowTextWidth = 1999;

}  // namespace

std::string_view fieldText(const GroupTexts& texts, int f) {
    if (f < 1 || static_cast<std::size_t>(f) > texts.size()) return {};
    return texts[static_cast<std::size_t>(f - 1)];
}

bool keywordIs(std::string_view keyword, std::string_view word) { return trimRight(keyword) == word; }

void upperCaseAt(std::string& text, std::size_t i) {
    if (i >= text.size()) return;
    std::string letter(1, text[i]);
    CAPS(letter);
    text[i] = letter[0];
}

WorkText cutOverLength(std::string_view windowText, int fieldLength) {
    const std::string_view text = trimRight(windowText.substr(0, kWindowTextWidth));
    if (fieldLength < 1 || text.size() <= static_cast<std::size_t>(fieldLength)) return {std::string(text), ""};
    const auto length = static_cast<std::size_t>(fieldLength);
    return {std::string(text.substr(0, length)), overLengthWarning(text, length)};
}

std::string overLengthWarning(std::string_view text, std::size_t length) {
    length = std::min(length, text.size());
    const std::size_t keptShown = length > 11 ? length - 11 : 0;
    return "Teksten er for lang - alt efter * droppes\r......\r" + std::string(text.substr(keptShown, length - keptShown)) +
           " * " + std::string(text.substr(length));
}

FieldRule chooseFieldRule(const FieldDefinition& field, std::string_view workText, bool dataGroup) {
    const std::string_view k = field.keyword;
    if (trimRight(workText) == "=") return FieldRule::PreviousValue;
    if (startsWith(k, "UserID") || startsWith(k, "CorrID")) return FieldRule::UserId;
    if (startsWith(k, "DocID")) return FieldRule::DocId;
    if (!startsWith(workText, "\"")) {
        if (startsWith(k, "Abc")) return FieldRule::Name;
        if (startsWith(k, "A:")) return FieldRule::FirstWord;
    }
    if (field.typeCode == "Dato    " || field.typeCode == "Alder   ") return FieldRule::DateOrAge;
    if (!dataGroup && (keywordIs(k, "Sogn") || keywordIs(k, "Herred") || keywordIs(k, "Amt") ||
                       startsWith(k, "Sognekode"))) {
        return FieldRule::Parish;
    }
    if (keywordIs(k, "CMKU") || keywordIs(k, "CMK")) return FieldRule::SexCode;
    if (startsWith(k, "C ")) return FieldRule::CodeList;
    if (startsWith(k, "CJa")) return FieldRule::TwoLetterCode;
    if (startsWith(k, "C")) return FieldRule::OneLetterCode;
    if (keywordIs(k, "Sti")) return FieldRule::DataFolder;
    if (keywordIs(k, "Del")) return FieldRule::SinglePart;
    if (keywordIs(k, "Dele")) return FieldRule::SeveralParts;
    if (keywordIs(k, "Periode")) return FieldRule::Period;
    if (!dataGroup && startsWith(k, "Skema")) return FieldRule::SourceForm;
    return FieldRule::Plain;
}

FieldOutcome plainRule(std::string_view workText) {
    FieldOutcome outcome;
    if (startsWith(workText, " ")) outcome.shownText = std::string(trim(workText));
    return outcome;
}

RememberStep rememberStep(std::string_view keyword, std::string_view finalText) {
    const int list = rememberListOf(keyword);
    return {!isBlank(finalText), list > 0 ? std::optional<int>(list) : std::nullopt};
}

}  // namespace vurn
