// Lines, separators and items of the edition's separated text files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/definition/separated_file.h"
#include "support/scripted_prompter.h"

namespace vurn {
namespace {

using test::ScriptedPrompter;

TEST(LineSource, LfAndCrLfEndLinesAndLongLinesAreCut) {
    LineSource lines("abc\r\n\r\nde\nfghij\r\nlast");
    EXPECT_EQ(lines.next(10), "abc");
    EXPECT_EQ(lines.next(10), "");
    EXPECT_EQ(lines.next(10), "de");
    EXPECT_EQ(lines.next(3), "fgh");  // the rest of the line is skipped, not read as a line
    EXPECT_EQ(lines.next(10), "last");
    EXPECT_EQ(lines.next(10), std::nullopt);
    EXPECT_EQ(LineSource("").next(10), std::nullopt);
    EXPECT_EQ(LineSource("\n").next(10), "");
}

TEST(FindSeparator, FirstOfSemicolonCommaTabWithARunOfFour) {
    struct Case {
        const char* line;
        std::optional<char> separator;
    };
    const Case cases[] = {
        {"VURN_cenA for x;T;;;;v1", ';'},  {"a,,,,b;;;;c", ';'}, {"a,,,,b;;;c", ','},
        {"a\t\t\t\tb,,,", '\t'},           {"a;b;c;d;e", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(findSeparator(c.line), c.separator) << c.line;
}

TEST(TextAfterLastSeparator, ASeparatorInTheLastPositionDoesNotCount) {
    EXPECT_EQ(textAfterLastSeparator("A;;;;v 1.2", ';'), "v 1.2");
    EXPECT_EQ(textAfterLastSeparator("A;;;;v 1.2;   ", ';'), "v 1.2;");
    EXPECT_EQ(textAfterLastSeparator("A;;;;", ';'), ";");
}

// Takes every item of the file's first line (and of the lines a quoted item runs over).
struct ItemsRead {
    std::vector<std::string> items;
    std::vector<std::string> warnings;
    int overflow = 0;
    int ioStatus = 0;
};

ItemsRead readItems(const std::string& bytes, char separator, int count) {
    ScriptedPrompter boxes;
    SeparatedFile file(bytes);
    file.separator = separator;
    file.readLine();
    ItemsRead read;
    for (int i = 0; i < count; ++i) read.items.push_back(A_PARAM(file, read.overflow));
    read.warnings = boxes.texts();
    read.ioStatus = file.ioStatus;
    return read;
}

TEST(A_PARAM, ItemsQuotesAndItemsRunningOverLines) {
    struct Case {
        const char* name;
        std::string bytes;
        char separator;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"plain items, an empty item is one blank", "a;b;;c", ';', {"a", "b", " ", "c", " "}},
        {"comma", "a,\"x,y\",z", ',', {"a", "x,y", "z"}},
        {"tab", "a\t\"x\ty\"\tz", '\t', {"a", "x\ty", "z"}},
        {"separator inside quotes", "\"Navn; fulde\";2", ';', {"Navn; fulde", "2"}},
        {"doubled quotes", "\"sagde \"\"nej\"\"\";2", ';', {"sagde \"nej\"", "2"}},
        {"empty quoted item", "\"\";x", ';', {" ", "x"}},
        {"quote closed by two blanks", "\"abc\"  rest;x", ';', {"abc", "  rest", "x"}},
        {"quote closed at the end of the line", "x;\"abc\"", ';', {"x", "abc", " "}},
        {"item over two lines", "1;\"f\xF8rste  \r\nanden\";9\r\nnext", ';', {"1", "f\xF8rste anden", "9", " "}},
        {"empty line inside an item", "\"a\r\n\r\nb\";9", ';', {"a \r\n b", "9"}},
        {"quote followed by one blank does not close", "\"a\" ;b\r\nc\";d", ';', {"a\" ;b c", "d"}},
    };
    for (const Case& c : cases) {
        const ItemsRead read = readItems(c.bytes, c.separator, static_cast<int>(c.items.size()));
        EXPECT_EQ(read.items, c.items) << c.name;
        EXPECT_TRUE(read.warnings.empty()) << c.name;
        EXPECT_EQ(read.overflow, 0) << c.name;
    }
}

TEST(A_PARAM, AQuoteNeverClosedGivesFourQuestionMarksAtTheEndOfTheFile) {
    const ItemsRead read = readItems("1;\"aldrig lukket;2\r\nog videre\r\n", ';', 3);
    EXPECT_EQ(read.items, (std::vector<std::string>{"1", "????", " "}));
    EXPECT_EQ(read.warnings, std::vector<std::string>{"Skemafejl - manglende g\xE5se\xF8jne"});
    EXPECT_EQ(read.ioStatus, kEndOfFileStatus);
}

TEST(A_PARAM, AnItemThatDoesNotFitTheLineIsCutWithAWarning) {
    // 300 characters, then a 300-character continuation: the joined text passes 500.
    const std::string first = "\"" + std::string(299, 'a');
    const std::string second = std::string(300, 'b') + "\";9";
    const ItemsRead read = readItems(first + "\r\n" + second + "\r\nnext line", ';', 2);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0], std::string(299, 'a') + " " + std::string(199, 'b'));
    EXPECT_EQ(read.items[1], " ");  // the rest of the cut line is gone with it
    EXPECT_EQ(read.overflow, -1);
    EXPECT_EQ(read.warnings, std::vector<std::string>{"Hj\xE6lpetekst for lang\r\"" + std::string(59, 'a') + "..."});

    // Many short continuation lines: the item stops growing when the line is full.
    std::string many = "\"x";
    for (int i = 0; i < 400; ++i) many += "\r\nyy";
    const ItemsRead full = readItems(many, ';', 1);
    EXPECT_EQ(full.overflow, -1);
    EXPECT_LE(full.items[0].size(), kBodyLineWidth);
}

TEST(I_PARAM, NumbersBlanksAndWhatIsNoNumber) {
    ScriptedPrompter boxes;
    SeparatedFile file("12; ;x;12345678901;-4");
    file.readLine();
    EXPECT_EQ(I_PARAM(file), 12);
    EXPECT_EQ(I_PARAM(file), 0);
    EXPECT_EQ(I_PARAM(file), -1);
    EXPECT_EQ(I_PARAM(file), 1234567890);  // read as a 10-character item
    EXPECT_EQ(I_PARAM(file), -4);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Skema fejl - manglende feltnummer"});
}

TEST(RightAligned, ClassicIntegerEdit) {
    EXPECT_EQ(rightAligned(3, 2), " 3");
    EXPECT_EQ(rightAligned(-1, 4), "  -1");
    EXPECT_EQ(rightAligned(123, 2), "**");
}

}  // namespace
}  // namespace vurn
