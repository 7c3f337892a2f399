// The package import's rules and the reading of one data file, on the small church-register
// definition of the export tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/text.h"
#include "interchange/data_file_import.h"
#include "interchange/package_fixture.h"
#include "interchange/package_import_rules.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

// The number becomes part of a file name, so blanks around it are dropped and whatever could form
// a path gives an empty string: dots, slashes, a colon, an inner blank. Nine characters and a
// letter outside ASCII are refused the same way.
TEST(ImportNumbers, OnlyLettersAndDigitsCanNameAFile) {
    // A hexadecimal escape in a C++ literal takes every hex digit that follows it. The literal is
    // therefore split after the escape wherever the next character is a digit or a letter from a
    // to f, here before the 1. Joining the two halves would change the bytes under test.
    const std::pair<const char*, const char*> cases[] = {
        {"K1845", "K1845"}, {" 1234  ", "1234"}, {"..\\x", ""}, {"../K1", ""}, {"a/b", ""},
        {"K 12", ""},       {"C:12", ""},        {"", ""},      {"123456789", ""}, {"K\xE6" "1", ""},
    };
    for (const auto& [number, safe] : cases) EXPECT_EQ(safeTranscriptionNumber(number), safe) << number;
}

// Two ways to find a free number. Deriving adds a letter to a number that ends in a digit, or
// steps the letter already there; stepping always moves the last character on. Both count through
// the digits, then the capitals, then the small letters.
TEST(ImportNumbers, ARefusedNumberLeadsToTheNextOne) {
    // The eight-character number comes back unchanged, since no letter fits behind it. In K9z the
    // last z has no successor, so it is dropped and the 9 before it steps to A, which gives KA.
    const std::pair<const char*, const char*> derived[] = {
        {"1234", "1234a"}, {"ABC7", "ABC7a"}, {"1234x", "1234y"}, {"12345678", "12345678"}, {"K9z", "KA"},
    };
    for (const auto& [number, next] : derived) EXPECT_EQ(derivedImportNumber(number), next) << number;
    // 1239 shows the step from digits to capitals and 12Z the step from capitals to small letters.
    // A lone z has nothing before it to step, so the result is empty and a caller must take that
    // as no number left.
    const std::pair<const char*, const char*> stepped[] = {
        {"1234a", "1234b"}, {"12345678", "12345679"}, {"1239", "123A"}, {"12Z", "12a"}, {"z", ""},
    };
    for (const auto& [number, next] : stepped) EXPECT_EQ(steppedImportNumber(number), next) << number;
}

// Initials stop after three words, so Berg gives no letter in the first name, and runs of blanks
// count as one gap. Telephone numbers are compared with their blanks removed, so the same number
// typed in pairs or in one piece is equal.
TEST(ImportUsers, InitialsAndTelephoneNumbers) {
    EXPECT_EQ(userInitials("Anne Marie Hansen Berg"), "AMH");
    EXPECT_EQ(userInitials("  Ole   Berg "), "OB");
    EXPECT_EQ(userInitials(""), "");
    EXPECT_EQ(NOSPACE("12 34 56 78"), NOSPACE("12345678"));
    EXPECT_EQ(NOSPACE("   "), "");
}

