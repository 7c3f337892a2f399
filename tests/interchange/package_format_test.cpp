// The value forms of the package: stamps, the two date forms, escaping and rendering.
#include <gtest/gtest.h>

#include <utility>

#include "interchange/package_format.h"

namespace vurn::test {
namespace {

TEST(ExportStamps, CompactAndLong) {
    EXPECT_EQ(compactStamp({2026, 3, 7, 9, 5}), "20260307 09:05");
    EXPECT_EQ(longStamp({2026, 3, 7, 9, 5}), " 7 mar 2026 09:05");
    EXPECT_EQ(longStamp({2026, 12, 31, 23, 59}), "31 dec 2026 23:59");
}

TEST(ExportDates, DataAndDocumentationForms) {
    struct Case {
        const char* value;
        const char* data;  // nullptr: rejected
        const char* documentation;
    };
    const Case cases[] = {
        {"", "\" \"", "\" \""},
        {"\xE5r 1801", "18010000", "18010000"},
        {"okt 1801", "18011000", "18011000"},
        {"3 okt 1801", "18011003", "18011003"},
        {"03 okt 1801", "18011003", "18011003"},
        {"1801", nullptr, "18010000"},
        {"1801-?\?-03", "1801-?\?-03", "1801-?\?-03"},
        {"!!3 okt 1801", "!!3 okt 1801", "!!3 okt 1801"},
        {"3 xyz 1801", nullptr, "18010003"},
        {"3 okt 2099", nullptr, "20991003"},
        {"x okt 1801", nullptr, "18010000"},
        {"3 okt", nullptr, "    1003"},                  // the documentation takes the year as it stands
        {"12345678901234 okt 1801", nullptr, nullptr},  // the year would pass character 20
        {"45 okt 1801", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const DateForm data = dataDate(c.value, 2026);
        EXPECT_EQ(data.converted, c.data != nullptr) << c.value;
        EXPECT_EQ(data.text, c.data != nullptr ? std::string(c.data) : std::string(c.value)) << c.value;
        const DateForm doc = documentationDate(c.value);
        EXPECT_EQ(doc.converted, c.documentation != nullptr) << c.value;
        if (c.documentation != nullptr) {
            EXPECT_EQ(doc.text, c.documentation) << c.value;
        }
    }
}

TEST(ExportValues, EscapingNeverCutsAnEscapePair) {
    EXPECT_EQ(escapeValue("a\\b\r\n\"c\"  "), "a\\\\b\\n\"\"c\"\"");
    const std::string cut = escapeValue(std::string(1999, 'x') + "\\tail");
    EXPECT_EQ(cut, std::string(1999, 'x'));
    EXPECT_EQ(escapeValue(std::string(3000, '"')).size(), 2000u);
}

// A line break is "\n" whatever form it is stored in: CR LF as the program stores it, a bare LF
// as values typed before that hold it, a lone CR. The words on either side never run together.
TEST(ExportValues, EveryLineBreakIsWrittenAsOneEscape) {
    const std::pair<const char*, const char*> cases[] = {
        {"linje1\r\nlinje2", "linje1\\nlinje2"},
        {"linje1\nlinje2", "linje1\\nlinje2"},
        {"linje1\rlinje2", "linje1\\nlinje2"},
        {"a\r\n\r\nb", "a\\n\\nb"},
        {"a\n\nb", "a\\n\\nb"},
        {"a\n\r\nb", "a\\n\\nb"},
        {"a\r\rb", "a\\n\\nb"},
    };
    for (const auto& [stored, written] : cases) EXPECT_EQ(escapeValue(stored), written) << stored;
    EXPECT_EQ(escapeText("\"x\ny\";", false), "\"x\\ny\";");
}

TEST(ExportValues, RenderingByTypeAndKeyword) {
    struct Case {
        const char* value;
        const char* type;
        const char* keyword;
        const char* written;
    };
    const Case cases[] = {
        {"", "        ", "", "\"\""},
        {"", "Tal     ", "", " "},
        {"42", "Tal     ", "", "42"},
        {"Hans  Peder   Jensen", "        ", "", "\"Hans Peder Jensen\""},
        {"\"  kept  blanks  ", "        ", "", "\"kept  blanks\""},
        {" Gert", "        ", "", "\"Gert\""},
        {"12a", "        ", "", "\" 12a\""},
        {"  12a", "        ", "", "\" 12a\""},
        {" 42", "Tal     ", "", "42"},
        {"12 34", "        ", "", "\"12 34\""},
        {"-3", "        ", "", "\" -3\""},
        {"D:\\Billeder\\ft\\a.jpg [10,20]", "        ", "AOopslag", "\".\\\\ft\\\\a.jpg [10,20]\""},
        {"3 okt 1801", "Dato    ", "", "18011003"},
        {"3 okt; 1899x", "Dato    ", "", "\"3 okt; 1899x\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renderDataValue(c.value, c.type, c.keyword, "d:\\billeder", 2026).text, c.written) << c.value;
    }
    EXPECT_TRUE(renderDataValue("3 okt; 1899x", "Dato    ", "", "", 2026).dateRejected);
    // The image root as the program keeps it, up to and including the separator after "data":
    // the reference stays a relative path that begins with "." and a separator.
    EXPECT_EQ(renderDataValue("D:\\scan\\data\\b1\\a.jpg", "        ", "AOopslag", "D:\\scan\\data\\", 2026).text,
              "\".\\\\b1\\\\a.jpg\"");
    EXPECT_EQ(renderDataValue("/home/anna/scan/data/b1/a.jpg [0,100]", "        ", "AOopslag", "/home/anna/scan/data/", 2026).text,
              "\"./b1/a.jpg [0,100]\"");
}

}  // namespace
}  // namespace vurn::test
