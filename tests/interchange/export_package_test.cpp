// The export run against a small register transcription: the package byte for byte, as a zip
// and as single files, the round trip of every value through the splitter, and the failures
// that must leave no package that looks whole.
#include <gtest/gtest.h>

#include "core/text.h"
#include "interchange/import_line.h"
#include "interchange/package_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

// The package written by hand from the format rules.
const std::string kDocumentationFile =
    "Indtastningsnr;Dele;Sogn;Periode;Indtasters navn;Indtasters adresse;Korrekturl\xE6sers navn;"
    "Korrekturl\xE6sers adresse;Indtastningsdato;Eksporttidspunkt;Kildebem\xE6rkninger;Datamappe;\r\n"
    "\"K1234\";\"D\xE5" "b\";\"Ribe\";1814-1835;\"Anna Berg\";\"Ribe\";\" \";\" \";20200512;20261231 09:05;"
    "\"C:\\\\arkiv \"\"gammel\"\"\\nlinje 2\";\r\n";

// Must stay above kDataFile, which appends it: strings at namespace scope are initialised in the
// order they stand in the file. The period has blanks around its dash and is quoted here, while
// the documentation file writes 1814-1835 bare.
const std::string kCheckLines =
    "\"Indtastningsnr\";\"Sogn\";\"Periode\";\"Eksporttidspunkt\";\r\n"
    "\"K1234\";\"Ribe\";\"1814 - 1835\";\"20261231 09:05 VURN_reg 3.12 - 3. oktober 2013\";\r\n";

// A date becomes eight digits, year, month and day, with zeros for what it lacks: 18020000 is the
// year 1802 alone. A backslash is doubled and a quote inside a value written twice. The literals
// are cut after \xE5 and \xF8 where "b" or "be" follows, because a hex escape would take those
// letters as further digits.
const std::string kDataFile =
    "Indtastningsnr;Kirkebog;L\xF8" "be nr.;D\xE5" "bsdato;Navn;Bem\xE6rkninger;L\xF8" "be nr. (kontrol)\r\n"
    "K1234;D\xE5" "b;1;18011003;\"Maren \"\"Lille\"\" Hansdatter\";\"\";1;;\r\n"
    "K1234;D\xE5" "b;2;18020000;\" 12a\";\"a\\\\b;c\";2;;\r\n"
    "K1234;D\xE5" "b;3;\" \";\" -x\";\"\";3;;\r\n"
    "\" ---------\";;;;;;;\r\n" +
    kCheckLines;

// Each test gets a new object of this class, so what one test changes in the records, settings or
// form does not reach the next.
class ExportPackageTest : public ::testing::Test {
protected:
    // Records are found by group, then by position from 0, then by field number: records[2][0][2]
    // is the date of the first record in group 2.
    PackageFixture fixture;
    ScriptedPrompter boxes;
    TempFolder folder;
};

TEST_F(ExportPackageTest, SingleFilesAreTheHandWrittenPackageByteForByte) {
    // With false the target is a folder that receives the files; with true it is the path of the
    // zip itself.
    const ExportOutcome out = fixture.exportTo(folder.path(), false);
    EXPECT_TRUE(out.written);
    EXPECT_EQ(out.dateErrors, 0);
    EXPECT_EQ(readFile(folder / "K1234dok.csv"), kDocumentationFile);
    EXPECT_EQ(readFile(folder / "K1234dab.csv"), kDataFile);
    EXPECT_TRUE(boxes.texts().empty());
    // Nothing else is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(ExportPackageTest, ZipHoldsTheSameBytesInOrderWithEditionSuffixCommentAndDecemberDate) {
    const ExportOutcome out = fixture.exportTo(folder / "K1234.zip", true);
    ASSERT_TRUE(out.written);
    const ZipContents zip = readZip(folder / "K1234.zip");
    ASSERT_TRUE(zip.readable);
    ASSERT_EQ(zip.members.size(), 2u);
    EXPECT_EQ(zip.members[0].name, "K1234dok.csv");
    EXPECT_EQ(zip.members[0].bytes, kDocumentationFile);
    // The suffix XY belongs to the name inside the zip; as a single file the same bytes are called
    // K1234dab.csv.
    EXPECT_EQ(zip.members[1].name, "K1234dabXY.csv");
    EXPECT_EQ(zip.members[1].bytes, kDataFile);
    // A zip's DOS date counts months from 1, so December is 12; a month counted from 0 would give
    // 11 here.
    EXPECT_EQ(zip.members[1].dosMonth, 12);
    EXPECT_EQ(zip.comment, "VURN_reg for kirkeb\xF8ger");
}

