// Reading a foreign file: the scan that counts its records, the conversion into a semicolon file
// with the rules applied, and the names a source proposes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/text.h"
#include "interchange/foreign_file.h"
#include "interchange/package_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

std::string trimmed(const std::string& text) { return std::string(trim(text)); }

struct SourceCase {
    const char* what;
    const char* bytes;
    int records;
    int columns;
    std::vector<const char*> lastRecord;  // the last record's first fields, trimmed
};

// Every data line that holds anything is a record, the last one too with or without a line end.
TEST(ForeignScan, CountsEveryDataLine) {
    const std::vector<SourceCase> cases = {
        {"semicolon, CR LF, last line ended", "Navn;Alder\r\nAnna;3\r\nBo;4\r\nCarl;5\r\n", 3, 2, {"Carl", "5"}},
        {"comma, no line end after the last line", "Navn,Alder\nAnna,3\nBo,4", 2, 2, {"Bo", "4"}},
        {"blank lines between and after", "Navn;Alder\n\nAnna;3\n   \nBo;4\n\n\n", 2, 2, {"Bo", "4"}},
        {"a line of empty fields is no record", "Navn;Alder\nAnna;3\n;\nBo;4\n;;", 2, 2, {"Bo", "4"}},
        {"quoted separators and Danish letters", "Navn,Sted\n\"S\xF8rensen, \xC6gir\",\"\xC5rhus\"\n\"Bo\",Vejle", 2, 2,
         {"Bo", "Vejle"}},
        {"a header and one data line", "Navn;Alder\nAnna;3", 1, 2, {"Anna", "3"}},
        {"a header only", "Navn;Alder\r\n", 0, 2, {"", ""}},
        {"data wider than the header", "A;B;;\nx;y;z\n", 1, 3, {"x", "y", "z"}},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemberBuffer source{c.bytes};
        ForeignScan scan;
        ASSERT_TRUE(scanForeignFile(source, ImportRuleSet{}, 0, scan, {}).ok());
        EXPECT_EQ(scan.recordCount, c.records);
        EXPECT_EQ(scan.columnCount, c.columns);
        for (std::size_t i = 0; i < c.lastRecord.size(); ++i) {
            EXPECT_EQ(trimmed(scan.lastPreview[i]), c.lastRecord[i]);
        }
    }
}

TEST(ForeignScan, HeaderAfterSkippedLinesAndFirstRecord) {
    MemberBuffer source{"titel\nkommentar\nA;B;;\nx;y\nz;w\n"};
    ForeignScan scan;
    ASSERT_TRUE(scanForeignFile(source, ImportRuleSet{}, 2, scan, {}).ok());
    EXPECT_EQ(scan.headerFieldCount, 3);  // no empty field after the last ";"
    EXPECT_EQ(scan.columnCount, 2);
    EXPECT_EQ(trimmed(scan.columnNames[0]), "A");
    EXPECT_EQ(trimmed(scan.firstRecord.at(1)), "x");
    EXPECT_EQ(scan.recordCount, 2);
}

TEST(ForeignScan, SkipFlaggedBlankFieldIsNoRecordAndPreviewKeepsLastCounted) {
    ImportRuleSet rules;
    rules.rule(2).skipIfBlank = true;
    MemberBuffer source{"A;B\nx;1\ny;2\nz;\n"};
    ForeignScan scan;
    ASSERT_TRUE(scanForeignFile(source, rules, 0, scan, {}).ok());
    EXPECT_EQ(scan.recordCount, 2);
    EXPECT_EQ(trimmed(scan.lastPreview[0]), "y");
}

TEST(ForeignScan, SourceEndingBeforeItsHeaderIsARefusal) {
    for (const char* bytes : {"", "en\n"}) {
        MemberBuffer source{bytes};
        ForeignScan scan;
        const Status status = scanForeignFile(source, ImportRuleSet{}, 1, scan, {});
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.message(), "L\xE6sefejl - importen opgives");
    }
}

