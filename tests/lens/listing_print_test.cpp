// The text "Print" hands the printer: the list's lines ended by CR LF, control bytes shown as
// middle dots so that nothing in a line breaks it or starts a page, cut before 64,000
// characters at a line end.
#include <gtest/gtest.h>

#include "lens/listing_print.h"

namespace vurn::test {
namespace {

struct PrintTextCase {
    const char* name;
    std::vector<std::string> lines;
    std::string text;
    std::size_t printed;
};

TEST(ListingPrintText, LinesAreJoinedCleanedAndCutAtTheLimit) {
    const std::vector<std::string> full(64, std::string(998, 'x') + "  ");  // 64 x (998 + CR LF) = 64,000
    std::vector<std::string> over = full;
    over.push_back("z");
    std::string fullText;
    for (std::size_t i = 0; i < 64; ++i) fullText += std::string(998, 'x') + "\r\n";

    const PrintTextCase cases[] = {
        {"no lines", {}, "", 0},
        {"trailing blanks go, an empty line stays", {"...... Header record ......   ", "", " x"},
         "...... Header record ......\r\n\r\n x\r\n", 3},
        {"CR, LF, form feed and tab of a continuation text", {"    12  a\rb\nc\fd\te\x01"},
         "    12  a\xB7" "b\xB7" "c\xB7" "d\xB7" "e\xB7\r\n", 1},
        {"a control byte at the end is kept as a dot", {"ab\r   "}, "ab\xB7\r\n", 1},
        {"a line is taken up to 1000 characters", {std::string(1200, 'y')}, std::string(1000, 'y') + "\r\n", 1},
        {"exactly 64,000 characters are printed whole", full, fullText, 64},
        {"the line that would pass 64,000 is left out", over, fullText, 64},
    };
    for (const PrintTextCase& c : cases) {
        const ListingPrintText print = listingPrintText(c.lines);
        EXPECT_EQ(print.text, c.text) << c.name;
        EXPECT_EQ(print.printed, c.printed) << c.name;
        EXPECT_EQ(print.listed, c.lines.size()) << c.name;
    }
}

}  // namespace
}  // namespace vurn::test
