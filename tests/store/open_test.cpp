// Opening, creating, loading and closing a database file: the header and head texts of new
// files, the checks of a loaded header, the part check with conversion and census repair.
#include <gtest/gtest.h>

#include <functional>

#include "core/io_status.h"
#include "core/text.h"
#include "store/base_io.h"
#include "store/read_record.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace vurn {
namespace {

using test::StoreFileBuilder;
using test::postText;

std::string nul(int n = 1) { return std::string(static_cast<std::size_t>(n), '\0'); }

class OpenBase : public test::StoreTest {
protected:
    // A file whose repair at opening cannot be written back is not opened for typing into, and
    // stays byte for byte as it was.
    void expectNotOpenedWhenTheRepairCannotBeWritten(const std::string& bytes) {
        files.putFile(dataPath(), bytes);
        files.plan(test::FaultPlan{.failWrite = 1, .failLaterWrites = true});
        EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_EQ(store.ioStatus, 5);
        EXPECT_FALSE(store.database.isOpen);
        EXPECT_EQ(fileBytes(), bytes);
    }
};

TEST_F(OpenBase, NewTranscriptionFileHasHeaderAndEmptyHeads) {
    createFile();
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 4u * kBlockSize);
    const auto blocks = test::decodeFile(bytes);
    EXPECT_EQ(blocks[0].words, (std::array<std::int32_t, 6>{3, 0, 0, 4, 0, 0}));
    EXPECT_EQ(blocks[0].textView(), fixedWidth("12345678G01 -   G02 -   G03 -   ---", kBlockTextSize));
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(blocks[static_cast<std::size_t>(p)].words, (std::array<std::int32_t, 6>{}));
    }
    const std::string names = "G01 - Felt1_1|Felt1_2|Felt1_3|Felt1_4";
    EXPECT_EQ(blocks[1].textView(), fixedWidth(names + nul(), kBlockTextSize));
    EXPECT_EQ(store.database.formatLevel, 3);
    EXPECT_TRUE(store.database.isOpen);
    EXPECT_EQ(store.database.openName, "12345678");
    EXPECT_EQ(test::fileProblems(bytes), "");
}

TEST_F(OpenBase, NewProjectBaseNamesItsPartsByTheDocumentationGroup) {
    ASSERT_TRUE(openBase(store, 3, host.projectBase, true, "New"));
    const auto blocks = test::decodeFile(files.fileBytes("/start/CENA_Projekt.vdb"));
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].nParts(), 2);
    EXPECT_EQ(blocks[0].textView(), fixedWidth("CENA_Projekt database" + nul(2), kBlockTextSize));
    // The documentation group follows the three data groups, so part 1 is its part.
    EXPECT_EQ(blocks[1].textView(), fixedWidth("Doc_ID - Felt1_1|Felt1_2|Felt1_3|Felt1_4" + nul(), kBlockTextSize));
    EXPECT_EQ(blocks[2].textView(), fixedWidth("User_ID - Felt2_1|Felt2_2|Felt2_3|Felt2_4" + nul(), kBlockTextSize));
}

TEST_F(OpenBase, HeadTextCutsLaterNamesAtTheirBarAndFillsWithoutNul) {
    host.formDefinition = test::makeForm({{"Lang", {{"A|a   ", "", ""}, {"B  |bb", "", ""}, {"C   ", "", ""}}}});
    EXPECT_EQ(partHeadText(host, 1, false), fixedWidth("G01 - A|a|B|C" + nul(), kBlockTextSize));

    std::vector<test::FieldPlan> wide(9, test::FieldPlan{std::string(60, 'n'), "", ""});
    host.formDefinition = test::makeForm({{"Bred", wide}});
    const std::string text = partHeadText(host, 1, false);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kBlockTextSize));
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.substr(0, 6), "G01 - ");
}

TEST_F(OpenBase, ModesAndRefusals) {
    EXPECT_FALSE(openBase(store, 3, "        ", false, "O"));
    EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));  // no such file: no message
    EXPECT_NE(store.ioStatus, 0);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_FALSE(openBase(store, 3, host.transcription, false, "X"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Illegal database access: X"});
    EXPECT_FALSE(initBaseAndIndex(store, false));
    EXPECT_FALSE(files.exists(dataPath()));

    createFile();
    EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));  // one is open already
    EXPECT_TRUE(closeBase(store));
    EXPECT_FALSE(closeBase(store));
    EXPECT_FALSE(isUnitConnected(unit::kDatabase));

    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "R"));
    EXPECT_TRUE(store.database.readOnly);
    host.group = 1;
    setValues(1, {"Hansen"});
    EXPECT_NE(save(SaveKind::append), 0);
    EXPECT_EQ(fileBytes().size(), 4u * kBlockSize);
}