// A line of more fields than a foreign line may hold is told once, also when it is the first
// data line, which the scan also shows whole.
TEST(ForeignScan, ALineOfTooManyFieldsIsToldOnce) {
    ScriptedPrompter boxes;
    std::string wide;
    for (int i = 1; i <= 70; ++i) wide += "f" + std::to_string(i) + ";";
    MemberBuffer source{"A;B\n" + wide + "\nx;y\n"};
    ForeignScan scan;
    ASSERT_TRUE(scanForeignFile(source, ImportRuleSet{}, 0, scan, {}).ok());
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"For mange felter i importen"}));
    EXPECT_EQ(scan.recordCount, 2);
    EXPECT_EQ(scan.columnCount, 60);
    EXPECT_EQ(trimmed(scan.firstRecord.at(60)), "f60");
}

// The rule set of a plain file of `columns` columns without rules.
ImportRuleSet plainRules(std::vector<const char*> names) {
    ImportRuleSet rules;
    for (std::size_t i = 0; i < names.size(); ++i) {
        rules.fieldNames.at(static_cast<int>(i) + 1) = fixedWidth(names[i], kRuleNameWidth);
    }
    rules.fieldsInUse = static_cast<int>(names.size()) + 1;
    return rules;
}

// Files separated by "," or ";", quoted, with blank lines, Danish letters and no final line end:
// every data line arrives in the converted file, and the count says so.
TEST(ForeignConversion, WritesEveryRecordAsSemicolonLines) {
    struct ConversionCase {
        const char* what;
        const char* bytes;
        int dropped;  // blank lines; an empty line right after an LF is no line of its own
        const char* want;
    };
    const std::vector<ConversionCase> cases = {
        {"comma", "Navn,Sted,Alder\r\n\"S\xF8rensen, \xC6gir\",\xC5rhus,3\r\n\r\nBo,\"Vejle\",4\r\n\n"
                  "Carl,\"Ribe \"\"gl.\"\"\",5",
         2, "Navn;Sted;Alder\r\nS\xF8rensen, \xC6gir;\xC5rhus;3\r\nBo;Vejle;4\r\nCarl;Ribe \"gl.\";5\r\n"},
        {"semicolon", "Navn;Sted;Alder\n\"Berg; \xD8sterg\xE5rd\";Ribe;3\n\nBo;;4\n   \nCarl;\xC6r\xF8;5",
         1, "Navn;Sted;Alder\r\n\"Berg; \xD8sterg\xE5rd\";Ribe;3\r\nBo;;4\r\nCarl;\xC6r\xF8;5\r\n"},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path target = folder / "liste[ny].csv";
        MemberBuffer source{c.bytes};
        const ImportRuleSet rules = plainRules({"Navn", "Sted", "Alder"});
        ForeignScan scan;
        ASSERT_TRUE(scanForeignFile(source, rules, 0, scan, {}).ok());
        ConversionResult result;
        ASSERT_TRUE(convertForeignFile(rules, 0, kEveryRecord, source, programPath(target), result, {}).ok());
        EXPECT_EQ(result.written, 3);
        EXPECT_EQ(result.written, scan.recordCount);
        EXPECT_EQ(result.dropped, c.dropped);
        EXPECT_EQ(readFile(target), c.want);
        EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));
    }
}

// A record is its line's fields whether rules reshape it or not: a field longer than a record
// holds is cut at 1000 characters, and a short line after a long one takes nothing of it.
TEST(ForeignConversion, RecordsAreTheirLinesWithRulesOrWithout) {
    const std::string longField(1500, 'x');
    const std::string bytes = "A;B;C\n" + longField + ";kort;\na;b;c\nd\n\"e;f\";\"g\"\"h\";\n";
    const std::string want = "A;B;C\r\n" + longField.substr(0, 1000) + ";kort;\r\na;b;c\r\nd;;\r\n\"e;f\";g\"h;\r\n";
    ImportRuleSet withRule = plainRules({"A", "B", "C"});
    withRule.rule(2).type = kRuleFixedText;  // into field 100, which the file does not hold
    withRule.rule(2).a1 = 100;
    withRule.rule(2).text = fixedWidth("fast", kRuleTextWidth);
    for (const ImportRuleSet& rules : {plainRules({"A", "B", "C"}), withRule}) {
        SCOPED_TRACE(rules.rule(2).type);
        TempFolder folder;
        const std::filesystem::path target = folder / "l[ny].csv";
        MemberBuffer source{bytes};
        ConversionResult result;
        ASSERT_TRUE(convertForeignFile(rules, 0, kEveryRecord, source, programPath(target), result, {}).ok());
        EXPECT_EQ(result.written, 4);
        EXPECT_EQ(readFile(target), want);
    }
}

