// How a block is shown: the line layout, the text conversions, and reading a line back.
#include <gtest/gtest.h>

#include "lens/block_text.h"
#include "print/print_options.h"

namespace vurn {
namespace {

using namespace std::string_literals;

TEST(BlockText, SixColumnsShowAsterisksForNumbersTooWide) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "     0"}, {-2, "    -2"}, {999999, "999999"}, {-99999, "-99999"}, {1000000, "******"}, {-100000, "******"}};
    for (const auto& [number, shown] : cases) EXPECT_EQ(sixColumns(number), shown) << number;
}

TEST(BlockText, BlockLineEndsAtTheFirstNulWithoutTrailingBlanks) {
    RecordBlock block;
    block.words = {9, -2, 0, 1000000, 0, 0};
    EXPECT_EQ(blockLine(7, block, "Hansen|Jens\0\0more"s),
              "     7       9      -2       0  ******       0       0  Hansen|Jens");
    EXPECT_EQ(blockLine(7, block, "   "), "     7       9      -2       0  ******       0       0");
}

struct Conversion {
    std::string stored;
    std::string post;          // postTextForListing
    std::string continuation;  // continuationTextForListing
    std::string piped;         // pipedText
};

TEST(BlockText, ConversionsOfPostsContinuationsAndTheBlockView) {
    const Conversion cases[] = {
        {"A\0B\0\0x  "s, "A|B\0\0x  "s, "A|B\0\0x  "s, "A|B||   "s},
        {"A\x01\0B\0\0"s, "A\xB7|B\0\0"s, "A\x01|B\0\0"s, "A\x01|B||"s},
        // no pair: a post converts up to its last used byte, a continuation not at all
        {"A\0B\0  "s, "A|B\0  "s, "A\0B\0  "s, "A|B|  "s},
        {"\0\0rest"s, "\0\0rest"s, "\0\0rest"s, "||    "s},
        {"   "s, "   "s, "   "s, "   "s},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(postTextForListing(c.stored), c.post);
        EXPECT_EQ(continuationTextForListing(c.stored), c.continuation);
        EXPECT_EQ(pipedText(c.stored), c.piped);
    }
}

// A listing makes a post's line text without converting the part its line does not show: the
// same text as the whole conversion cut at its first NUL, for every text of up to six bytes of
// NUL, a control byte, a blank and a letter.
TEST(BlockText, ThePostLineTextIsTheConvertedTextUpToItsLineEnd) {
    constexpr char kBytes[] = {'\0', '\x01', ' ', 'a'};
    std::string room;
    for (std::size_t length = 0; length <= 6; ++length) {
        std::size_t texts = 1;
        for (std::size_t k = 0; k < length; ++k) texts *= std::size(kBytes);
        for (std::size_t code = 0; code < texts; ++code) {
            std::string text;
            for (std::size_t k = 0, rest = code; k < length; ++k, rest /= std::size(kBytes)) text += kBytes[rest % std::size(kBytes)];
            ASSERT_EQ(postLineText(text, room), blockLineText(postTextForListing(text))) << testing::PrintToString(text);
            ASSERT_EQ(firstNulPair(text), text.find("\0\0"s)) << testing::PrintToString(text);
        }
    }
}

TEST(BlockText, OnlyBlockLinesGiveABlockNumber) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"     7       9      -2       0       1       0       0  Hansen|Jens", 7},
        {"    12  ******       3       0       0       0       0", 12},
        {" ", 0},  // the line after a loop marker: block 0, which the view refuses
        {"...... Header record ......", std::nullopt},
        {" rec-#  nParts    free lk_data    last    0000    0000  text", std::nullopt},
        {"      no data ...", std::nullopt},
        {"       _____/", std::nullopt},
        {"      ...... looping ......", std::nullopt},
        {"   --->", std::nullopt},
    };
    for (const auto& [line, number] : cases) EXPECT_EQ(blockNumberOfLine(line), number) << line;
}

TEST(BlockText, MarginsShowOneDecimalOrAsterisks) {
    EXPECT_EQ(marginText(2.0), "2.0");
    EXPECT_EQ(marginText(12.26), "12.3");
    EXPECT_EQ(marginText(999.9), "999.9");
    EXPECT_EQ(marginText(1000.0), "*****");
}

}  // namespace
}  // namespace vurn
