// The line reader, the splitter and the packer: the cases of the format, the mends of the
// splitter (a standard quote machine, escapes only in own packages, the separator fixed per
// file) and hostile input of every kind.
#include <gtest/gtest.h>

#include "core/text.h"
#include "interchange/import_line.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

#include <fstream>

namespace vurn::test {
namespace {

struct Split {
    std::vector<std::string> fields;
    int count = 0;
    int last = 0;
};

// Gives the splitter 60 blank-padded buffers of the given width and keeps the first count of them.
// The buffers are indexed by count, so max must not exceed 60. Trimming hides trailing blanks: "a"
// and "a  " look alike here. The separator comes by reference, so a caller that passes the same
// one again carries its choice on to the next line.
Split split(std::string_view line, ImportSeparator& separator, LineEscapes escapes = LineEscapes::Decoded,
            int max = 60, std::size_t width = 60) {
    Split result;
    std::vector<std::string> fields(60, std::string(width, ' '));
    SPLIT_IMPORTLINE(line, max, fields, result.count, result.last, separator, escapes);
    for (int k = 0; k < result.count; ++k) result.fields.emplace_back(trimRight(fields[static_cast<std::size_t>(k)]));
    return result;
}

Split split(std::string_view line, LineEscapes escapes = LineEscapes::Decoded) {
    ImportSeparator separator;
    return split(line, separator, escapes);
}

using Fields = std::vector<std::string>;

TEST(SplitImportLine, CasesOfTheFormat) {
    struct Case {
        const char* line;
        Fields fields;
    };
    // A doubled quote gives one quote, inside quotes or outside, but "" alone is an empty field. A
    // backslash before n gives CR LF, before t or a backslash that character itself; before the
    // separator it vanishes and the separator still divides. A separator at the end opens no
    // further field: "a;" has one field, "a;;" two. Leading blanks stay.
    const Case cases[] = {
        {"a;\"b;c\";d", {"a", "b;c", "d"}},
        {"x\"\"y;\"x\"\"y\"", {"x\"y", "x\"y"}},
        {"\"\";b", {"", "b"}},
        {"\\\\;\\n;\\t;\\nn", {"\\", "\r\n", "t", "\r\nn"}},
        {"a;", {"a"}},
        {"a;;", {"a", ""}},
        {"  a ;b   ", {"  a", "b"}},
        {"\"say \"\"hi\"\"\";z", {"say \"hi\"", "z"}},
        {"\"ends\\\\\";next", {"ends\\", "next"}},
        {"lone\\;x", {"lone", "x"}},  // the escape does not reach into the next field
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.line).fields, c.fields) << c.line;
}

TEST(SplitImportLine, CountsTheLastFieldThatIsNotBlank) {
    const Split s = split("a; ;b; ;;");
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.last, 3);
}

TEST(SplitImportLine, ForeignFilesKeepTheirBackslashes) {
    EXPECT_EQ(split("C:\\new\\x;b", LineEscapes::Literal).fields, (Fields{"C:\\new\\x", "b"}));
}

TEST(SplitImportLine, TheFirstLineDecidesTheSeparatorOfItsFile) {
    ImportSeparator commas;
    EXPECT_EQ(split("a,b,c", commas).fields, (Fields{"a", "b", "c"}));
    EXPECT_EQ(split("d,\"e,f\"", commas).fields, (Fields{"d", "e,f"}));
    ImportSeparator semicolons;
    EXPECT_EQ(split("a;b", semicolons).fields, (Fields{"a", "b"}));
    split("", semicolons);
    EXPECT_EQ(split("one, two", semicolons).fields, (Fields{"one, two"}));  // a line without ";" changes nothing
    EXPECT_EQ(split("c;d", semicolons).fields, (Fields{"c", "d"}));
}