// The verdict depends on the running edition, the kind of source, its name and its period, and a
// refusal names the program that should take the source instead. The years come from the form's
// part names: a name that is no census gives none, and a year named twice is kept twice.
TEST(ImportEdition, EachEditionTakesItsOwnSources) {
    struct Case {
        const char* program;
        const char* label;
        const char* value;
        const char* period;
        bool accepted;
        // A message does not by itself mean a refusal: the last case is accepted and still carries
        // a note about an unknown program type. Callers have to look at the accepted flag.
        const char* message;
    };
    // The shipped census form offers the censuses of 1801 and 1845 in both census editions.
    const std::vector<int> offered = censusYearsOf({"CEN-1801", "CEN-1845", "CEN-1845-Personer", "Brugere"});
    ASSERT_EQ(offered, (std::vector<int>{1801, 1845, 1845}));
    // The cases sit on the borders. Census 1900 is accepted by both census editions, while 1901
    // belongs to VURN_cenB alone. VURN_cenB takes 1801 and 1845 because the form offers them, but
    // sends 1834 to VURN_cenA. For registers the border lies between 1891 and 1892, and an unknown
    // period passes in VURN_regA and VURN_reg but not in VURN_regB.
    const Case cases[] = {
        {"VURN_cenA", "T\xE6lling", "CEN-1900", "Ukendt", true, ""},
        {"VURN_cenA", "Folket\xE6lling", "CEN-1845", "Ukendt", true, ""},
        {"VURN_cenA", "T\xE6lling", "CEN-1901", "Ukendt", false, "Folket\xE6llingen CEN-1901 skal importes af programmet VURN_cenB"},
        {"VURN_cenB", "T\xE6lling", "CEN-1900", "Ukendt", true, ""},
        {"VURN_cenB", "Folket\xE6lling", "CEN-1845", "Ukendt", true, ""},
        {"VURN_cenB", "Folket\xE6lling", "CEN-1801", "Ukendt", true, ""},
        {"VURN_cenB", "T\xE6lling", "CEN-1834", "Ukendt", false, "Folket\xE6llingen CEN-1834 skal importes af programmet VURN_cenA"},
        {"VURN_cenA", "Kirkebog", "Ribe", "1895-1900", false, "Kirkebogen Ribe skal importes af programmet VURN_regB"},
        {"VURN_cenA", "Kirkebog", "Ribe", "1850-1891", false, "Kirkebogen Ribe skal importes af programmet VURN_reg"},
        {"VURN_cenB", "Dele", "D\xE5" "b", "1850-1891", false, "Kirkebogen D\xE5" "b skal importes af programmet VURN_reg"},
        {"VURN_regA", "Kirkebog", "Ribe", "1850-1891", true, ""},
        {"VURN_regA", "Kirkebog", "Ribe", "1892-1900", false, "Kirkebogen for 1892-1900 skal importes af programmet VURN_regB"},
        {"VURN_regA", "Kirkebog", "Ribe", "Ukendt", true, ""},
        {"VURN_regA", "Dele", "D\xE5" "b Vielser", "1850-1891", true, ""},
        {"VURN_regB", "Kirkebog", "Ribe", "Ukendt", false, "Kirkebogen for Ukendt skal importes af programmet VURN_reg"},
        {"VURN_regB", "Kirkebog", "Ribe", "1892-1900", true, ""},
        {"VURN_reg", "Kirkebog", "Ribe", "1850-1891", true, ""},
        {"VURN_reg", "Kirkebog", "Ribe", "1892-1900", true, ""},
        {"VURN_reg", "Dele", "D\xE5" "b", "Ukendt", true, ""},
        {"VURN_reg", "T\xE6lling", "CEN-1901", "", false, "Folket\xE6llingen CEN-1901 skal importes af programmet VURN_cenB"},
        {"VURN_regA", "T\xE6lling", "CEN-1845", "", false, "Folket\xE6llingen CEN-1845 skal importes af programmet VURN_cenA"},
        {"VURN_regA", "Sogn", "Ribe", "", false, "Forkert kildetype: Sogn"},
        {"VURN_regX", "Kirkebog", "Ribe", "", false, "Import - ukendt Kirkebogs programtype VURN_regX"},
        {"VURN_other", "Sogn", "Ribe", "", true, "Importcheck ny programtype VURN_other"},
    };
    for (const Case& c : cases) {
        // A census edition offers the shipped censuses; a register edition offers none.
        const std::vector<int> years = std::string(c.program).rfind("VURN_cen", 0) == 0 ? offered : std::vector<int>{};
        const EditionVerdict verdict = editionCheck(c.program, c.label, c.value, c.period, years);
        EXPECT_EQ(verdict.accepted, c.accepted) << c.program << " " << c.value << " " << c.period;
        EXPECT_EQ(verdict.message, c.message) << c.program << " " << c.value << " " << c.period;
    }
}

// A translated list loses the addition in brackets from each name, and the baptism name is
// replaced as well. The blank inside the brackets does not split a name, so three names come back
// from a text with five blanks.
TEST(ImportParts, RegisterNamesOfTheLaterEditionsAreTranslated) {
    std::vector<ImportedPartName> names;
    CheckedParts checked = CHECKIMPORT("D\xE5" "b(efter 1891) Faddere(efter 1891) Begravelse(efter 1891)", names);
    EXPECT_TRUE(checked.translated);
    EXPECT_EQ(checked.list, "F\xF8" "dsel Faddere Begravelse");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].fileCode, "de");
    EXPECT_EQ(names[1].fileCode, "fd");
    EXPECT_EQ(names[2].fileCode, "be");

    // Here the whole text comes back as one untranslated name, although it holds a blank and a
    // name that the first list translates. The size of one also shows that the call empties the
    // vector before filling it, since three names were left in it.
    checked = CHECKIMPORT("Vielse D\xE5" "b(efter 1891)", names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].token, "Vielse D\xE5" "b(efter 1891)");
    EXPECT_FALSE(checked.translated);

    // Census names are split at the blank. The persons' part is kept as a name of its own but has
    // no file code, so code that uses the result must allow for an empty one.
    checked = CHECKIMPORT("CEN-1845 CEN-1845-Personer", names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].token, "CEN-1845-Personer");
    EXPECT_EQ(names[1].fileCode, "");
}

// One data file of the fixture's baptisms, as the export writes it.
const std::string kHeader =
    "Indtastningsnr;Kirkebog;L\xF8" "be nr.;D\xE5" "bsdato;Navn;Bem\xE6rkninger;L\xF8" "be nr. (kontrol)\r\n";
