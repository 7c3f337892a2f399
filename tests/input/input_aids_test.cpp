// The entry aids below the entry window, on a host of the test's own: the names file keeps the
// host's table columns with the learned names and is written into the file of the transcription
// that owns it; the parish look-up leaves the choice among several rows to the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/installed_state.h"
#include "core/text.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "input/remember_lists.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

// A form of one data group with two fields, a data folder, a parish list, and a user who
// answers the choice of a parish with the line given (none: the dialog is cancelled).
class FakeAidsHost : public EntryAidsHost {
public:
    FakeAidsHost() {
        definition.groupCount = 1;
        definition.dataGroupCount = 1;
        definition.group(1).fieldCount = 2;
        definition.SexWordsK = fixedWidth(" Ane", 100);
    }
    const FormDefinition& form() const override { return definition; }
    std::string dataFolder() const override { return test::programPath(folder.path()) + "/" + subfolder; }
    std::string transcriptionNumber() const override { return transcription; }
    std::string parishListPath() const override { return test::programPath(folder / "sogne.csv"); }
    bool transcriptionWritable(std::string_view, std::string_view) override { return writable; }
    ColumnWidthTable& columnWidths() override { return widths; }
    ColumnChoiceTable& columnChoice() override { return columns; }
    bool chooseParishLine(const std::vector<std::string>& lines, std::string& chosen) override {
        offered.push_back(lines);
        if (!answer) return false;
        chosen = lines.at(*answer);
        return true;
    }

    FormDefinition definition;
    test::TempFolder folder;
    std::string transcription = fixedWidth("K1234", 8);
    bool writable = true;   // false: another program holds the transcription's database
    std::string subfolder;  // the current transcription's folder below `folder` ("E1845/"); empty: `folder`
    ColumnWidthTable widths{};
    ColumnChoiceTable columns{};
    std::vector<std::vector<std::string>> offered;  // the lines of each choice the user was given
    std::optional<std::size_t> answer;              // the line the user chooses
};

class EntryAids : public ::testing::Test {
protected:
    EntryAids() { input.entryHost = &host; }

    char sexOf(const char* firstNames) {
        char sex = '?';
        FIND_SEX(sex, fixedWidth(firstNames, 100));
        return sex;
    }

    FakeAidsHost host;
    InputState input;
    Installation<InputState> installedInput{input};
    test::ScriptedPrompter boxes;
};

TEST_F(EntryAids, TheNamesFileKeepsTheHostsColumnsAndBelongsToItsOwner) {
    LOAD_NAMESLIST();  // no file yet: owned all the same
    EXPECT_EQ(input.NamesFileOwner, fixedWidth("K1234", 8));
    EXPECT_EQ(sexOf("Ane"), 'K');  // the definition's word list
    SET_SEX("Frode Christian", 'M');
    host.widths.at(1) = {0, 80, 120};
    host.columns.at(1) = {2, 1};

    host.transcription = fixedWidth("K9999", 8);  // another transcription is current meanwhile
    SAVE_NAMESLIST();
    EXPECT_FALSE(input.NamesChanged);
    EXPECT_TRUE(std::filesystem::exists(host.folder / "K1234.nam"));
    EXPECT_FALSE(std::filesystem::exists(host.folder / "K9999.nam"));

    LOAD_NAMESLIST();  // K9999 has no file: nothing learned, the columns as they were
    EXPECT_EQ(sexOf("Frode"), ' ');
    EXPECT_EQ(input.NamesFileOwner, fixedWidth("K9999", 8));
    EXPECT_EQ(host.columns.at(1), (std::vector<int>{2, 1}));
    host.transcription = fixedWidth("K1234", 8);
    host.widths.at(1) = {};
    host.columns.at(1) = {1};
    LOAD_NAMESLIST();
    EXPECT_EQ(sexOf("Frode"), 'M');
    EXPECT_EQ(host.widths.at(1)[1], 80);
    EXPECT_EQ(host.widths.at(1)[2], 120);
    EXPECT_EQ(host.columns.at(1), (std::vector<int>{2, 1}));
    EXPECT_TRUE(boxes.texts().empty());
}