TEST_F(OpenBase, DamagedHeadersAreRefusedWithAMessage) {
    struct Case {
        const char* damage;
        std::int32_t nParts;
        std::int32_t last;
    };
    // A file of header and part heads only: nothing says what the header should hold.
    const Case cases[] = {{"no parts", 0, 4}, {"51 parts", 51, 60}, {"99 parts", 99, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        StoreFileBuilder file(3);
        file.header().nParts() = c.nParts;
        file.header().last() = c.last;
        files.putFile(dataPath(), file.bytes());
        boxes.clear();
        EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_FALSE(store.database.isOpen);
        EXPECT_FALSE(isUnitConnected(unit::kDatabase));
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_TRUE(startsWith(boxes.texts()[0], "Problem i databasen - hovedblokken er")) << boxes.texts()[0];
    }
    files.putFile(dataPath(), StoreFileBuilder(3).bytes().substr(0, kBlockSize));  // block 2 missing
    EXPECT_FALSE(openBase(store, 3, host.transcription, false, "R"));
}

// The blocks say what a damaged header no longer does: the part heads of the form's groups, and
// the records after them. The count and last are set right and written back, with a notice,
// after the file as it was went to a backup copy.
TEST_F(OpenBase, AHeaderThatTheBlocksContradictIsSetRight) {
    struct Case {
        const char* damage;
        int word;
        std::int32_t value;
        std::string notice;
    };
    const Case cases[] = {
        {"no parts", 1, 0, partCountRepairedMessage(0, 3)},
        {"51 parts", 1, 51, partCountRepairedMessage(51, 3)},
        {"one part too few", 1, 2, partCountRepairedMessage(2, 3)},
        {"one part too many", 1, 4, partCountRepairedMessage(4, 3)},
        {"last among the heads", 4, 3, lastRaisedMessage(3, 6)},
        {"negative last", 4, -7, lastRaisedMessage(-7, 6)},
        {"last below a post (a new block would overwrite it)", 4, 5, lastRaisedMessage(5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        StoreFileBuilder file(3);
        file.list(3, {5, 6}, {postText({"Ane"}), postText({"Bo"})});
        const std::string sound = file.bytes();
        file.header().word(c.word) = c.value;
        boxes.clear();
        files.removeFile(host.data + "12345678.vd1").ignoreError();
        openFile(file.bytes());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.notice});
        if (fileBytes() != file.bytes()) {
            EXPECT_EQ(files.fileBytes(host.data + "12345678.vd1"), file.bytes()) << "no backup copy before the repair";
        }
        EXPECT_EQ(readValues(3, 2)[0], "Bo");
        EXPECT_TRUE(closeBase(store));
        EXPECT_EQ(test::decodeFile(fileBytes())[0].nParts(), 3);
    }
    // A count that cannot be written back: the file is not opened for typing into.
    StoreFileBuilder file(3);
    file.list(3, {5, 6}, {postText({"Ane"}), postText({"Bo"})});
    file.header().nParts() = 0;
    expectNotOpenedWhenTheRepairCannotBeWritten(file.bytes());
}

// A part head whose text was destroyed, or whose id alone was damaged (the rest of its text and
// its posts' end markers are its part's), gets its text again, instead of a conversion that
// would leave its records behind. The file as it was is a backup copy first.
TEST_F(OpenBase, ADestroyedPartHeadTextOrADamagedIdIsWrittenAgain) {
    const std::string destroyed(kBlockTextSize, '\0');
    const std::string damagedId = "GX2" + partHeadText(host, 2, false).substr(3);
    for (const std::string& damagedText : {destroyed, damagedId}) {
        StoreFileBuilder file(3);
        file.list(2, {5, 6}, {postText({"Ane"}), postText({"Bo"})});
        file.head(2).setText(partHeadText(host, 2, false));
        const std::string sound = file.bytes();
        file.head(2).setText(damagedText);
        boxes.clear();
        files.removeFile(host.data + "12345678.vd1").ignoreError();
        openFile(file.bytes());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Problem i databasen - delhovedet for Gruppe 2 var \xF8" "delagt; dets tekst er skrevet igen"});
        EXPECT_EQ(files.fileBytes(host.data + "12345678.vd1"), file.bytes()) << "no backup copy before the repair";
        EXPECT_EQ(readValues(2, 2)[0], "Bo");
        EXPECT_TRUE(closeBase(store));
        EXPECT_EQ(fileBytes(), sound);
    }
}

// A head whose id names no group is taken for a damaged id only when everything else says it is
// its part's; otherwise the file is of another layout and is offered for conversion.
TEST_F(OpenBase, AnIdThatOtherWordsDoNotConfirmAsDamagedIsOfferedForConversion) {
    struct Case {
        const char* misfit;
        std::function<void(StoreFileBuilder&)> apply;
    };
    const std::string rest = partHeadText(host, 2, false).substr(3);
    const Case cases[] = {
        {"the id is another group's", [&](StoreFileBuilder& f) { f.head(2).setText("G03" + rest); }},
        {"the column names are another group's",
         [&](StoreFileBuilder& f) { f.head(2).setText("GX2" + partHeadText(host, 3, false).substr(3)); }},
        {"two ids name no group",
         [&](StoreFileBuilder& f) {
             f.head(2).setText("GX2" + rest);
             f.head(3).setText("GX3" + partHeadText(host, 3, false).substr(3));
         }},
        {"the first post names another part's end marker",
         [&](StoreFileBuilder& f) {
             f.head(2).setText("GX2" + rest);
             f.block(5).prev() = -4;
         }},
        {"the last post names another part's end marker",
         [&](StoreFileBuilder& f) {
             f.head(2).setText("GX2" + rest);
             f.block(6).next() = -4;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misfit);
        StoreFileBuilder file(3);
        for (int p = 1; p <= 3; ++p) file.head(p).setText(partHeadText(host, p, false));
        file.list(2, {5, 6}, {postText({"Ane"}), postText({"Bo"})});
        c.apply(file);
        files.putFile(dataPath(), file.bytes());
        boxes.clear();
        boxes.answer(BoxAnswer::Cancel);
        EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Databasen konverteres"});
        EXPECT_EQ(fileBytes(), file.bytes());
    }
}

TEST_F(OpenBase, LastBeyondTheEndOfTheFileIsLoweredAndTheFileGrowsFromThere) {
    StoreFileBuilder file(3);
    file.list(1, {5}, {postText({"Hansen"})});
    file.header().last() = 9;
    std::string bytes = file.bytes() + std::string(100, 'x');  // and a torn block at the end
    openFile(bytes);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Problem i databasen - filen har kun 5 hele blokke, men hovedblokken n\xE6vner blok 9; "
                                 "sidste blok er sat til 5"});
    EXPECT_EQ(store.database.header.last(), 5);
    EXPECT_EQ(append(1, {"Jensen"}), 6);
    EXPECT_EQ(fileBytes().size(), 6u * kBlockSize);
    EXPECT_EQ(test::partTexts(fileBytes(), 1), (std::vector<std::string>{postText({"Hansen"}), postText({"Jensen", "", "", ""})}));
    EXPECT_EQ(test::fileProblems(fileBytes()), "");
}

