/*
 * Rounds through snprintf before measuring the width, so 999.96 becomes "1000.0", six characters,
 * and shows as asterisks.
 */
#include "lens/margin_text.h"

#include <cstdio>

namespace vurn {

std::string marginText(double centimetres) {
    constexpr std::size_t kWidth = 5;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.1f", centimetres);
    const std::string text(digits);
    return text.size() > kWidth ? std::string(kWidth, '*') : text;
}

}  // namespace vurn
