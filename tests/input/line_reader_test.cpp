// The bounded line reader: line ends, cut lines, the file's last line, giving a line back and
// a failed read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "input/line_reader.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

struct ReadLine {
    std::string text;
    bool cut;
    bool operator==(const ReadLine&) const = default;
};

std::vector<ReadLine> readAll(const std::string& bytes, std::size_t width, bool* endedInsideLine = nullptr) {
    std::istringstream in(bytes);
    LineReader lines(in, width);
    std::vector<ReadLine> read;
    std::string line;
    while (lines.next(line)) read.push_back({line, lines.lineWasCut()});
    if (endedInsideLine != nullptr) *endedInsideLine = lines.endedInsideLine();
    EXPECT_FALSE(lines.readFailed());
    return read;
}

TEST(LineReader, LinesEndsAndCuts) {
    struct Case {
        const char* why;
        std::string bytes;
        std::size_t width;
        std::vector<ReadLine> lines;
        bool endedInsideLine;
    };
    const Case cases[] = {
        {"LF", "Ribe\nAarhus\n", 10, {{"Ribe", false}, {"Aarhus", false}}, false},
        {"CR LF", "Ribe\r\nAarhus\r\n", 10, {{"Ribe", false}, {"Aarhus", false}}, false},
        {"empty lines count", "\n\r\n\n", 10, {{"", false}, {"", false}, {"", false}}, false},
        {"no line end at the end", "Ribe\nAar", 10, {{"Ribe", false}, {"Aar", false}}, true},
        {"nothing", "", 10, {}, false},
        {"a CR inside a line stays", "a\rb\n", 10, {{"a\rb", false}}, false},
        {"exactly the width, CR after it", "abcd\r\nx\n", 4, {{"abcd", false}, {"x", false}}, false},
        {"one beyond the width", "abcde\r\n", 4, {{"abcd", true}}, false},
        {"far beyond the width, CR lost in the rest", "abcdefgh\r\nx", 4, {{"abcd", true}, {"x", false}}, true},
    };
    for (const Case& c : cases) {
        bool endedInsideLine = false;
        EXPECT_EQ(readAll(c.bytes, c.width, &endedInsideLine), c.lines) << c.why;
        EXPECT_EQ(endedInsideLine, c.endedInsideLine) << c.why;
    }
}

TEST(LineReader, LongLinesAcrossTheBufferKeepOnlyTheWidth) {
    const std::string longLine(200000, 'x');
    const std::vector<ReadLine> read = readAll(longLine + "\r\n" + longLine.substr(0, 70000) + "\nend", 100000);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].text.size(), 100000u);
    EXPECT_TRUE(read[0].cut);
    EXPECT_EQ(read[1].text.size(), 70000u);
    EXPECT_FALSE(read[1].cut);
    EXPECT_EQ(read[2].text, "end");
}

TEST(LineReader, GivesALineBackOnceAndTellsBinaryLines) {
    std::istringstream in("one\ntw\x01o\nthree\n");
    LineReader lines(in, 10);
    std::string line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_FALSE(lines.hasControlCharacters());
    ASSERT_TRUE(lines.next(line));
    EXPECT_TRUE(lines.hasControlCharacters());
    lines.giveBack();
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, "tw\x01o");
    EXPECT_EQ(lines.lineNumber(), 2);
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, "three");
    EXPECT_EQ(lines.lineNumber(), 3);
    EXPECT_FALSE(lines.next(line));
}

TEST(LineReader, AFolderReadAsAFileIsAFailedRead) {
    test::TempFolder folder;
    std::ifstream in(folder.path(), std::ios::binary);
    LineReader lines(in, 10);
    std::string line;
    ASSERT_TRUE(in.is_open());
    EXPECT_FALSE(lines.next(line));
    EXPECT_TRUE(lines.readFailed());
}

}  // namespace
}  // namespace vurn