TEST_F(ExportPackageTest, EveryValueComesBackThroughTheSplitter) {
    // A new value must not end in a blank: the fields read back are trimmed on the right before
    // they are compared.
    const std::vector<std::string> hard = {
        "C:\\new\\x",                         // backslashes
        "say \"hi\"",                         // a closing quote of its own at the end
        "\"quoted start",                     // loses its first quote by the data rule, nothing else
        "line 1\r\nline 2",                   // a line break
        "a;b;;c",                             // semicolons
        "\xC6\xD8\xC5 \xE6\xF8\xE5 \x80",     // Danish letters and the euro sign
        "ends in backslash\\",
        "\"\"",                               // only quotes
    };
    fixture.records[2].clear();
    for (std::size_t k = 0; k < hard.size(); ++k) {
        // The value goes into two text columns of one record, so an error in quoting the first
        // would also shift the second. Number and date are plain and valid, which leaves the value
        // as the only thing under test.
        fixture.records[2].push_back({{1, decimal(static_cast<long long>(k + 1))}, {2, "1 jan 1801"}, {3, hard[k]}, {5, hard[k]}});
    }
    ASSERT_TRUE(fixture.exportTo(folder.path(), false).written);
    MemberBuffer member{readFile(folder / "K1234dab.csv")};
    std::string line(32000, ' ');
    std::string rest(100, ' ');
    std::int32_t status = 0;
    ImportSeparator separator;
    std::vector<std::string> fields(60, std::string(2000, ' '));
    int count = 0;
    int last = 0;
    READLINE(member, status, line, rest);  // the header
    for (std::size_t k = 0; k < hard.size(); ++k) {
        // One read must take one whole record, also for the value with a line break. If the break
        // were written raw, every later value would be compared with the wrong line.
        READLINE(member, status, line, rest);
        ASSERT_EQ(status, 0);
        SPLIT_IMPORTLINE(line, 60, fields, count, last, separator, LineEscapes::Decoded);
        // The eight are transcription number, part, record number, date, name, remark, control
        // number and one empty field; the last ";" closes that field and begins no ninth.
        ASSERT_EQ(count, 8) << line;
        // Just one leading quote is lost: the value of two quotes comes back as a single one.
        const std::string expected = startsWith(hard[k], "\"") ? hard[k].substr(1) : hard[k];
        EXPECT_EQ(trimRight(fields[4]), expected) << k;
        EXPECT_EQ(trimRight(fields[5]), expected) << k;
    }
}

TEST_F(ExportPackageTest, AReadFailureInTheMiddleLeavesNoPackageAndNoSuccess) {
    fixture.failRecord = 2;
    for (bool zip : {true, false}) {
        // The checks below read the boxes by position, so those of the zip round must be gone
        // before the round with single files.
        boxes.clear();
        const std::filesystem::path target = zip ? folder / "K1234.zip" : folder.path();
        const ExportOutcome out = fixture.exportTo(target, zip);
        EXPECT_FALSE(out.written);
        ASSERT_GE(boxes.texts().size(), 2u);
        EXPECT_EQ(boxes.texts()[0], "Fejl ved l\xE6sning af databasen - eksporten er ukomplet");
        EXPECT_NE(boxes.texts()[1].find("der er ikke skrevet nogen eksport"), std::string::npos);
        // An empty folder also rules out temporary files, and it lets the second round start
        // without an overwrite question.
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "zip " << zip;
    }
}

TEST_F(ExportPackageTest, AnExistingPackageSurvivesAFailedOverwrite) {
    ASSERT_TRUE(fixture.exportTo(folder / "K1234.zip", true).written);
    const std::string before = readFile(folder / "K1234.zip");
    // Set after the first export, which has to succeed to leave the package whose bytes are
    // compared.
    fixture.failRecord = 3;
    boxes.answer(BoxAnswer::Yes);  // overwrite
    EXPECT_FALSE(fixture.exportTo(folder / "K1234.zip", true).written);
    EXPECT_EQ(readFile(folder / "K1234.zip"), before);
}

TEST_F(ExportPackageTest, AnsweringNoGivesNumberedNames) {
    for (const char* expected : {"K1234.zip", "K1234(1).zip", "K1234(2).zip"}) {
        boxes.answer(BoxAnswer::No);
        const ExportOutcome out = fixture.exportTo(folder / "K1234.zip", true);
        EXPECT_TRUE(out.written);
        EXPECT_EQ(out.target, programPath(folder / expected));
        EXPECT_TRUE(std::filesystem::exists(folder / expected));
    }
    // Three runs ask twice: the first finds no file, and the third asks about K1234.zip only, then
    // passes over the taken K1234(1).zip without a question.
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], "Eksportfilen " + programPath(folder / "K1234.zip") +
                                    " findes allerede - m\xE5 den overskrives?");
}

TEST_F(ExportPackageTest, SingleFilesAskBeforeReplacingAnyOfThem) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the export looks.
    std::ofstream(folder / "K1234dab.csv") << "kept";
    boxes.answer(BoxAnswer::No);
    // Unlike the zip, single files get no numbered names: No ends the export, and the file that
    // did not exist yet is not made either.
    EXPECT_FALSE(fixture.exportTo(folder.path(), false).written);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 "Eksportfilen " + programPath(folder / "K1234dab.csv") +
                                     " findes allerede - m\xE5 den og de \xF8vrige filer overskrives?",
                                 "Jeg afbryder eksporten"}));
    EXPECT_EQ(readFile(folder / "K1234dab.csv"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "K1234dok.csv"));
}