// The dashes end the records, and the line's seven semicolons fit the seven columns of the header.
// The two lines after it repeat the documentation as labels and values, which the import compares
// with the documentation it was given. The first line is 21 bytes long, a length that a later test
// relies on to cut it off.
const std::string kTrailerAndChecks =
    "\" ---------\";;;;;;;\r\n"
    "\"Indtastningsnr\";\"Sogn\";\"Periode\";\"Eksporttidspunkt\";\r\n"
    "\"K1234\";\"Ribe\";\"1814-1835\";\"20261231 09:05 VURN_reg 3.12\";\r\n";

// Builds a request around one data file and catches what the import says: boxes collects the
// message boxes and logLines the log. The request points into the fixture's own form and
// documentation, so a test changes the documentation directly and sees there what the import
// corrected.
class DataFile : public ::testing::Test {
protected:
    DataFile() {
        documentation.at(1) = "K1234a";  // imported under another number
        documentation.at(3) = "Ribe";
        documentation.at(4) = "1814-1835";
        // The check line holds the same time followed by the program's name and version. Files
        // with the standard check lines import without a box, so this addition must not count as a
        // difference.
        documentation.at(9) = "20261231 09:05";
        request.form = &fixture.form;
        request.group = 2;
        request.number = "K1234";
        request.name = "K1234dabXY.csv";
        request.documentation = &documentation;
        request.log = [this](const std::string& line) { logLines.push_back(line); };
    }

    // Puts a whole file together in memory from header, records and end, so a test can damage one
    // of the three and keep the others valid. The records land in part, and the result tells
    // whether the file was accepted.
    bool import(const std::string& records, const std::string& header = kHeader,
                const std::string& end = kTrailerAndChecks) {
        MemberBuffer member{header + records + end};
        return IMPORT_DATA(request, member, part);
    }

