// Transcription numbers, user ids, the data folder and the census form keyword.
#include <gtest/gtest.h>

#include "entry/rules/identifier_rules.h"

namespace vurn {
namespace {

TEST(DocIdRule, TheNumberIsWrittenWithOneCapital) {
    const struct {
        const char* text;
        const char* current;
        const char* number;
        bool unchanged;
    } cases[] = {
        {"k1234", "", "K1234", false},
        {"K1234", "K1234   ", "K1234", true},  // retyped current number: nothing happens
        {"k1234", "K1234", "K1234", true},
        {"AB12CD", "K1234", "Ab12cd", false},
        {"k12345678", "K1234567", "K1234567", false},  // cut to 8, but compared whole
        {"\xC6" "RT", "", "\xC6rt", false},
        {"", "", "", true},
    };
    for (const auto& c : cases) {
        const DocIdEntry entry = docIdEntry(c.text, c.current);
        EXPECT_EQ(entry.number, c.number) << c.text;
        EXPECT_EQ(entry.unchanged, c.unchanged) << c.text;
    }
    EXPECT_EQ(exportCaption("K1234   "), "&Eksport: K1234");
}

TEST(DocIdRule, WhatFollowsTheLookUp) {
    // Not found: a new transcription on the documentation pages, unknown elsewhere.
    const DocIdFollowUp unknown = docIdAfterLookup({false, false, false, true, false});
    EXPECT_EQ(unknown.warning, "Denne indtastning kendes ikke");
    EXPECT_FALSE(unknown.markFound);
    const DocIdFollowUp newOne = docIdAfterLookup({false, false, false, true, true});
    EXPECT_EQ(newOne.warning, "");
    EXPECT_FALSE(newOne.markFound);

    // Found during an import: overwrite question when data exist, a note when they do not.
    const DocIdFollowUp overwrite = docIdAfterLookup({true, true, true, false, true});
    EXPECT_TRUE(overwrite.markFound);
    EXPECT_EQ(overwrite.overwriteQuestion, "Der findes allerede data med dette indtastningsnummer - m\xE5 de overskrives?");
    EXPECT_FALSE(overwrite.hideImportButton);
    const DocIdFollowUp noData = docIdAfterLookup({true, false, true, false, true});
    EXPECT_EQ(noData.information, "Dokumentationen findes allerede, men uden data\rKontroll\xE9r ops\xE6tningen");
    EXPECT_TRUE(noData.hideImportButton);
    EXPECT_EQ(noData.overwriteQuestion, "");

    // Found while a new record is being entered, with data: back to browsing.
    const DocIdFollowUp existing = docIdAfterLookup({true, true, false, true, true});
    EXPECT_EQ(existing.information, "Dokumentationen findes allerede\rKontroll\xE9r ops\xE6tningen");
    EXPECT_TRUE(existing.browse);
    const DocIdFollowUp shown = docIdAfterLookup({true, true, false, false, true});
    EXPECT_TRUE(shown.markFound);
    EXPECT_EQ(shown.information, "");
    EXPECT_FALSE(shown.browse);
}

TEST(UserIdRule, TheIdAndWhatFollowsTheLookUp) {
    EXPECT_EQ(userIdEntry("ab12xyz9"), "AB12XY");
    EXPECT_EQ(userIdEntry("  \xE6" "b"), "\xC6" "B");
    EXPECT_TRUE(userIdNeedsChoice("", false, "Ja"));
    EXPECT_FALSE(userIdNeedsChoice("", true, "Ja"));
    EXPECT_FALSE(userIdNeedsChoice("", false, "  "));
    EXPECT_FALSE(userIdNeedsChoice("AB", false, "Ja"));

    const struct {
        UserLookup lookup;
        UserIdFollowUp followUp;
    } cases[] = {
        {{true, false, true, false, false, false}, UserIdFollowUp::Remember},
        {{true, true, false, true, false, false}, UserIdFollowUp::RefuseUsedId},
        {{true, true, false, false, false, false}, UserIdFollowUp::ShowProfile},
        {{false, false, true, false, true, false}, UserIdFollowUp::Remember},
        {{false, false, true, false, false, false}, UserIdFollowUp::ChooseUser},
        {{false, false, true, false, false, true}, UserIdFollowUp::Remember},
        {{false, true, false, false, false, false}, UserIdFollowUp::StartNewProfile},
        {{false, false, false, false, false, false}, UserIdFollowUp::Remember},
    };
    for (const auto& c : cases) EXPECT_EQ(userIdAfterLookup(c.lookup), c.followUp);
    EXPECT_STREQ(kUsedIdWarning, "Denne id er allerede brugt");
}

TEST(DataFolderRule, TheFolderEndsWithASeparatorAndIsMadeLevelByLevel) {
    EXPECT_EQ(dataFolderText("D:\\arkiv\\nye"), "D:\\arkiv\\nye\\");
    EXPECT_EQ(dataFolderText("D:\\arkiv\\nye\\"), "D:\\arkiv\\nye\\");
    EXPECT_EQ(dataFolderText("/home/vurn/data/"), "/home/vurn/data/");
    EXPECT_EQ(dataFolderText("/home/vurn/data"), "/home/vurn/data/");
    EXPECT_EQ(folderLevels("D:\\arkiv\\nye\\"), (std::vector<std::string>{"D:\\", "D:\\arkiv\\", "D:\\arkiv\\nye\\"}));
    EXPECT_EQ(folderLevels("/home/vurn/"), (std::vector<std::string>{"/", "/home/", "/home/vurn/"}));
    EXPECT_EQ(folderOfChosenFile("D:\\arkiv\\K1234.vdb"), "D:\\arkiv\\");
    EXPECT_EQ(folderOfChosenFile("K1234.vdb"), "");
    EXPECT_EQ(dataFolderProposal("K1234   "), "K1234.vdb");
    EXPECT_EQ(dataFolderProposal("   "), "*.vdb");
}

TEST(SourceFormRule, TheFormWordsFollowTheKeyword) {
    EXPECT_EQ(skemaWord("Skema Land K\xF8" "bstad"), "Land K\xF8" "bstad");
    EXPECT_EQ(skemaWord("Skema    Land"), "Land");
    EXPECT_EQ(skemaWord("Skema"), "");
}

}  // namespace
}  // namespace vurn
