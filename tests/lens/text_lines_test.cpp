// The tool's lines kept compactly: a block line kept as its numbers and text is made into the
// very line the block line layout gives, and the longest line is known without making any.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lens/block_text.h"
#include "lens/text_lines.h"

namespace vurn {
namespace {

using namespace std::string_literals;

struct KeptBlockLine {
    std::int32_t number;
    std::array<std::int32_t, kBlockWordCount> words;
    std::string shownText;
};

TEST(TextLines, BlockLinesAreMadeAsTheLayoutGivesThemAndTheLongestKnownWithoutMakingThem) {
    const KeptBlockLine cases[] = {
        {7, {9, -2, 0, 1, 0, 0}, "Hansen|Jens|12"},
        {12, {1000000, -100000, 0, 0, 0, 0}, "  "},            // words too wide, no text: 54 columns
        {-5, {0, 0, 0, 0, 0, 0}, "A|B\0\0after the pair"s},    // the line ends at the first NUL
        {2147483647, {-2147483647 - 1, 3, 0, 0, 0, 0}, "ends in blanks   "},
        {3, {0, 0, 0, 0, 0, 0}, "\xB7" "\xE6\xF8\xE5 "s},      // cp1252 bytes above 127
    };
    TextLines lines;
    lines.push_back("...... Header record ......");
    for (const KeptBlockLine& c : cases) lines.pushBlockLine(c.number, c.words, c.shownText);
    lines.push_back("");
    ASSERT_EQ(lines.size(), std::size(cases) + 2);
    EXPECT_EQ(lines[0], "...... Header record ......");
    EXPECT_EQ(lines.back(), "");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const KeptBlockLine& c = cases[i];
        RecordBlock block;
        block.words = c.words;
        EXPECT_EQ(lines[i + 1], blockLine(c.number, block, c.shownText)) << i;
    }
    ASSERT_EQ(lines[1].size(), 70u);
    ASSERT_EQ(lines[4].size(), 70u);
    EXPECT_EQ(lines.longest(), 1u);  // the first of the two lines of 70 characters, the most
    EXPECT_THROW(lines.at(lines.size()), std::out_of_range);
}

// Lines are found by stepping from the start of their stretch of lines over the ones before:
// every line of many stretches, short and long (a length of more than one byte) alike.
TEST(TextLines, EveryLineOfManyIsFoundAndTheLongestKnown) {
    TextLines lines;
    std::vector<std::string> made;
    for (int k = 0; k < 100; ++k) {
        if (k % 3 == 0) {
            RecordBlock block;
            block.words = {k + 1, k - 1, 0, k, 0, 0};
            const std::string text(static_cast<std::size_t>(k) * 5, 'x');
            lines.pushBlockLine(k, block.words, text);
            made.push_back(blockLine(k, block, text));
        } else {
            made.emplace_back(static_cast<std::size_t>(k) * 7 % 300, static_cast<char>('a' + k % 26));
            lines.push_back(made.back());
        }
    }
    EXPECT_EQ(std::vector<std::string>(lines), made);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (made[i].size() > made[longest].size()) longest = i;
    }
    EXPECT_EQ(lines.longest(), longest);
    lines.clear();
    EXPECT_EQ(lines.size(), 0u);
    lines.push_back("x");
    EXPECT_EQ(lines[0], "x");
    EXPECT_EQ(lines.longest(), 0u);
    lines.pushBlockLine(1, {0, 0, 0, 0, 0, 0}, "");
    lines.push_back(std::string(600, 'y'));  // a text line longer than any block line
    EXPECT_EQ(lines.longest(), 2u);
}

// The link tables of a listing are read from its block lines' numbers: a text line gives none,
// even one that reads as a block line.
TEST(TextLines, BlockLinesGiveTheirNumbersAndTextLinesNone) {
    TextLines lines;
    lines.pushBlockLine(2147483647, {-2147483647 - 1, 2147483647, 0, 1, -1, 0}, "x");
    lines.pushBlockLine(-5, {70001, 69999, 0, 12, 0, 0}, "");
    lines.push_back("     7       9       5       0       2       0       0  Hansen|Jens|12");
    lines.pushBlockLine(3, {0, 0, 0, 0, 0, 0}, std::string(300, 'x'));  // a length of two bytes
    using Numbers = std::pair<std::int32_t, std::array<std::int32_t, kBlockWordCount>>;
    std::vector<Numbers> given;
    lines.forEachBlockLine([&](std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words) {
        given.emplace_back(number, words);
    });
    EXPECT_EQ(given, (std::vector<Numbers>{{2147483647, {-2147483647 - 1, 2147483647, 0, 1, -1, 0}},
                                           {-5, {70001, 69999, 0, 12, 0, 0}},
                                           {3, {0, 0, 0, 0, 0, 0}}}));
}

TEST(TextLines, TheSameLinesAreEqualHoweverTheyAreKept) {
    TextLines kept;
    kept.pushBlockLine(7, {9, 5, 0, 2, 0, 0}, "Hansen|Jens|12");
    kept.push_back("      empty ...");
    const std::vector<std::string> made = kept;
    EXPECT_EQ(made, (std::vector<std::string>{"     7       9       5       0       2       0       0  Hansen|Jens|12",
                                              "      empty ..."}));
    EXPECT_EQ(kept, TextLines(made));
    EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end()), made);
    TextLines other = kept;
    other.push_back("x");
    EXPECT_FALSE(kept == other);
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other, TextLines());
}

}  // namespace
}  // namespace vurn
