#include "input/entry_aids.h"

#include "core/case_conversion.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

std::string capitals(std::string_view text, std::size_t width) {
    std::string result = fixedWidth(text, width);
    CAPS(result);
    return result;
}

// The entries of a list up to its first blank one.
int usedEntries(const RememberList& list) {
    int used = 0;
    while (used < kRememberEntries && !isBlank(list[used])) ++used;
    return used;
}

constexpr std::size_t kStepperDigits = 8;

}  // namespace

bool MATCH(std::string_view a, std::string_view b) {
    return capitals(a, kMatchWidth) == capitals(b, kMatchWidth);
}

bool entryBeginsWith(std::string_view entry, std::string_view typed) {
    if (typed.size() > entry.size()) return false;
    return capitals(entry.substr(0, typed.size()), typed.size()) == capitals(typed, typed.size());
}

std::vector<int> popupEntries(const RememberList& list, std::string_view fieldText) {
    std::string typed(trimRight(trimLeft(fieldText)));
    if (typed.size() > kRememberEntryWidth) typed.resize(kRememberEntryWidth);
    std::vector<int> shown;
    const int used = usedEntries(list);
    for (int i = 0; i < used && static_cast<int>(shown.size()) < kPopupLines; ++i) {
        const std::string_view entry = list[i];
        if (typed.empty() || MATCH(typed, entry.substr(0, typed.size()))) shown.push_back(i + 1);
    }
    return shown;
}

std::string popupLine(int lineNumber, std::string_view entry) {
    std::string line(1, lineNumber >= 1 && lineNumber <= 9 ? static_cast<char>('0' + lineNumber) : ' ');
    line += '\t';
    line += fixedWidth(entry, kRememberEntryWidth);
    return line;
}

int uniqueCompletion(const RememberList& list, std::string_view typed) {
    if (isBlank(typed)) return 0;
    int found = 0;
    const int used = usedEntries(list);
    for (int i = 0; i < used; ++i) {
        if (!entryBeginsWith(list[i], typed)) continue;
        if (found != 0) return 0;
        found = i + 1;
    }
    return found;
}

std::optional<std::string> steppedNumber(std::string_view text, int step) {
    std::size_t digitsFrom = text.size();
    while (digitsFrom > 0 && text[digitsFrom - 1] >= '0' && text[digitsFrom - 1] <= '9') --digitsFrom;
    const std::size_t digits = text.size() - digitsFrom;
    if (digits == 0 || digits > kStepperDigits) return std::nullopt;
    const std::optional<std::int32_t> value = readInteger(text.substr(digitsFrom));
    if (!value) return std::nullopt;
    const std::int32_t stepped = std::max<std::int32_t>(*value + step, 0);
    return std::string(text.substr(0, digitsFrom)) + std::to_string(stepped);
}

int rememberListOf(std::string_view keyword) {
    if (keyword.substr(0, 4) == "Kopi") return 0;
    const std::size_t colon = keyword.find(':');
    if (colon == std::string_view::npos) return 0;
    const std::optional<std::int32_t> number = readInteger(keyword.substr(colon + 1, 2));
    if (!number || !RememberListSet::inRange(*number)) return 0;
    return *number;
}

}  // namespace vurn