// The names file belongs to the program that may write its transcription's database. A program
// that only shows it (read while another program held it, or the holder changed since) never
// writes the file, however much it learned; once it may write again, its next opening reads the
// file as the holder left it.
TEST_F(EntryAids, ATranscriptionOnlyShownNeverHasItsNamesFileWritten) {
    const std::filesystem::path names = host.folder / "K1234.nam";
    LOAD_NAMESLIST();
    REMEMBER_IT(1, "Kolding");
    SAVE_NAMESLIST();
    const std::string holders = test::readFile(names);

    struct Case {
        const char* what;
        bool writableAtTheReading;
    };
    for (const Case& c : {Case{"read while held elsewhere", false}, Case{"held elsewhere since the reading", true}}) {
        SCOPED_TRACE(c.what);
        host.writable = c.writableAtTheReading;
        LOAD_NAMESLIST();
        host.writable = false;
        REMEMBER_IT(1, "Horsens");
        SET_SEX("Ida Marie", 'K');
        SAVE_NAMESLIST();  // at "Tilbage" and at the exit
        EXPECT_EQ(test::readFile(names), holders);
        EXPECT_FALSE(namesFileInHand(host.transcription, host.dataFolder()));

        host.writable = true;  // the other program has ended: written only after a new reading
        SAVE_NAMESLIST();
        EXPECT_EQ(test::readFile(names), holders);
        LOAD_NAMESLIST();
        EXPECT_EQ(trimRight(input.RememberLists.at(1)[0]), "Kolding");
        EXPECT_EQ(sexOf("Ida"), ' ');
        EXPECT_TRUE(namesFileInHand(host.transcription, host.dataFolder()));
    }
    EXPECT_TRUE(boxes.texts().empty());
}

// Each transcription's names lie beside its own file, whichever transcription is current when
// they are written: the tables in hand, changed, are written into the folder they were read from
// before another transcription's names are read, and when another transcription is current.
TEST_F(EntryAids, TheNamesAreWrittenIntoTheFolderTheyWereReadFrom) {
    const std::filesystem::path other = host.folder / "E1845";
    std::filesystem::create_directory(other);
    const auto remembers = [](const std::filesystem::path& names, const std::string& place) {
        return std::filesystem::exists(names) && test::readFile(names).find("\r\n" + place + "\r\n") != std::string::npos;
    };
    LOAD_NAMESLIST();  // K1234 in the start folder
    REMEMBER_IT(1, "Kolding");
    host.transcription = fixedWidth("E1845", 8);
    host.subfolder = "E1845/";
    keepNamesOfTranscriptionLeft(host.transcription, host.dataFolder());  // E1845 is made current
    EXPECT_TRUE(remembers(host.folder / "K1234.nam", "Kolding"));
    REMEMBER_IT(1, "Horsens");  // still K1234's lists, until E1845's are read
    LOAD_NAMESLIST();
    EXPECT_TRUE(remembers(host.folder / "K1234.nam", "Horsens"));
    EXPECT_FALSE(std::filesystem::exists(other / "K1234.nam"));
    EXPECT_TRUE(isBlank(input.RememberLists.at(1)[0]));

    REMEMBER_IT(1, "Vejle");
    host.transcription = fixedWidth("K1234", 8);  // K1234 current again, its names not yet read
    host.subfolder.clear();
    SAVE_NAMESLIST();
    EXPECT_TRUE(remembers(other / "E1845.nam", "Vejle"));
    EXPECT_FALSE(remembers(other / "E1845.nam", "Kolding"));
    EXPECT_FALSE(remembers(host.folder / "K1234.nam", "Vejle"));
    EXPECT_FALSE(std::filesystem::exists(host.folder / "E1845.nam"));

    // the same number in another folder is another transcription's names file
    host.transcription = fixedWidth("E1845", 8);
    EXPECT_FALSE(namesFileInHand(host.transcription, host.dataFolder()));
    host.subfolder = "E1845/";
    EXPECT_TRUE(namesFileInHand(host.transcription, host.dataFolder()));
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(EntryAids, TheHostChoosesAmongSeveralParishesAndACancelGivesBlankValues) {
    test::writeFile(host.folder / "sogne.csv", "Sogn;Sognekode;Type\r\n"
                                               "Ribe Domsogn;19001;By\r\n"
                                               "Ribe Sankt Catharinae;19002;By\r\n");
    std::vector<ParishAnswer> answers;
    host.answer = 1;
    ASSERT_TRUE(LOOKUPSOGN("ribe", 3, answers, true));
    ASSERT_EQ(host.offered.size(), 1u);
    EXPECT_EQ(host.offered[0], (std::vector<std::string>{"Ribe Domsogn\t19001\tBy", "Ribe Sankt Catharinae\t19002\tBy"}));
    EXPECT_EQ(answers[0].value, "Ribe Sankt Catharinae");
    EXPECT_EQ(answers[1].value, "19002");

    input.parishCode = fixedWidth("19001", 6);  // the code confirms one row: a quiet look-up asks nobody
    ASSERT_TRUE(LOOKUPSOGN("Ribe Domsogn", 3, answers, true));
    EXPECT_EQ(host.offered.size(), 1u);
    EXPECT_EQ(answers[0].value, "Ribe Domsogn");

    host.answer.reset();
    EXPECT_FALSE(LOOKUPSOGN("ribe", 3, answers, false));
    EXPECT_EQ(host.offered.size(), 2u);
    EXPECT_EQ(answers[0].name, "Sogn");
    EXPECT_EQ(answers[0].value, "");
    EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
}  // namespace vurn