    // Looks for the text anywhere in a line, so a test need not know what the import writes around
    // its message.
    bool logged(const std::string& text) const {
        for (const std::string& line : logLines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    PackageFixture fixture;
    FieldValues documentation;
    DataFileRequest request;
    // Reused by tests that import several times. The test of damaged check lines finds one record
    // after each of its runs, so an import must start the part afresh and not add to it.
    ImportedPart part;
    std::vector<std::string> logLines;
    ScriptedPrompter boxes;
};

// Covers the reading of single values: doubled quotes and doubled backslashes become one, a
// semicolon inside quotes does not split, and blanks in front are dropped. The transcription
// number may differ in case, as k1234 does in the second record.
TEST_F(DataFile, RecordsComeBackWithTheirValues) {
    ASSERT_TRUE(import("K1234;D\xE5" "b;1;18011003;\"Maren \"\"Lille\"\" Hansdatter\";\"a\\\\b;c\";1;;\r\n"
                       "k1234;D\xE5" "b;2;18??0000;\" 12a\";\"\";2;;\r\n"));
    EXPECT_TRUE(boxes.texts().empty()) << ::testing::PrintToString(boxes.texts());
    ASSERT_EQ(part.records.size(), 2u);
    const std::vector<std::string>& first = part.records[0].values;
    EXPECT_EQ(first[0], "1");
    // A full date is turned into another form that still holds the year. The date with unknown
    // digits in the second record stays as written and is not counted as a date error.
    EXPECT_NE(first[1], "18011003");
    EXPECT_NE(first[1].find("1801"), std::string::npos) << first[1];
    EXPECT_EQ(first[2], "Maren \"Lille\" Hansdatter");
    // The places in values are not the columns of the file: the remarks follow the name directly
    // in the header, but the name is at 2 and the remarks are at 4.
    EXPECT_EQ(first[4], "a\\b;c");
    const std::vector<std::string>& second = part.records[1].values;
    EXPECT_EQ(second[1], "18??0000");
    EXPECT_EQ(second[2], "12a");
    EXPECT_EQ(part.dateErrors, 0);
}

// The header, the end line and the check lines are enough for a valid file, so an empty part is a
// success and not a sign of a damaged file.
TEST_F(DataFile, AFileWithoutRecordsImportsNothingAndSucceeds) {
    EXPECT_TRUE(import(""));
    EXPECT_TRUE(part.records.empty());
}

// The import does not stop at the first bad row. Only the first fault gets a box of its own, later
// ones go to the log alone, and a last box tells that the file is incomplete.
TEST_F(DataFile, EveryRejectedRowIsLoggedAndTheFileIsRefused) {
    struct Case {
        std::string records;
        std::string firstBox;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"K1234;D\xE5" "b;1;18011003;\"A\";\"\";1;;\r\nK1234;D\xE5" "b;2;18011003;\"B\";\"\";2;;\r\n"
         "K1234;D\xE5" "b;4;18011003;\"C\";\"\";4;;\r\nK1234;D\xE5" "b;5;18011003;\"D\";\"\";5;;\r\n",
         "L\xF8" "benummerfejl - fik nr. 4 forventede nr. 3",
         {"forventede nr. 3", "forventede nr. 4"}},
        {"K1234;D\xE5" "b;1;18011003;\"A\";\"\";7;;\r\nK1234;D\xE5" "b;2;18011003;\"B\";\"\";2;;\r\n",
         "Kontrolnummerfejl - fik nr. 7 forventede nr. 1",
         {"Kontrolnummerfejl - fik nr. 7 forventede nr. 1"}},
        {"K1234;D\xE5" "b;1;18011003;\"A\";\"\";1;;\r\n\"K1234\";D\xE5" "b; ;;;;;;\r\n",
         "L\xF8" "benummerfejl - fik nr.  forventede nr. 2",
         {"forventede nr. 2"}},
        // A value longer than a line can be: the line is cut, its control number with it.
        {"K1234;D\xE5" "b;1;18011003;\"A\";\"" + std::string(100000, 'v') + "\";1;;\r\n",
         "Datafilens datalinie nr. 2 er for lang (over 32000 tegn)",
         {"Linie 2 afvist: Datafilens datalinie nr. 2 er for lang"}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        logLines.clear();
        EXPECT_FALSE(import(c.records)) << c.firstBox;
        const std::vector<std::string> texts = boxes.texts();
        // Exactly two boxes, however many rows were rejected: a box for each row would stop the
        // user again and again in a file with one gap.
        ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
        EXPECT_EQ(texts[0], c.firstBox);
        EXPECT_EQ(texts[1], "Datafilen er ukomplet");
        for (const std::string& line : c.logged) EXPECT_TRUE(logged(line)) << line;
    }
}

// Each case breaks one thing in an otherwise valid file: the separator, a required column, the end
// line, the transcription number of a record, or the width of the end line. Only the first box is
// compared, because that is the one that has to name the reason.
TEST_F(DataFile, AFileThatIsNotWholeIsRefusedWithItsReason) {
    const std::string record = "K1234;D\xE5" "b;1;18011003;\"A\";\"\";1;;\r\n";
    struct Case {
        std::string header;
        std::string records;
        std::string end;
        std::string box;
    };
    const Case cases[] = {
        {"Indtastningsnr,Kirkebog,L\xF8" "be nr.\r\n", record, kTrailerAndChecks, "Ukendt separator i linien:\rIndtastningsnr,Kirkebog,L\xF8" "be nr...."},
        {"Indtastningsnr;Kirkebog;Nr;Navn\r\n", record, kTrailerAndChecks, "Datafilen mangler feltet \"L\xF8" "be nr.\" - import umulig"},
        {kHeader, record, "", "Datafilen er ukomplet"},
        {kHeader, record + "K9999;D\xE5" "b;2;;;;2;;\r\n", kTrailerAndChecks, "Formatfejl i linie nr.        3\rDetailler i logfilen"},
        {kHeader, record, "\" ---------\";;;;;;;;;\r\n" + kTrailerAndChecks.substr(21), "Slutlinien i K1234dabXY.csv passer ikke til kolonnerne\rDatafilen er ukomplet"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_FALSE(import(c.records, c.header, c.end)) << c.box;
        ASSERT_FALSE(boxes.texts().empty()) << c.box;
        EXPECT_EQ(boxes.texts()[0], c.box);
    }
}

// The parish in the file replaces the one in the documentation and the user is told. The number
// differs as well, K1234 against K1234a, but it was changed on purpose for this import, so it is
// neither reported nor overwritten.
TEST_F(DataFile, TheCheckLinesCorrectTheDocumentationButNeverItsNumber) {
    const std::string end =
        "\" ---------\";;;;;;;\r\n"
        "\"Indtastningsnr\";\"Sogn\";\"Periode\";\"Eksporttidspunkt\";\r\n"
        "\"K1234\";\"Ribe Domsogn\";\"1814-1835\";\"20261231 09:05 VURN_reg 3.12\";\r\n";
    EXPECT_TRUE(import("", kHeader, end));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Dokumentationen afviger sidst i datafilen i feltet: Sogn\r"
                                                      "Check Dokumentationen efter importen"});
    EXPECT_EQ(documentation.at(3), "Ribe Domsogn");
    EXPECT_EQ(documentation.at(1), "K1234a");
}

// The writer puts a check value between double quotes as it stands: a quote inside it ends the
// value only where ";" follows, so the program's own check lines agree with its documentation.
TEST_F(DataFile, ACheckValueHoldingQuotesAndSemicolonsAgrees) {
    // In the first value the semicolon after the 1 has no quote before it and does not end the
    // value. Of the two quotes after x, the first is followed by a quote and belongs to the value,
    // and the second is followed by a semicolon and closes it.
    const std::pair<std::string, std::string> values[] = {
        {"C 1;2 \"x\"", "\"C 1;2 \"x\"\""},
        {"\"", "\"\"\""},
        {"", "\"\""},
    };
    for (const auto& [value, written] : values) {
        boxes.clear();
        documentation.at(3) = value;
        // Only two labels are given here, so the comparison goes by the label of each item and not
        // by a fixed set or position.
        const std::string end = "\" ---------\";;;;;;;\r\n\"Sogn\";\"Periode\";\r\n" + written + ";\"1814-1835\";\r\n";
        EXPECT_TRUE(import("", kHeader, end)) << value;
        EXPECT_TRUE(boxes.texts().empty()) << value << ::testing::PrintToString(boxes.texts());
        EXPECT_EQ(documentation.at(3), value);
    }
}

// The user's answer decides. With yes the column counts as the field expected at its place, so
// Fornavn fills the name; with no the file is refused and the last box names the column.
TEST_F(DataFile, AnUnknownColumnIsAskedAboutAndTakenForTheFieldAtItsPlace) {
    const std::string header =
        "Indtastningsnr;Kirkebog;L\xF8" "be nr.;D\xE5" "bsdato;Fornavn;Bem\xE6rkninger;L\xF8" "be nr. (kontrol)\r\n";
    boxes.answer(BoxAnswer::Yes);
    ASSERT_TRUE(import("K1234;D\xE5" "b;1;18011003;\"Maren\";\"\";1;;\r\n", header));
    EXPECT_EQ(boxes.texts()[0], "Feltnavnefejl forrest i datafilen - jeg fik Fornavn men forventer Navn\raccepter alligevel?");
    EXPECT_EQ(part.records.at(0).values[2], "Maren");
    boxes.clear();
    boxes.answer(BoxAnswer::No);
    EXPECT_FALSE(import("K1234;D\xE5" "b;1;18011003;\"Maren\";\"\";1;;\r\n", header));
    EXPECT_EQ(boxes.texts().back(), "Feltnavnefejl forrest i datafilen (Fornavn)");
}

// A data file given in pieces of a few bytes, so that lines, line ends and quoted values fall
// across pieces. It can fail at its end, as a member with a wrong check sum does, or at a chosen
// byte of a chosen reading, as a damaged member does where its data stop unpacking, and it can
// give other bytes from a later reading on, as a file replaced during the import does.
class PieceStream : public PackageStream {
public:
    PieceStream(std::string bytes, std::size_t pieceSize) : bytes_(std::move(bytes)), pieceSize_(pieceSize) {}