TEST(SplitImportLine, FieldsBeyondTheLimitAreDroppedWithOneWarning) {
    ScriptedPrompter boxes;
    ImportSeparator separator;
    const Split s = split("a;b;c;d;e", separator, LineEscapes::Decoded, 3);
    EXPECT_EQ(s.fields, (Fields{"a", "b", "c"}));
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"For mange felter i importen"}));
}

TEST(SplitImportLine, HostileLinesStayInsideTheirBuffers) {
    ScriptedPrompter boxes;
    ImportSeparator separator;
    const std::string longField(5000, 'x');
    // The buffer could hold 3000 characters, so the cut at 2000 is the splitter's own limit. What
    // is left of the long field is skipped up to the separator, and y still lands in field 2.
    const Split cut = split(longField + ";y", separator, LineEscapes::Decoded, 60, 3000);
    ASSERT_EQ(cut.count, 2);
    EXPECT_EQ(cut.fields[0].size(), 2000u);
    EXPECT_EQ(cut.fields[1], "y");
    // Here the buffers are the tighter limit, at 4 characters. The quote never closes, so the
    // semicolon behind it is text and opens no third field.
    const Split narrow = split("abcdef;\"unclosed;quote", separator, LineEscapes::Decoded, 60, 4);
    EXPECT_EQ(narrow.fields, (Fields{"abcd", "uncl"}));
    // The length is given because a string made from the bare literal would end at the embedded
    // NUL.
    std::string binary = std::string("a\0b;\x01\xff\\", 8);
    EXPECT_EQ(split(binary, separator).count, 2);
    EXPECT_EQ(split(std::string(100000, ';'), separator).count, 60);
    EXPECT_EQ(split("\"", separator).fields, (Fields{""}));
}

// The fields of one splitter object, read line after line, are each line's own, as they stand.
TEST(ImportLineFields, EachLineGivesItsOwnFieldsUnpadded) {
    ImportSeparator separator;
    ImportLineFields fields;
    // The 2500 x are cut to 2000, while the blanks on both sides of d stay. The last separator
    // opens no field, so four are counted; the fourth is empty, which makes 3 the last with text.
    fields.split(std::string(2500, 'x') + ";\"b;c\";  d  ;;", 60, separator, LineEscapes::Literal);
    ASSERT_EQ(fields.count(), 4);
    EXPECT_EQ(fields.field(1), std::string(2000, 'x'));
    EXPECT_EQ(fields.field(2), "b;c");
    EXPECT_EQ(fields.field(3), "  d  ");
    EXPECT_EQ(fields.field(4), "");
    EXPECT_EQ(fields.last(), 3);
    fields.split("e", 60, separator, LineEscapes::Literal);
    EXPECT_EQ(fields.count(), 1);
    EXPECT_EQ(fields.field(1), "e");
    // Fields are numbered from 1. A number past the line's count, or 0, gives an empty string and
    // not what the longer line before had there.
    EXPECT_EQ(fields.field(2), "");
    EXPECT_EQ(fields.field(0), "");
    fields.split("   ", 60, separator, LineEscapes::Literal);
    EXPECT_EQ(fields.count(), 0);
    EXPECT_EQ(fields.last(), 0);
}

TEST(PackImportLine, QuotesWhatTheSplitterWouldOtherwiseMisread) {
    const std::vector<std::string> fields = {"a   ", "b;c", "", "say \"hi\"", "\"q;\""};
    std::string out(2000, ' ');
    int length = 0;
    // Trailing blanks are dropped, and the field that holds a separator is quoted. The empty third
    // field leaves just the separator before it, so the splitter would read this line back as two
    // fields.
    PACK_IMPORTLINE(fields, 3, out, length);
    EXPECT_EQ(out.substr(0, static_cast<std::size_t>(length)), "a;\"b;c\";");
    EXPECT_EQ(out.size(), 2000u);
    PACK_IMPORTLINE(fields, 5, out, length);
    const std::string packed = out.substr(0, static_cast<std::size_t>(length));
    EXPECT_EQ(split(packed, LineEscapes::Literal).fields, (Fields{"a", "b;c", "", "say \"hi\"", "\"q;\""}));
    PACK_IMPORTLINE(fields, 0, out, length);
    EXPECT_EQ(length, 0);
}

