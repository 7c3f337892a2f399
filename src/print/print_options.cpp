/*
 * Turns a record selection and the margins into the texts and numbers that the print dialogs show,
 * and reads a typed margin back. Each function works from its arguments alone, and both margin
 * texts are held to five characters.
 */
#include "print/print_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text.h"

namespace vurn {

RangeTexts rangeTexts(const TableSelection& s) {
    RangeTexts texts{"De udvalgte poster er", ""};
    int first = 0, last = 0;
    if (s.from >= 1 && s.to >= 1) {
        first = std::max(1, std::min(s.from, s.to));
        last = std::max(s.from, s.to);
    } else if (s.from >= 1) {
        first = s.from;
        // An open end runs to the last row but not below the start: with 120 rows, from 8 gives "8
        // - 120" and from 130 names record 130 alone.
        last = std::max(s.from, s.rows);
    } else if (s.to >= 1) {
        first = 1;
        last = s.to;
    } else {
        texts.range = "alle " + decimal(s.rows) + " poster";
        return texts;
    }
    if (first == last) {
        texts.lead = "Der udskrives kun post nr.";
        texts.range = decimal(first);
    } else {
        texts.range = decimal(first) + " - " + decimal(last);
    }
    return texts;
}

std::string marginText(double margin) {
    constexpr std::size_t kWidth = 5;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.1f", margin);
    const std::string text(digits);
    return text.size() > kWidth ? std::string(kWidth, '*') : text;
}

std::optional<double> readMarginText(const std::string& text) {
    const std::string item(trim(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 5))));
    if (item.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(item.c_str(), &end);
    // Anything left over after the number refuses the whole entry, and so do inf and nan, which
    // strtod accepts.
    if (end != item.c_str() + item.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

int marginSpin(double margin) { return static_cast<int>(std::lround(margin * 10)); }

}  // namespace vurn