TEST(ForeignConversion, AppliesTheRulesIntoHelperFields) {
    TempFolder folder;
    const std::filesystem::path target = folder / "b[ny].csv";
    ImportRuleSet rules = plainRules({"Navn", "Alder", "Fornavn", "Efternavn"});
    ImportRule& split = rules.rule(1);
    split.type = kRuleSplit;
    split.text = fixedWidth("og/,", kRuleTextWidth);
    split.a1 = 3;
    split.a2 = 4;
    MemberBuffer source{"Navn;Alder\nBerg, Anna;3\nHans;4\n"};
    ConversionResult result;
    ASSERT_TRUE(convertForeignFile(rules, 0, kEveryRecord, source, programPath(target), result, {}).ok());
    EXPECT_EQ(readFile(target), "Navn;Alder;Fornavn;Efternavn\r\nBerg, Anna;3;Berg;Anna\r\nHans;4;Hans;\r\n");
}

TEST(ForeignConversion, DoubleLineRecords) {
    TempFolder folder;
    const std::filesystem::path target = folder / "d[ny].csv";
    ImportRuleSet rules = plainRules({"Navn", "Alder", "Navn 2"});
    rules.rule(1).type = kRuleDoubleLine;
    rules.rule(1).a1 = 3;
    rules.rule(2).skipIfBlank = true;

    // The second pair's first line is dropped for its blank age: its second line starts the next
    // record. The last record misses its second line, which the result tells.
    MemberBuffer source{"Navn;Alder\nAnna;3\nAnne;x\nBo;\nCarl;5\nKarl;y\nDorte;6\n"};
    ConversionResult result;
    ASSERT_TRUE(convertForeignFile(rules, 0, kEveryRecord, source, programPath(target), result, {}).ok());
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.dropped, 1);
    EXPECT_TRUE(result.secondLineMissing);
    EXPECT_EQ(readFile(target), "Navn;Alder;Navn 2\r\nAnna;3;Anne\r\nCarl;5;Karl\r\n");
}

TEST(ForeignConversion, FailedWriteLeavesTheOlderFile) {
    TempFolder folder;
    const std::filesystem::path target = folder / "b[ny].csv";
    std::ofstream(target, std::ios::binary) << "gammel";
    std::filesystem::create_directory(target.string() + ".tmp");
    MemberBuffer source{"A\nx\n"};
    ConversionResult result;
    EXPECT_FALSE(convertForeignFile(plainRules({"A"}), 0, kEveryRecord, source, programPath(target), result, {}).ok());
    EXPECT_EQ(readFile(target), "gammel");
}

// A write that fails on the way (the disk full) converts nothing and says so; the older file stays.
TEST(ForeignConversion, AWriteThatFailsOnTheWayIsToldAndLeavesTheOlderFile) {
    TempFolder folder;
    const std::filesystem::path target = folder / "c[ny].csv";
    std::ofstream(target, std::ios::binary) << "gammel";
    std::filesystem::create_symlink("/dev/full", target.string() + ".tmp");
    MemberBuffer source{"A\n" + std::string(100000, 'x') + "\n"};
    ConversionResult result;
    const Status s = convertForeignFile(plainRules({"A"}), 0, kEveryRecord, source, programPath(target), result, {});
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.message(), "Error writing file " + programPath(target));
    EXPECT_EQ(readFile(target), "gammel");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target.string() + ".tmp")));
}