TEST_F(OpenBase, QuestionMarkHeaderIsRebuiltOnDiskOrInMemoryOnly) {
    StoreFileBuilder file(3);
    file.header().setText("????");
    file.header().free() = -4;
    files.putFile(dataPath(), file.bytes());
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "R"));
    EXPECT_EQ(store.database.header.textView().substr(0, 16), "12345678G01 -   ");
    EXPECT_EQ(store.database.header.free(), 0);
    EXPECT_EQ(fileBytes(), file.bytes());
    ASSERT_TRUE(closeBase(store));
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    EXPECT_EQ(test::decodeFile(fileBytes())[0].textView().substr(0, 16), "12345678G01 -   ");
    EXPECT_EQ(files.fileBytes(host.data + "12345678.vd1"), file.bytes()) << "no backup copy before the repair";
    ASSERT_TRUE(closeBase(store));

    // A file that cannot take the rebuilt header is not opened for typing into.
    expectNotOpenedWhenTheRepairCannotBeWritten(file.bytes());
}

TEST_F(OpenBase, FormatLevelComesFromPartOneHead) {
    StoreFileBuilder file(3);
    file.head(1).setText("G01 - Navn" + nul());
    openFile(file.bytes());
    EXPECT_EQ(store.database.formatLevel, 2);
}

class ConvertSpy : public DatabaseConverter {
public:
    bool convertBase(StoreState&, int unitNumber, const std::string& name, const std::string& censusCode) override {
        ++calls;
        lastName = name;
        lastCode = censusCode;
        return converts;
    }
    bool converts = true;  // what the spy answers: the file is the converted one
    int calls = 0;
    std::string lastName;
    std::string lastCode;
};