TEST_F(ExportPackageTest, ADateErrorIsCountedAndLoggedButThePackageIsWritten) {
    fixture.records[2][0][2] = "3 okt 2099";  // later than this year
    const ExportOutcome out = fixture.exportTo(folder.path(), false);
    EXPECT_TRUE(out.written);
    EXPECT_EQ(out.dateErrors, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, BoxKind::WarnCancel);
    EXPECT_EQ(boxes.shown()[0].text, "Datofejl i D\xE5" "b l\xF8" "be nr.1:\r\"3 okt 2099\" - eksporteres ikke korrekt");
    EXPECT_EQ(fixture.logLines, (std::vector<std::string>{"", "Datofejl i D\xE5" "b l\xF8" "be nr.1 felt: D\xE5" "bsdato",
                                                          "\"3 okt 2099\" - eksporteres ikke korrekt"}));
    // The date that could not be converted stands in the file as it was typed, where a good one
    // would be eight digits.
    EXPECT_NE(readFile(folder / "K1234dab.csv").find("K1234;D\xE5" "b;1;3 okt 2099;"), std::string::npos);
}

TEST_F(ExportPackageTest, AnEmptyGroupOneGivesTheDocumentationFileOnly) {
    // Group 2 keeps its records, yet without a record in group 1 they are not exported.
    fixture.records[1].clear();
    ASSERT_TRUE(fixture.exportTo(folder / "K1234.zip", true).written);
    const ZipContents zip = readZip(folder / "K1234.zip");
    ASSERT_EQ(zip.members.size(), 1u);
    EXPECT_EQ(zip.members[0].name, "K1234dok.csv");
}

TEST_F(ExportPackageTest, AnUnknownUserStopsTheExportWithoutAPackage) {
    fixture.settings.documentation.at(5) = "NOBODY";
    EXPECT_FALSE(fixture.exportTo(folder / "K1234.zip", true).written);
    EXPECT_EQ(boxes.texts().front(), "Kan ikke finde Brugerdata for NOBODY\rEksporten afbrydes");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ExportPackageTest, TheProofReaderWhoIsTheUserCountsAsBlankAndBlanksTheDates) {
    fixture.settings.documentation.at(6) = "AMB";
    ASSERT_TRUE(fixture.exportTo(folder.path(), false).written);
    // Name and address of the proofreader are blank in the normal package too; the third blank is
    // the change, replacing the entry date 20200512.
    EXPECT_NE(readFile(folder / "K1234dok.csv").find("\"Anna Berg\";\"Ribe\";\" \";\" \";\" \";20261231"),
              std::string::npos);
}

TEST_F(ExportPackageTest, AColonInAnExportNameStopsTheExport) {
    fixture.form.field(2, 3).columnName = fixedWidth("Navn:fejl", 60);
    EXPECT_FALSE(fixture.exportTo(folder.path(), false).written);
    EXPECT_EQ(boxes.texts().front(),
              "Kolonfejl i eksportfeltnavn - eksporten afbrydes\rNavn:fejl\rProgrammet skal opdateres");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ExportPackageTest, CrossReferencesCarryTheLinkedRecordsNumberOrZero) {
    fixture.form.field(2, 5).typeCode = "Tal     ";
    fixture.form.field(2, 5).keyword = fixedWidth("X-ref", 50);
    // Record 1 is linked to number 7 and record 2 has no entry, so it exports 0. In both lines the
    // number takes the place of the remark text.
    fixture.crossLinks[1] = 7;
    ASSERT_TRUE(fixture.exportTo(folder.path(), false).written);
    const std::string data = readFile(folder / "K1234dab.csv");
    EXPECT_NE(data.find("K1234;D\xE5" "b;1;18011003;\"Maren \"\"Lille\"\" Hansdatter\";7;1;;\r\n"), std::string::npos);
    EXPECT_NE(data.find("K1234;D\xE5" "b;2;18020000;\" 12a\";0;2;;\r\n"), std::string::npos);
}

TEST_F(ExportPackageTest, TwoCensusPartsNeverShareOneFileName) {
    fixture.settings.censusEdition = true;
    // Group 3 repeats group 2 in form and records, so the file names are what must keep the two
    // parts from overwriting each other: the first is named by the number alone, the second adds
    // its part id.
    fixture.form.group(3) = fixture.form.group(2);
    fixture.form.dataGroupCount = 3;
    fixture.settings.partIds.at(3) = "per";
    fixture.records[3] = fixture.records[2];
    ASSERT_TRUE(fixture.exportTo(folder.path(), false).written);
    EXPECT_TRUE(std::filesystem::exists(folder / "K1234.csv"));
    EXPECT_TRUE(std::filesystem::exists(folder / "K1234per.csv"));
}

TEST_F(ExportPackageTest, AFolderThatCannotBeWrittenIsReported) {
    // Neither folder level exists, and the export reports this instead of creating them.
    const ExportOutcome out = fixture.exportTo(folder / "missing" / "sub", false);
    EXPECT_FALSE(out.written);
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_TRUE(startsWith(boxes.texts().front(), "Jeg kan ikke skabe eksportfilen "));
}

}  // namespace
}  // namespace vurn::test