TEST(ForeignNames, ProposalsConversionsAndMembers) {
    const std::vector<std::pair<const char*, const char*>> proposals = {
        {"/d/K1234abc.csv", "K1234"}, {"12345_x.csv", "12345"}, {"Ab12.csv", "Ab12"},
        {"/d/x/K1234567890.csv", "K1234567"}, {"C:\\a\\F12_b.csv", "F12"},
    };
    for (const auto& [path, want] : proposals) EXPECT_EQ(proposedTranscriptionNumber(path), want) << path;

    EXPECT_EQ(convertedFileName("/a/b.csv"), "/a/b[ny].csv");
    EXPECT_EQ(convertedFileName("/a.d/b"), "/a.d/b[ny]");

    const std::vector<ZipEntry> entries = {{"abc.csv"}, {"data.txt"}, {"mappe/liste.CSV"}, {"x.db"}, {"abcd.csv"}};
    EXPECT_EQ(importableMembers(entries), (std::vector<std::string>{"mappe/liste.CSV", "x.db", "abcd.csv"}));
}

// A member of a package is read whole and scanned like a plain file; a member the package does
// not hold is refused with its reason.
TEST(ForeignSource, ZipMemberIsReadWhole) {
    TempFolder folder;
    PackageFixture fixture;
    const std::filesystem::path zip = folder / "K1234.zip";
    ASSERT_TRUE(fixture.exportTo(zip, true).written);
    const ZipContents contents = readZip(zip);
    ZipPackage package;
    ASSERT_TRUE(package.open(programPath(zip)).ok());
    const std::vector<std::string> offered = importableMembers(package.entries());
    ASSERT_FALSE(offered.empty());
    const auto member = std::find_if(contents.members.begin(), contents.members.end(),
                                     [&](const ZipMember& m) { return m.name == offered.front(); });
    ASSERT_NE(member, contents.members.end());

    MemberBuffer source;
    ASSERT_TRUE(loadForeignSource(programPath(zip), offered.front(), source).ok());
    EXPECT_EQ(source.bytes, member->bytes);
    ForeignScan scan;
    EXPECT_TRUE(scanForeignFile(source, ImportRuleSet{}, 0, scan, {}).ok());
    EXPECT_GT(scan.headerFieldCount, 0);

    MemberBuffer missing;
    EXPECT_FALSE(loadForeignSource(programPath(zip), "findes-ikke.csv", missing).ok());
    EXPECT_TRUE(missing.bytes.empty());
}