TEST_F(OpenBase, FileThatDoesNotFitTheFormIsOfferedForConversion) {
    struct Case {
        const char* misfit;
        int fileParts;
        const char* idOfPart2;
    };
    const Case cases[] = {{"a part id differs", 3, "XYZ"}, {"fewer parts", 2, "G02"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misfit);
        StoreFileBuilder file(c.fileParts);
        file.head(2).setText(std::string(c.idOfPart2) + " - Felt" + nul());
        files.putFile(dataPath(), file.bytes());

        boxes.clear();
        boxes.answer(BoxAnswer::Cancel);
        EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Databasen konverteres"});
        EXPECT_FALSE(store.database.isOpen);
        EXPECT_FALSE(isUnitConnected(unit::kDatabase));

        boxes.clear();
        boxes.answer(BoxAnswer::Ok);
        EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));  // no conversion is installed
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Databasen konverteres", std::string(message::kCannotConvert)}));

        ConvertSpy converter;
        store.converter = &converter;
        boxes.clear();
        boxes.answer(BoxAnswer::Ok);
        EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O"));  // the spy leaves the file as it was
        EXPECT_EQ(converter.calls, 1);
        EXPECT_EQ(converter.lastName, "12345678");
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Databasen konverteres", "Databasen er konverteret"}));
        EXPECT_TRUE(closeBase(store));

        // A conversion that failed leaves the misfit file closed: nothing may be written to it.
        converter.converts = false;
        boxes.clear();
        boxes.answer(BoxAnswer::Ok);
        EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Databasen konverteres"});
        EXPECT_FALSE(store.database.isOpen);
        store.converter = nullptr;
    }
}

TEST(CensusType, FromTheSecondValueOfTheFirstPost) {
    // the census field lists every part chosen, a parent part before its child
    FormDefinition form = test::makeForm({{"Del 1", {{"Nr", "", ""}}},
                                          {"CEN-1845", {{"Nr", "", ""}}},
                                          {"CEN-1845-Personer", {{"Nr", "", ""}}},
                                          {"CEN1850 B", {{"Nr", "", ""}}}});
    struct Case {
        std::string value;
        std::string code;
    };
    const Case cases[] = {{"CEN-1845", "45"},  {"CEN1845", "45"},   {"CEN1845 B", "45B"}, {"cen-1787", "87"},
                          {"", "???"},         {"REG-1845", "REG"}, {"CEN-2001", "CEN"},  {"CEN-18", "CEN"},
                          {"CEN-1845 CEN-1845-Personer", "45"},     {"CEN-1845-Personer", "45-"},
                          {"CEN1850 B CEN1850 B-Personer", "50B"}};
    for (const Case& c : cases) {
        EXPECT_EQ(censusTypeOfPostText(fixedWidth(postText({"1", c.value, "x"}), kBlockTextSize), form),
                  fixedWidth(c.code, 10))
            << c.value;
    }
}

class CensusCheck : public OpenBase {
protected:
    CensusCheck() {
        host.formDefinition = test::makeForm({{"Del 1", {{"Nr", "", ""}, {"Skema", "", ""}, {"Sogn", "", "Sogn: T\xE6lling: x"}}},
                                              {"1845", {{"Navn", "", ""}}},
                                              {"1850", {{"Navn", "", ""}}}});
        host.formDefinition.CensusFormFlag = true;
        host.ids = {"DEL", "45 ", "50 "};
        host.source = "CEN-1845";
    }
    // Part 1's first post names the census `code`; part `other` (census 1845 or 1850) holds a post.
    std::string fileWithCensus(const std::string& code, int other = 3) {
        StoreFileBuilder file(3);
        file.head(1).setText("DEL - Nr" + nul());
        file.head(2).setText("45  - Navn" + nul());
        file.head(3).setText("50  - Navn" + nul());
        file.list(1, {5}, {postText({"1", code, " "})});
        file.list(other, {6}, {postText({"Hansen"})});
        return file.bytes();
    }
};

TEST_F(CensusCheck, WrongCensusAskedAndNoLeavesTheFileOpenAndUnchanged) {
    const std::string bytes = fileWithCensus("CEN-1845");
    files.putFile(dataPath(), bytes);
    boxes.answer(BoxAnswer::No);
    EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Forkert t\xE6llingstype: \"45\" jeg forventer \"50\" skal jeg fors\xF8ge at reparere?"});
    EXPECT_EQ(boxes.shown()[0].kind, BoxKind::AskYesNoDefaultNo);
    EXPECT_EQ(fileBytes(), bytes);
}

