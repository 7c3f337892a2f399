#pragma once
// The text "Print" sends to the printer: the lines of the tool's list, each without its trailing
// blanks and ended by CR LF, as long as the whole stays within 64,000 characters. A byte below
// 32 in a line (a continuation block's text is listed unconverted, so it may hold CR, LF or a
// form feed) is printed as a middle dot: it must not end the line or start a new page.
//
//   listingPrintText({"...... Header record ......", "   12  a\rb  "})
//     -> {"...... Header record ......\r\n   12  a\xB7" "b\r\n", 2, 2}
#include <cstddef>
#include <string>

#include "lens/text_lines.h"

namespace vurn {

// The longest print text, and the longest line taken from the list.
constexpr std::size_t kListingPrintLimit = 64000;
constexpr std::size_t kListingLineLimit = 1000;

struct ListingPrintText {
    std::string text;         // the lines taken, each ended by CR LF
    std::size_t printed = 0;  // how many lines the text holds
    std::size_t listed = 0;   // how many lines the list holds; more than printed when cut
};

ListingPrintText listingPrintText(const TextLines& lines);

}  // namespace vurn
