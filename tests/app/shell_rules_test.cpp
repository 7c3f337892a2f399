// The rules of the start: the edition from the program's name, the log file and its lock, the
// remember lists at exit, LOAD_DEFS's paths, and the stop flags of the definition.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/load_defs.h"
#include "app/shell/log_file.h"
#include "app/shell/program_identity.h"
#include "app/shell/stop_fields.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::ScriptedPrompter;
using test::TempFolder;

struct EditionCase {
    const char* programName;
    const char* editionCode;
    const char* editionLabel;
    bool census;
    bool reg;
    const char* digits;
};

TEST(Edition, FollowsFromTheProgramName) {
    const EditionCase cases[] = {
        {"VURN_cenA", "cenA_ ", "Cena  ", true, false, "A "},
        {"VURN_cenB", "cenB_ ", "Cenb  ", true, false, "B "},
        {"VURN_reg", "reg_  ", "Reg   ", false, true, "  "},
        {"VURN_regA", "regA_ ", "Rega  ", false, true, "A "},
        {"VURN_regB", "regB_ ", "Regb  ", false, true, "B "},
        {"VURN", "VURN_ ", "Vurn  ", false, false, "--"},       // no "_": the whole name
        {"VURN_cen12", "cen12_", "Cen12 ", true, false, "12"},  // 5 characters: the "_" just fits
        {"VURN_census", "census", "Census", true, false, "SU"},  // 6 or more: no "_" (file names rely on it)
        {"VURN_regcen", "regcen", "Regcen", false, true, "CE"},  // the register test comes first
        {"VURN_x_y", "x_y_  ", "X_y   ", false, false, "--"},     // the first "_" counts
    };
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(c.programName);
        ProgramIdentity identity;
        deriveEdition(c.programName, identity);
        EXPECT_EQ(identity.EditionCode, c.editionCode);
        EXPECT_EQ(identity.EditionLabel, c.editionLabel);
        EXPECT_EQ(identity.IsCensusEdition, c.census);
        EXPECT_EQ(identity.IsRegisterEdition, c.reg);
        EXPECT_EQ(identity.EditionDigits, c.digits);
    }
}

TEST(LogHeader, NamesTheProgramAndTheStartDate) {
    EXPECT_EQ(logDateText(2025, 5, 5), " 5 maj 2025     ");
    EXPECT_EQ(logDateText(1999, 12, 31), "31 dec 1999     ");
    ProgramIdentity identity;
    identity.ProgramName = "VURN_cenA";
    identity.LogDate = logDateText(2025, 10, 3);
    EXPECT_EQ(logHeaderLine(identity), "VURN_cenA - logfil  3 okt 2025     ");
}

TEST(LogFile, WritesLinesWithCrLf) {
    TempFolder folder;
    LogFile log;
    ASSERT_TRUE(log.open(test::programPath(folder / "VURN_cenA.log")));
    log.writeLine("VURN_cenA - logfil");
    log.writeLine("Huskeliste nr.  1");
    log.close();
    EXPECT_EQ(test::readFile(folder / "VURN_cenA.log"), "VURN_cenA - logfil\r\nHuskeliste nr.  1\r\n");
}

TEST(LogFile, IsReplacedAtEveryStart) {
    TempFolder folder;
    test::writeFile(folder / "VURN_cenA.log", "the last run's log\r\n");
    LogFile log;
    ASSERT_TRUE(log.open(test::programPath(folder / "VURN_cenA.log")));
    log.writeLine("new");
    EXPECT_EQ(test::readFile(folder / "VURN_cenA.log"), "new\r\n");
}

TEST(LogFile, HeldByOneCopyOnlyAndLeftUntouchedForTheOther) {
    TempFolder folder;
    const std::filesystem::path path = folder / "VURN_cenA.log";
    LogFile first;
    ASSERT_TRUE(first.open(test::programPath(path)));
    first.writeLine("first copy");
    LogFile second;
    EXPECT_FALSE(second.open(test::programPath(path)));
    EXPECT_FALSE(second.isOpen());
    second.writeLine("second copy");
    EXPECT_EQ(test::readFile(path), "first copy\r\n");
    first.close();
    EXPECT_TRUE(second.open(test::programPath(path)));
}

