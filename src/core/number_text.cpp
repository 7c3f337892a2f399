#include "core/number_text.h"

#include <limits>

#include "core/text.h"

namespace vurn {

std::optional<std::int32_t> readInteger(std::string_view text) {
    const std::string_view t = trim(text);
    if (t.empty()) return 0;
    std::size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    if (i == t.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        value = value * 10 + (t[i] - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::vector<std::int32_t> readIntegerList(std::string_view text) { return readIntegerItems(text).numbers; }

IntegerItems readIntegerItems(std::string_view text) {
    IntegerItems items;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
        if (i == text.size()) break;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
        const auto n = readInteger(text.substr(i, end - i));
        if (!n) {
            items.allNumbers = false;
            break;
        }
        items.numbers.push_back(*n);
        i = end;
    }
    return items;
}

}  // namespace vurn
