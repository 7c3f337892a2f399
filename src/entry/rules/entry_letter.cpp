#include "entry/rules/entry_letter.h"

#include "core/text.h"

namespace vurn {
namespace {

constexpr std::string_view kMarker = ",VTVB=";
constexpr std::string_view kLetters = "VTVB";

}  // namespace

EntryLetterMark entryLetterMarkOf(std::string_view keyword) {
    const std::size_t marker = keyword.find(kMarker);
    if (marker == std::string_view::npos || marker + kMarker.size() >= keyword.size()) return EntryLetterMark::None;
    switch (keyword[marker + kMarker.size()]) {
        case '0': return EntryLetterMark::Date;
        case '1': return EntryLetterMark::First;
        case '2': return EntryLetterMark::Second;
        case '3': return EntryLetterMark::Letter;
        default: return EntryLetterMark::None;
    }
}

bool markedFieldHoldsData(std::string_view value) {
    const std::string_view shown = trim(value);
    return !shown.empty() && shown != "-";
}

char entryLetter(bool firstHoldsData, bool secondHoldsData) {
    return kLetters[(firstHoldsData ? 1U : 0U) + (secondHoldsData ? 2U : 0U)];
}

std::optional<char> entryLetterOfForm(const GroupDefinition& group, const GroupTexts& texts, int f) {
    if (f < 1 || f > group.fieldCount || entryLetterMarkOf(group.fields.at(f).keyword) != EntryLetterMark::Letter)
        return std::nullopt;
    bool first = false, second = false;
    for (int k = 1; k <= group.fieldCount; ++k) {
        const EntryLetterMark mark = entryLetterMarkOf(group.fields.at(k).keyword);
        if (!markedFieldHoldsData(fieldText(texts, k))) continue;
        if (mark == EntryLetterMark::First) first = true;
        if (mark == EntryLetterMark::Second) second = true;
    }
    return entryLetter(first, second);
}

}  // namespace vurn