TEST(LogFile, ReadOnlyFileIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
    TempFolder folder;
    const std::filesystem::path path = folder / "VURN_cenA.log";
    test::writeFile(path, "kept\r\n");
    chmod(path.c_str(), 0444);
    LogFile log;
    EXPECT_FALSE(log.open(test::programPath(path)));
    EXPECT_EQ(test::readFile(path), "kept\r\n");
}

TEST(LogFile, RefusedWhenItsFolderIsGone) {
    TempFolder folder;
    LogFile log;
    EXPECT_FALSE(log.open(test::programPath(folder / "gone" / "VURN_cenA.log")));
}

TEST(RememberLists, OnlyListsWithAFirstEntryUpToTheFirstBlank) {
    std::vector<std::vector<std::string>> lists(20, std::vector<std::string>(50, std::string(60, ' ')));
    lists[0][0] = "Ribe" + std::string(56, ' ');
    lists[0][1] = "  Kolding   ";
    lists[0][3] = "after a blank";  // not written: a blank entry ends the list
    lists[1][1] = "Odense";         // not written: the first entry is blank
    lists[2][0] = "Aarhus";
    lists[19][0] = "Viborg";
    const std::vector<std::string> expected = {"Huskeliste nr.  1", "Ribe", "Kolding", "Huskeliste nr.  3",
                                               "Aarhus", "Huskeliste nr. 20", "Viborg"};
    EXPECT_EQ(rememberListLines(lists), expected);
}

// A program folder with a definition beside the program and a start folder; start() and
// program() spell them as the programs do.
struct ProgramSetup {
    TempFolder programFolder;
    TempFolder startFolder;
    test::WorkingFolder startedIn{startFolder.path()};
    std::string start() const { return test::programPath(startFolder.path()) + "/"; }
    std::string program(const std::string& name) const { return test::programPath(programFolder / name); }
};

const char* const kSmallDefinition =
    "VURN_cenA for pr\xF8ver;Pr\xF8ve;;;;Definition 1.0\r\n"
    "Skema;Nr;Ledetekst;Type;L\xE6ngde;Obl;Tabel;N\xF8gleord;Layout;Kolonne\r\n"
    "Hoved;1;L\xF8" "benr.;;6;;Ja;Auto\r\n"
    "Hoved;2;Navn;;30;Ja;Ja;Navn\r\n"
    "Hoved;3;Kopi;;10;;;Kopi:Hoved\r\n"
    "Hoved;4;Henvisning;;6;;;X-ref\r\n"
    "Bruger;0;Brugere;-USER-\r\n"
    "Bruger;1;Bruger-id;;6;Ja;;UserID\r\n";

TEST(LoadDefs, ReadsTheDefinitionBesideTheProgramAndWritesTheLogInTheStartFolder) {
    ProgramSetup installation;
    test::writeFile(installation.programFolder / "VURN_cenAdef.csv", kSmallDefinition);
    test::writeFile(installation.startFolder / "VURN_cenAdef.csv", "a copy that must not be read");
    ScriptedPrompter boxes;
    ProgramIdentity identity;
    LogFile log;
    auto definition = std::make_unique<FormDefinition>();
    ASSERT_TRUE(loadDefinitions(installation.program("VURN_cenA"), {2025, 5, 5}, identity, log,
                                *definition));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(identity.ProgramFolder, test::programPath(installation.programFolder.path()) + "/");
    EXPECT_EQ(identity.ProgramName, "VURN_cenA");
    EXPECT_EQ(identity.EditionCode, "cenA_ ");
    EXPECT_EQ(identity.CurrentYear, 2025);
    EXPECT_EQ(identity.LogPath, installation.start() + "VURN_cenA.log");
    EXPECT_EQ(identity.DefinitionPath, installation.program("VURN_cenAdef.csv"));
    EXPECT_EQ(definition->groupCount, 2);
    log.close();
    EXPECT_EQ(test::readFile(installation.startFolder / "VURN_cenA.log"), "VURN_cenA - logfil  5 maj 2025     \r\n");
}