    // The reading number counts from 1 and changes only here, so one reading never mixes the old
    // and the changed bytes.
    Status restart() override {
        ++readings;
        at_ = 0;
        return Status::okStatus();
    }
    // False ends the reading, and the status tells why: ok means the end of the data, anything
    // else a fault. The status is set to ok first so that an earlier fault does not linger.
    bool next(std::string_view& piece, Status& status) override {
        status = Status::okStatus();
        const std::string& text = changedFromReading > 0 && readings >= changedFromReading ? changed : bytes_;
        // Tested before the end of the data, so a fault placed at the very last byte still comes
        // as a fault. A reader must call restart first: before that both numbers are 0 and the
        // stream would fail at once.
        if (readings == failInReading && at_ >= failAtByte) {
            status = Status::ioError(5, "K1234dabXY.csv kan ikke pakkes ud");
            return false;
        }
        if (at_ >= text.size()) {
            if (failAtEnd) status = Status::corruption("K1234dabXY.csv har en forkert kontrolsum");
            return false;
        }
        std::size_t size = pieceSize_;
        // Cuts the last piece so that exactly failAtByte bytes are given. With pieces of 4 and a
        // fault at 10 the pieces are 4, 4 and 2 bytes, and the next call fails. The subtraction
        // cannot go below zero, because the test above has already returned when that byte is
        // reached.
        if (readings == failInReading) size = std::min(size, failAtByte - at_);
        // The piece is a view into the stream's own string and not a copy, and substr shortens it
        // at the end of the text.
        piece = std::string_view(text).substr(at_, size);
        at_ += piece.size();
        return true;
    }

    bool failAtEnd = false;
    int failInReading = 0;       // 0: no reading fails before its end
    std::size_t failAtByte = 0;  // the bytes that reading gives before it fails
    int changedFromReading = 0;  // 0: never changed
    std::string changed;
    int readings = 0;

private:
    std::string bytes_;
    std::size_t pieceSize_;
    std::size_t at_ = 0;
};

class DataFileInPieces : public DataFile {
protected:
    // The records the file gives one by one after its check.
    bool readInPieces(PackageStream& stream, std::vector<ImportedRecord>& records) {
        // The check and the delivery of the records share one import object and one stream,
        // because the later reading is held against what the check found.
        DataFileImport file(request, stream);
        CheckedDataFile checked;
        if (!file.check(checked)) {
            // Kept after a refusal as well as after a success, so a test can tell a source that
            // could not be read from a file whose content was refused, where this status stays ok.
            sourceFault = file.sourceFault();
            return false;
        }
        const bool read = file.eachRecord([&records](const ImportedRecord& record) {
            records.push_back(record);
            return true;
        });
        sourceFault = file.sourceFault();
        // The count is compared only after a full reading. When the reading fails, some records
        // may already have been handed over, and a caller has to be ready to discard them.
        if (read) {
            EXPECT_EQ(static_cast<std::int32_t>(records.size()), checked.recordCount);
        }
        return read;
    }