// A first post whose census value says "???" where the documentation names CEN-1845: Yes
// writes the documentation's census into the value the check reads (and into the blank field
// labelled ": T\xE6lling:"), so the next open asks nothing.
TEST_F(CensusCheck, YesPutsTheDocumentationsCensusIntoTheFirstPostAndTheNextOpenAsksNothing) {
    files.putFile(dataPath(), fileWithCensus("???", 2));
    host.group = 3;  // another group is current: the repair still follows group 1
    boxes.answer(BoxAnswer::Yes);
    EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Forkert t\xE6llingstype: \"???\" jeg forventer \"45\" skal jeg fors\xF8ge at reparere?"});
    EXPECT_EQ(test::partTexts(fileBytes(), 1), std::vector<std::string>{postText({"1", "CEN-1845", "CEN-1845"})});
    EXPECT_EQ(test::fileProblems(fileBytes()), "");
    ASSERT_TRUE(closeBase(store));
    const std::string repaired = fileBytes();
    EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    EXPECT_EQ(boxes.texts().size(), 1u);
    ASSERT_TRUE(closeBase(store));
    EXPECT_EQ(fileBytes(), repaired);
}

// A documentation that names another census than the file's records, or none, cannot repair
// the file: Yes leaves it as it was and says why, and the file still opens.
TEST_F(CensusCheck, YesLeavesTheFileWhenTheDocumentationNamesAnotherCensusOrNone) {
    struct Case {
        const char* documentation;
        const char* told;
    };
    const Case cases[] = {
        {"CEN-1850", "T\xE6llingstypen er ikke repareret: dokumentationens folket\xE6lling er \"50\", ikke \"45\" - ret "
                     "dokumentationen"},
        {"???", "T\xE6llingstypen er ikke repareret: dokumentationens folket\xE6lling er \"???\", ikke \"45\" - ret "
                "dokumentationen"},
        {"", "T\xE6llingstypen er ikke repareret: dokumentationens folket\xE6lling er \"???\", ikke \"45\" - ret "
             "dokumentationen"},
    };
    for (const Case& c : cases) {
        const std::string bytes = fileWithCensus("???", 2);
        files.putFile(dataPath(), bytes);
        host.source = c.documentation;
        boxes.clear();
        boxes.answer(BoxAnswer::Yes);
        EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O")) << c.documentation;
        ASSERT_EQ(boxes.texts().size(), 2u) << c.documentation;
        EXPECT_EQ(boxes.texts()[1], c.told);
        ASSERT_TRUE(closeBase(store));
        EXPECT_EQ(fileBytes(), bytes) << c.documentation;
    }
}

TEST_F(CensusCheck, NoAnswerStillComparesTheNumberOfParts) {
    host.formDefinition.dataGroupCount = 2;  // the file's third part has no group any more
    host.formDefinition.docGroup = 3;
    files.putFile(dataPath(), fileWithCensus("CEN-1850", 2));
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::Cancel);
    EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_TRUE(startsWith(boxes.texts()[0], "Forkert t\xE6llingstype: \"50\" jeg forventer \"45\""));
    EXPECT_EQ(boxes.texts()[1], "Databasen konverteres");
}

TEST_F(CensusCheck, TheChildPartOfACensusIsNotTakenForAnotherCensus) {
    host.formDefinition.group(2).groupTitle = "CEN-1845";  // the households and their persons
    host.formDefinition.group(2).groupLink = 3;
    host.formDefinition.group(3).groupTitle = "CEN-1845-Personer";
    host.formDefinition.group(3).groupLink = -2;
    host.ids = {"DEL", "45 ", "45-"};
    StoreFileBuilder file(3);
    file.head(1).setText("DEL - Nr" + nul());
    file.head(2).setText("45  - Navn" + nul());
    file.head(3).setText("45- - Navn" + nul());
    file.list(1, {5}, {postText({"1", "CEN-1845 CEN-1845-Personer", " "})});
    file.list(2, {6}, {postText({"1"})});
    file.list(3, {7}, {postText({"Hansen"})});
    files.putFile(dataPath(), file.bytes());
    EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
}

TEST_F(CensusCheck, WithoutTheCensusFlagNoQuestionIsAsked) {
    host.formDefinition.CensusFormFlag = false;
    files.putFile(dataPath(), fileWithCensus("CEN-1845"));
    EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
}  // namespace vurn