std::vector<std::string> memberLines(const std::string& bytes, std::int32_t& finalStatus, std::size_t width = 20) {
    MemberBuffer member{bytes};
    std::vector<std::string> lines;
    std::string line(width, ' ');
    std::string rest(5, ' ');
    // The guard bounds the loop: if the end were never reported, the status would stay 0 and the
    // caller's check for -1 would fail instead of hanging.
    for (int guard = 0; guard < 1000; ++guard) {
        READLINE(member, finalStatus, line, rest);
        if (finalStatus != 0) break;
        lines.emplace_back(trimRight(line));
    }
    return lines;
}

TEST(ReadLine, MemberLineEnds) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR, LF and CR LF each end a line. LF LF is taken as one end too, so the second case has no
    // empty line between a and b. An end at the very start gives an empty line, an end at the
    // close adds none, and a last line without an end is still delivered.
    const Case cases[] = {
        {"a\r\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "b"}},
        {"\r\nx\r\n", {"", "x"}},
        {"last line without end", {"last line without end"}},
        {"", {}},
        {"a\rb\r", {"a", "b"}},
    };
    for (const Case& c : cases) {
        std::int32_t status = 0;
        EXPECT_EQ(memberLines(c.bytes, status, 30), c.lines) << c.bytes;
        EXPECT_EQ(status, -1);
    }
}

TEST(ReadLine, ALongLineFillsLineAndRestAndNoMore) {
    MemberBuffer member{std::string(40000, 'x') + "\nnext\n"};
    std::string line(10, ' ');
    std::string rest(5, ' ');
    std::int32_t status = 0;
    // The line takes 10 characters, rest the next 5, and the other 39985 are passed over: the next
    // call starts at "next" and blanks rest.
    READLINE(member, status, line, rest);
    EXPECT_EQ(line, std::string(10, 'x'));
    EXPECT_EQ(rest, std::string(5, 'x'));
    READLINE(member, status, line, rest);
    EXPECT_EQ(trimRight(line), "next");
    EXPECT_TRUE(isBlank(rest));
}

TEST(ReadLine, AConsumedCountBeyondTheMemberEndsTheReading) {
    MemberBuffer member{"abc\n", 99};
    std::string line(10, ' ');
    std::string rest(5, ' ');
    std::int32_t status = 0;
    READLINE(member, status, line, rest);
    EXPECT_EQ(status, -1);
}

TEST(ReadLine, TextFilesAcceptCrLfAndCountWhatWasConsumed) {
    TempFolder folder;
    // Binary keeps the line ends as written, also on Windows. The temporary stream closes at the
    // end of the statement, before the file is opened for reading.
    std::ofstream(folder / "a.csv", std::ios::binary) << "a;b\r\nc\nlast";
    ImportTextFile file;
    ASSERT_TRUE(file.open(programPath(folder / "a.csv")).ok());
    std::string line(10, ' ');
    std::string rest(2, ' ');
    std::int32_t status = 0;
    std::vector<std::string> lines;
    for (READLINE(file, status, line, rest); status == 0; READLINE(file, status, line, rest)) {
        lines.emplace_back(trimRight(line));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a;b", "c", "last"}));
    EXPECT_EQ(status, -1);
    // Each line counts its length plus two for its end, whatever stood there: 5, 3 and 6 make 14,
    // though the file has 11 bytes. So this is no position in the file.
    EXPECT_EQ(file.consumed, 3 + 2 + 1 + 2 + 4 + 2);
    ImportTextFile missing;
    EXPECT_FALSE(missing.open(programPath(folder / "none.csv")).ok());
    // A file that did not open gives a positive status, which can't be mistaken for the -1 at the
    // end of the text.
    READLINE(missing, status, line, rest);
    EXPECT_GT(status, 0);
}

}  // namespace
}  // namespace vurn::test