    Status sourceFault;
};

// Reads the file whole first and takes that as the measure, then compares every record for each
// piece size. Pieces of one byte part every CR from its LF and every quote from the character that
// decides its meaning.
TEST_F(DataFileInPieces, ThePiecesGiveTheRecordsTheWholeFileGives) {
    // CR LF, LF alone, a value broken over two lines, a line of blanks at the end of a record.
    const std::string records =
        "K1234;D\xE5" "b;1;18011003;\"Maren\";\"f\xF8rste\r\nanden\";\"1\";\r\n"
        "K1234;D\xE5" "b;2;18011003;\"Ole\";\"\";2;;   \n"
        "k1234;D\xE5" "b;3;18??0000;\" 12a\";\"\";3;;\r\n";
    ASSERT_TRUE(import(records));
    const std::vector<ImportedRecord> whole = part.records;
    ASSERT_EQ(whole.size(), 3u);
    ASSERT_EQ(whole[0].values[4], "f\xF8rste\r\nanden");
    for (std::size_t pieceSize : {1u, 2u, 3u, 7u, 64u}) {
        PieceStream stream(kHeader + records + kTrailerAndChecks, pieceSize);
        std::vector<ImportedRecord> read;
        ASSERT_TRUE(readInPieces(stream, read)) << pieceSize;
        ASSERT_EQ(read.size(), whole.size()) << pieceSize;
        for (std::size_t k = 0; k < whole.size(); ++k) EXPECT_EQ(read[k].values, whole[k].values) << pieceSize << " " << k;
        // Check and delivery together take three readings whatever the piece size. The tests below
        // place their changes and faults by these numbers, so another count would move them to
        // other steps.
        EXPECT_EQ(stream.readings, 3) << pieceSize;
    }
}

// A source that fails at its end (a wrong check sum) is told by the caller alone: nothing the
// damaged bytes seem to say, a format fault here, is shown or logged.
TEST_F(DataFileInPieces, ADamagedSourceShowsNothingButItsFault) {
    // The bad K9999 line comes well before the end where the source fails, so the check has to
    // hold its complaint back until it knows how the reading ended.
    PieceStream stream(kHeader + "K1234;D\xE5" "b;1;18011003;\"A\";\"\";1;;\r\nK9999;x\r\n" + kTrailerAndChecks, 5);
    stream.failAtEnd = true;
    DataFileImport file(request, stream);
    CheckedDataFile checked;
    EXPECT_FALSE(file.check(checked));
    EXPECT_EQ(file.sourceFault().message(), "K1234dabXY.csv har en forkert kontrolsum");
    EXPECT_TRUE(boxes.texts().empty()) << ::testing::PrintToString(boxes.texts());
    EXPECT_TRUE(logLines.empty()) << ::testing::PrintToString(logLines);
}

// A file replaced between its readings is refused, whichever reading first meets the new bytes.
TEST_F(DataFileInPieces, AFileChangedBetweenItsReadingsIsRefused) {
    const std::string record = "K1234;D\xE5" "b;1;18011003;\"A\";\"\";1;;\r\n";
    const std::string second = "K1234;D\xE5" "b;2;18011003;\"B\";\"\";2;;\r\n";
    for (int reading : {2, 3}) {
        boxes.clear();
        PieceStream stream(kHeader + record + kTrailerAndChecks, 16);
        stream.changedFromReading = reading;
        // The new bytes are a valid file of their own, with the second record numbered correctly.
        // Only a comparison with the earlier reading can refuse it.
        stream.changed = kHeader + record + second + kTrailerAndChecks;
        std::vector<ImportedRecord> read;
        EXPECT_FALSE(readInPieces(stream, read)) << reading;
        EXPECT_TRUE(sourceFault.ok()) << reading;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Datafilen K1234dabXY.csv blev \xE6ndret under importen - importen opgives"})
            << reading;
        // The check counted one record, so the added second one must not reach the caller even
        // when the change comes in the last reading.
        EXPECT_LE(read.size(), 1u) << reading;
    }
}

// A fault of the source in a later reading is told as the fault it is, wherever it comes: in
// the header, in a record, in the check lines, or before the first byte. The file did not change.
TEST_F(DataFileInPieces, AReadFaultInALaterReadingIsToldAsTheFault) {
    const std::string bytes = kHeader + "K1234;D\xE5" "b;1;18011003;\"A\";\"\";1;;\r\n" + kTrailerAndChecks;
    // Twelve bytes into the record the number, the register name and the running number have been
    // read, and the fault comes just before the date.
    const std::size_t inRecord = kHeader.size() + 12;
    // The last twenty bytes begin inside the quoted export time, between the hour and the minutes,
    // so the last check value is left open.
    const std::size_t inCheckLines = bytes.size() - 20;
    // The size of the header less 3 stops before its closing bracket and line end, which leaves a
    // column name cut short. Byte 0 in the third reading fails before anything is given.
    const std::pair<int, std::size_t> faults[] = {
        {2, 10}, {3, 10}, {2, kHeader.size() - 3}, {3, 0}, {2, inRecord}, {3, inRecord}, {2, inCheckLines}, {3, inCheckLines},
    };
    for (const auto& [reading, byte] : faults) {
        // Small pieces let the reader meet the fault after many good pieces; 4096 is more than the
        // whole file, so all bytes before the fault come at once.
        for (std::size_t pieceSize : {4u, 4096u}) {
            boxes.clear();
            logLines.clear();
            PieceStream stream(bytes, pieceSize);
            stream.failInReading = reading;
            stream.failAtByte = byte;
            std::vector<ImportedRecord> read;
            EXPECT_FALSE(readInPieces(stream, read)) << reading << " " << byte;
            // A reading cut short also differs from the first one. The fault has to win over that
            // difference, or the user would be told that the file was changed.
            EXPECT_EQ(sourceFault.message(), "K1234dabXY.csv kan ikke pakkes ud") << reading << " " << byte;
            EXPECT_TRUE(boxes.texts().empty()) << reading << " " << byte << ::testing::PrintToString(boxes.texts());
            EXPECT_TRUE(logLines.empty()) << reading << " " << byte << ::testing::PrintToString(logLines);
        }
    }
}

// A data file on the disk, read through the same stream as a package's single files, that
// something changes before a chosen reading (another program writing it, a sync client).
class ChangingFile : public PackageStream {
public:
    // file_ is built from path_, not from the parameter, which has been moved from by then. This
    // needs path_ to be declared before file_, since members are initialised in the order of their
    // declaration.
    explicit ChangingFile(std::filesystem::path path) : path_(std::move(path)), file_(programPath(path_)) {}
    Status restart() override {
        ++readings;
        const auto change = beforeReading.find(readings);
        // The change runs before the file is restarted, so the reading that begins here is the
        // first to meet it.
        if (change != beforeReading.end()) change->second(path_);
        return file_.restart();
    }
    bool next(std::string_view& piece, Status& status) override { return file_.next(piece, status); }