// A UTF-8 file is read as UTF-8 and stored as 8-bit text; an 8-bit file stays byte for byte.
TEST(ForeignSource, AUtf8FileIsReadAsUtf8AndWhatHasNo8BitFormIsCounted) {
    const struct {
        std::string bytes;
        std::string text;
        bool utf8;
        int replaced;
    } cases[] = {
        {"Navn;Sted\r\nS\xC3\xB8ren;\xC3\x86r\xC3\xB8", "Navn;Sted\r\nS\xF8ren;\xC6r\xF8", true, 0},
        {"\xEF\xBB\xBFNavn;Sted\r\nBo;Ribe", "Navn;Sted\r\nBo;Ribe", true, 0},  // the byte-order mark alone says so
        {"Pris \xE2\x82\xAC? \xE2\x86\x92 \xF0\x9F\x98\x80", "Pris \x80? ? ?", true, 2},
        {"S\xF8ren;\xC6r\xF8", "S\xF8ren;\xC6r\xF8", false, 0},                     // 8-bit text
        {"\xC3\xB8 og \xF8", "\xC3\xB8 og \xF8", false, 0},                           // not UTF-8 throughout
        {"Bo;Ribe", "Bo;Ribe", false, 0},
        {"ende \xC3", "ende \xC3", false, 0},                                          // cut inside a character
        // Bytes that are no well-formed UTF-8 in a file read as UTF-8 are replaced and counted as a
        // character without an 8-bit form is: overlong forms of ";" and "/", a surrogate, code points
        // past U+10FFFF, a sequence cut by a ";", a stray continuation byte. Without the mark such a
        // file is no UTF-8 file and stays byte for byte.
        {"\xEF\xBB\xBF" "a\xE0\x80\xBB" "b;c", "a???b;c", true, 3},
        {"\xEF\xBB\xBF" "a\xC0\xAF" "b;c", "a??b;c", true, 2},
        {"\xEF\xBB\xBF" "a\xC1\xBB" "b", "a??b", true, 2},
        {"\xEF\xBB\xBF" "a\xF0\x80\x80\xBB" "b", "a????b", true, 4},
        {"\xEF\xBB\xBF" "a\xED\xA0\x80" "b", "a???b", true, 3},
        {"\xEF\xBB\xBF" "a\xF4\x90\x80\x80" "b", "a????b", true, 4},
        {"\xEF\xBB\xBF" "a\xF5\x80\x80\x80" "b", "a????b", true, 4},
        {"\xEF\xBB\xBF" "a\xE2\x82;b", "a?;b", true, 1},
        {"\xEF\xBB\xBF" "a\xBB;b", "a?;b", true, 1},
        {"\xEF\xBB\xBF" "\xC3\xB8\xC0\xAF\xC3\xA6", "\xF8??\xE6", true, 2},
        {"S\xC3\xB8ren;a\xE0\x80\xBB" "b", "S\xC3\xB8ren;a\xE0\x80\xBB" "b", false, 0},
        {"\xC3\xB8\xED\xA0\x80", "\xC3\xB8\xED\xA0\x80", false, 0},
    };
    for (const auto& c : cases) {
        std::string text = c.bytes;
        const ForeignTextReading reading = readAsCp1252(text);
        EXPECT_EQ(text, c.text) << c.bytes;
        EXPECT_EQ(reading.utf8, c.utf8) << c.bytes;
        EXPECT_EQ(reading.replaced, c.replaced) << c.bytes;
    }
    EXPECT_EQ(textReadingNote({true, 2}), "Filen er l\xE6st som UTF-8 - 2 tegn uden 8-bit form er erstattet af ?");
    EXPECT_EQ(textReadingNote({false, 0}), "");

    TempFolder folder;
    const std::filesystem::path file = folder / "liste.csv";
    std::ofstream(file, std::ios::binary) << "Navn;Sted\r\nS\xC3\xB8ren;\xE2\x86\x92\r\n";
    MemberBuffer source;
    ForeignTextReading reading;
    ASSERT_TRUE(loadForeignSource(programPath(file), "", source, &reading).ok());
    EXPECT_EQ(source.bytes, "Navn;Sted\r\nS\xF8ren;?\r\n");
    EXPECT_TRUE(reading.utf8);
    EXPECT_EQ(reading.replaced, 1);
}

// On the real file system, through the scan the import panel shows: the overlong ";" in a name
// stays inside its field, the line keeps its two columns, and the replacement is counted.
TEST(ForeignSource, AnOverlongSeparatorNeverSplitsAField) {
    TempFolder folder;
    const std::filesystem::path file = folder / "liste.csv";
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFNavn;Sted\r\nS\xC3\xB8ren\xE0\x80\xBBHansen;Ribe\r\n";
    MemberBuffer source;
    ForeignTextReading reading;
    ASSERT_TRUE(loadForeignSource(programPath(file), "", source, &reading).ok());
    EXPECT_EQ(reading.replaced, 3);
    EXPECT_EQ(textReadingNote(reading), "Filen er l\xE6st som UTF-8 - 3 tegn uden 8-bit form er erstattet af ?");
    ForeignScan scan;
    ASSERT_TRUE(scanForeignFile(source, ImportRuleSet{}, 0, scan, {}).ok());
    EXPECT_EQ(scan.columnCount, 2);
    EXPECT_EQ(trimmed(scan.firstRecord.at(1)), "S\xF8ren???Hansen");
    EXPECT_EQ(trimmed(scan.firstRecord.at(2)), "Ribe");
}

}  // namespace
}  // namespace vurn::test