TEST(LoadDefs, ASecondCopyIsToldAndLeavesTheFirstCopysLogAlone) {
    ProgramSetup installation;
    test::writeFile(installation.programFolder / "VURN_cenAdef.csv", kSmallDefinition);
    ProgramIdentity first;
    LogFile firstLog;
    auto definition = std::make_unique<FormDefinition>();
    ScriptedPrompter boxes;
    ASSERT_TRUE(loadDefinitions(installation.program("VURN_cenA"), {2025, 5, 5}, first,
                                firstLog, *definition));
    firstLog.writeLine("work of the first copy");

    ProgramIdentity second;
    LogFile secondLog;
    EXPECT_FALSE(loadDefinitions(installation.program("VURN_cenA"), {2025, 5, 6}, second,
                                 secondLog, *definition));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Programmet k\xF8rer allerede- eller logfilen " +
                                                      installation.start() + "VURN_cenA.log er skrivebeskyttet"});
    EXPECT_EQ(test::readFile(installation.startFolder / "VURN_cenA.log"),
              "VURN_cenA - logfil  5 maj 2025     \r\nwork of the first copy\r\n");
}

TEST(LoadDefs, AMissingDefinitionIsReportedWithTheStartFolderPath) {
    ProgramSetup installation;
    ScriptedPrompter boxes;
    ProgramIdentity identity;
    LogFile log;
    auto definition = std::make_unique<FormDefinition>();
    EXPECT_FALSE(loadDefinitions(installation.program("VURN_cenA"), {2025, 5, 5}, identity,
                                 log, *definition));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find(installation.start() + "VURN_cenAdef.csv"), std::string::npos);
    EXPECT_TRUE(log.isOpen());  // the log was made before the definition was looked for
}

TEST(LoadDefs, AStartFolderWhoseNameTheProgramCannotWriteIsToldAndNothingIsMade) {
    TempFolder programFolder;
    TempFolder outer;
    const std::filesystem::path start = outer / "\xE4\xB8\xAD";  // a CJK sign: no cp1252 letter
    std::filesystem::create_directory(start);
    test::WorkingFolder startedIn(start);
    test::writeFile(programFolder / "VURN_cenAdef.csv", kSmallDefinition);
    ScriptedPrompter boxes;
    ProgramIdentity identity;
    LogFile log;
    auto definition = std::make_unique<FormDefinition>();
    EXPECT_FALSE(loadDefinitions(test::programPath(programFolder / "VURN_cenA"), {2025, 5, 5}, identity, log,
                                 *definition));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{unnamableStartFolderMessage(test::programPath(start) + "/")});
    EXPECT_FALSE(log.isOpen());
    EXPECT_TRUE(std::filesystem::is_empty(start));
}

TEST(LoadDefs, AnUnknownProgramPathEndsWithoutAWord) {
    ProgramSetup installation;
    ScriptedPrompter boxes;
    ProgramIdentity identity;
    LogFile log;
    auto definition = std::make_unique<FormDefinition>();
    EXPECT_FALSE(loadDefinitions("", {2025, 5, 5}, identity, log, *definition));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_FALSE(log.isOpen());
}

TEST(StopFields, AutoFieldsAreTheFieldsTheProgramFills) {
    ProgramSetup installation;
    test::writeFile(installation.programFolder / "VURN_cenAdef.csv", kSmallDefinition);
    ScriptedPrompter boxes;
    ProgramIdentity identity;
    LogFile log;
    auto definition = std::make_unique<FormDefinition>();
    ASSERT_TRUE(loadDefinitions(installation.program("VURN_cenA"), {2025, 5, 5}, identity, log,
                                *definition));
    const auto flags = std::make_unique<StopFlagsByGroup>(autoFieldFlags(*definition));
    EXPECT_TRUE(flags->at(1).at(1));   // Auto
    EXPECT_FALSE(flags->at(1).at(2));  // Navn
    EXPECT_TRUE(flags->at(1).at(3));   // Kopi:
    EXPECT_TRUE(flags->at(1).at(4));   // X-ref
    EXPECT_FALSE(flags->at(1).at(5));  // beyond the group's fields
    EXPECT_FALSE(flags->at(2).at(1));  // UserID
}

}  // namespace
}  // namespace vurn