    std::map<int, std::function<void(const std::filesystem::path&)>> beforeReading;
    int readings = 0;

private:
    std::filesystem::path path_;
    FileStream file_;
};

// Each reading of a file must give the bytes the first gave: any change between the check and the
// writing is refused with the same message, a name changed in a record keeping every number and
// the line's shape as much as a record more. A file gone from the disk is a read fault.
TEST_F(DataFileInPieces, AFileChangedOnTheDiskBetweenItsReadingsIsRefused) {
    TempFolder folder;
    const std::filesystem::path path = folder / "K1234dab.csv";
    const std::string records = "K1234;D\xE5" "b;1;18011003;\"Maren\";\"\";1;;\r\n"
                                "K1234;D\xE5" "b;2;18011004;\"Ole\";\"\";2;;\r\n";
    const std::string original = kHeader + records + kTrailerAndChecks;
    // Makes a change that overwrites the file with the given bytes. The inner function holds its
    // own copy of them, because it is stored in the case table and runs later.
    const auto writing = [](std::string bytes) {
        return [bytes](const std::filesystem::path& file) { writeFile(file, bytes); };
    };
    std::string renamed = original;
    // Five letters replace five, so the length, the numbers and the layout stay the same. A
    // comparison of sizes or record counts would miss this change.
    renamed.replace(renamed.find("Maren"), 5, "Karen");
    std::string longerName = original;
    longerName.replace(longerName.find("Ole"), 3, "Ole Jensen");
    std::string blankAfterChecks = original + " ";
    const std::string recordMore = kHeader + records + "K1234;D\xE5" "b;3;18011005;\"Ane\";\"\";3;;\r\n" + kTrailerAndChecks;
    const std::string changed = "Datafilen K1234dab.csv blev \xE6ndret under importen - importen opgives";
    const struct {
        const char* what;
        int reading;
        std::function<void(const std::filesystem::path&)> change;
        std::string box;    // "" none
        std::string fault;  // the source's fault, "" none
    } cases[] = {
        {"a name changed before the check of the records", 2, writing(renamed), changed, ""},
        {"a name changed before the writing", 3, writing(renamed), changed, ""},
        {"a longer name before the writing", 3, writing(longerName), changed, ""},
        {"a blank after the check lines", 3, writing(blankAfterChecks), changed, ""},
        {"a record more before the writing", 3, writing(recordMore), changed, ""},
        {"the same bytes written again", 3, writing(original), "", ""},
        {"removed before the check of the records", 2, [](const std::filesystem::path& file) { std::filesystem::remove(file); },
         "", "Filen " + programPath(path) + " kan ikke l\xE6ses"},
        {"removed before the writing", 3, [](const std::filesystem::path& file) { std::filesystem::remove(file); },
         "", "Filen " + programPath(path) + " kan ikke l\xE6ses"},
    };
    request.name = "K1234dab.csv";
    for (const auto& c : cases) {
        boxes.clear();
        // Every case starts from the original file, since the one before may have rewritten or
        // removed it.
        writing(original)(path);
        ChangingFile file(path);
        file.beforeReading[c.reading] = c.change;
        std::vector<ImportedRecord> read;
        const bool imported = readInPieces(file, read);
        // Writing the same bytes again must still import: what counts is the content, not that the
        // file was written.
        EXPECT_EQ(imported, c.box.empty() && c.fault.empty()) << c.what;
        // A change met in the second reading ends the import there, so the third never starts. A
        // change before the third reading is met only when that reading runs.
        EXPECT_EQ(file.readings, c.reading < 3 && !imported ? 2 : 3) << c.what;
        EXPECT_EQ(sourceFault.ok() ? "" : sourceFault.message(), c.fault) << c.what;
        EXPECT_EQ(boxes.texts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box}) << c.what;
        if (imported) {
            ASSERT_EQ(read.size(), 2u) << c.what;
            EXPECT_EQ(read[0].values[2], "Maren") << c.what;
        }
    }
}

// A check line cut short (a file that ends inside it, a damaged copy) or longer than a line can
// be: what can be read of both lines is compared, the piece of an item that the damage leaves is
// never taken for the item, and the user is told that the lines are damaged. The import goes on.
TEST_F(DataFile, ADamagedCheckLineIsComparedAsFarAsItCanBeReadAndToldDamaged) {
    const std::string trailer = "\" ---------\";;;;;;;\r\n";
    const std::string labels = "\"Indtastningsnr\";\"Sogn\";\"Periode\";\"Eksporttidspunkt\";\r\n";
    const std::string values = "\"K1234\";\"Ribe Domsogn\";\"1814-1835\";\"20261231 09:05 VURN_reg 3.12\";\r\n";
    const std::string differs = "Dokumentationen afviger sidst i datafilen i feltet: Sogn\rCheck Dokumentationen efter importen";
    const auto damaged = [](const std::string& compared) {
        return "Kontrollinierne sidst i datafilen K1234dabXY.csv er beskadigede - " + compared +
               "\rCheck Dokumentationen efter importen";
    };
    // Two fields are left to compare when one line breaks inside its third item or stops after its
    // second, whichever of the two lines it is. The parish is among them, so its difference is
    // still told in a box before the one about the damage.
    const std::string firstTwo = damaged("kun de f\xF8rste 2 felter kunne sammenlignes med dokumentationen");
    // With an unclosed first label there are 0 labels against 4 values, so nothing is compared and
    // the box about the parish is missing. In the last case three values remain and the parish
    // agrees, which leaves only the box about the damage.
    const struct {
        const char* what;
        std::string checkLines;
        std::vector<std::string> boxes;
        std::string logged;
    } cases[] = {
        {"values cut inside a quoted item", labels + "\"K1234\";\"Ribe Domsogn\";\"1814-18", {differs, firstTwo},
         "Linien med v\xE6rdier slutter midt i et felt"},
        {"labels cut inside a quoted item", "\"Indtastningsnr\";\"Sogn\";\"Peri\r\n" + values, {differs, firstTwo},
         "Linien med feltnavne slutter midt i et felt"},
        {"the first label never closes", "\"Indtastningsnr;Sogn\r\n" + values,
         {damaged("intet felt kunne sammenlignes med dokumentationen")}, "0 feltnavne og 4 v\xE6rdier"},
        {"values cut after an item", labels + "\"K1234\";\"Ribe Domsogn\";", {differs, firstTwo}, "4 feltnavne og 2 v\xE6rdier"},
        {"values longer than a line", labels + "\"K1234\";\"Ribe Domsogn\";\"" + std::string(40000, '1') + "\";\r\n",
         {differs, firstTwo}, "Linien med v\xE6rdier er over 32000 tegn lang"},
        {"one value cut away", labels + "\"K1234\";\"Ribe\";\"1814-1835\";",
         {damaged("kun de f\xF8rste 3 felter kunne sammenlignes med dokumentationen")}, "4 feltnavne og 3 v\xE6rdier"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        logLines.clear();
        // An import writes the parish from the check lines into the documentation. Without this
        // reset the second case would find Ribe Domsogn already there and report no difference.
        documentation.at(3) = "Ribe";
        documentation.at(4) = "1814-1835";
        EXPECT_TRUE(import("K1234;D\xE5" "b;1;18011003;\"A\";\"\";1;;\r\n", kHeader, trailer + c.checkLines)) << c.what;
        EXPECT_EQ(boxes.texts(), c.boxes) << c.what;
        EXPECT_TRUE(logged(c.logged)) << c.what << ::testing::PrintToString(logLines);
        EXPECT_EQ(documentation.at(4), "1814-1835") << c.what;  // a cut item never replaces a value
        EXPECT_EQ(part.records.size(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace vurn::test
