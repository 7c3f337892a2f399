// The common frame of the field rules: the cut, the choice of the rule and the remember step.
#include <gtest/gtest.h>

#include "entry/rules/field_frame.h"

namespace vurn {
namespace {

// The limit counts characters and blanks alike: "Hansen, Anders Peter" is exactly 20, so the text
// is cut there, even between words.
TEST(FieldFrame, AnOverLongTextIsCutWithTheCharactersAroundTheCut) {
    const WorkText cut = cutOverLength("Hansen, Anders Peter Christian", 20);
    EXPECT_EQ(cut.text, "Hansen, Anders Peter");
    // The warning quotes both sides of the cut around " * ". Here the last 11 kept characters,
    // "nders Peter", stand before the star. The dropped part begins with its own blank, which
    // gives the two blanks after it.
    EXPECT_EQ(cut.warning, "Teksten er for lang - alt efter * droppes\r......\rnders Peter *  Christian");

    // With fewer kept characters than the warning has room for, all of them are quoted: "abcde"
    // before the star, "fgh" after it.
    const WorkText shortField = cutOverLength("abcdefgh", 5);
    EXPECT_EQ(shortField.text, "abcde");
    EXPECT_EQ(shortField.warning, "Teksten er for lang - alt efter * droppes\r......\rabcde * fgh");

    EXPECT_EQ(cutOverLength("Ribe   ", 4).warning, "");  // trailing blanks are not text
    EXPECT_EQ(cutOverLength("Ribe", 4).text, "Ribe");
    EXPECT_EQ(cutOverLength("Ribe", -1).text, "Ribe");    // a broken length cuts nothing
    // A length of 0 gives no warning either, although four characters exceed it.
    EXPECT_EQ(cutOverLength("Ribe", 0).warning, "");
    // The window hands over at most 1999 characters.
    const WorkText longest = cutOverLength(std::string(2500, 'x'), 2000);
    EXPECT_EQ(longest.text.size(), 1999u);
    // The 1999 characters left are within the length of 2000, so no warning is due.
    EXPECT_EQ(longest.warning, "");
}

// One row of the table below: a field, the text typed in it and the rule expected for them.
struct RuleCase {
    const char* keyword;
    // Padded with blanks to eight characters where it is set, as in "Dato    ".
    const char* typeCode;
    const char* text;
    bool dataGroup;
    FieldRule rule;
};

// The rows pin precedence as well as matching. A leading quote turns "Abc:02" from Name to Plain,
// yet a "Dato" field stays DateOrAge with one. "CMK" and "CMKU" give SexCode, while "CMKUX" falls
// through to OneLetterCode.
TEST(FieldFrame, TheFirstRuleThatAppliesDecides) {
    const RuleCase cases[] = {
        {"Abc", "", "=", true, FieldRule::PreviousValue},
        {"Abc", "", "= ", true, FieldRule::PreviousValue},
        {"Abc", "", "==", true, FieldRule::Name},
        {"UserID", "", "ab", false, FieldRule::UserId},
        {"CorrID", "", "ab", false, FieldRule::UserId},
        {"DocID", "", "k1", false, FieldRule::DocId},
        {"Abc:02", "", "hansen", true, FieldRule::Name},
        {"Abc:02", "", "\"hansen", true, FieldRule::Plain},  // a quoted text skips the name rules
        {"A:03", "", "tjenestekarl", true, FieldRule::FirstWord},
        {"A:03", "", "\"x", true, FieldRule::Plain},
        {"", "Dato    ", "10 maj", true, FieldRule::DateOrAge},
        {",VTVB=0", "Alder   ", "45", true, FieldRule::DateOrAge},
        {"Abc", "Dato    ", "\"10 maj", true, FieldRule::DateOrAge},
        {"Sogn", "", "ribe", false, FieldRule::Parish},
        {"Herred", "", "x", false, FieldRule::Parish},
        {"Amt", "", "x", false, FieldRule::Parish},
        {"Sognekode", "", "x", false, FieldRule::Parish},
        {"Sogn", "", "ribe", true, FieldRule::Plain},  // parish rules only outside the data groups
        {"Sogneliste", "", "x", false, FieldRule::Plain},
        {"CMKU", "", "m", true, FieldRule::SexCode},
        {"CMK", "", "m", true, FieldRule::SexCode},
        {"C &U G E S F", "", "u", true, FieldRule::CodeList},
        {"C HMB KMB", "", "h", false, FieldRule::CodeList},
        {"CJaNe", "", "j", true, FieldRule::TwoLetterCode},
        {"CU", "", "u", false, FieldRule::OneLetterCode},
        {"CMKUX", "", "u", true, FieldRule::OneLetterCode},
        {"Sti", "", "", false, FieldRule::DataFolder},
        {"Del", "", "", false, FieldRule::SinglePart},
        {"Dele", "", "", false, FieldRule::SeveralParts},
        {"Periode", "", "1814-1835", false, FieldRule::Period},
        {"Skema Land K\xF8" "bstad", "", "x", false, FieldRule::SourceForm},
        {"Skema Land", "", "x", true, FieldRule::Plain},
        {"Huskes:01", "", "Ribe", true, FieldRule::Plain},
        {"", "", "x", true, FieldRule::Plain},
    };
    for (const auto& c : cases) {
        // A fresh definition for each row, so nothing carries over from the row before.
        FieldDefinition field;
        field.keyword = c.keyword;
        field.typeCode = c.typeCode;
        // The two "Sogn / ribe" rows print the same label; only the expected rule tells them
        // apart.
        EXPECT_EQ(chooseFieldRule(field, c.text, c.dataGroup), c.rule) << c.keyword << " / " << c.text;
    }
}

TEST(FieldFrame, APlainFieldIsShownLeftAdjusted) {
    EXPECT_EQ(plainRule("  Ribe").shownText, "Ribe");
    // No value means the text already stands as it should, which differs from showing an empty
    // text.
    EXPECT_EQ(plainRule("Ribe").shownText, std::nullopt);
    EXPECT_EQ(plainRule("  Ribe").ending, FieldEnding::Remember);
}

TEST(FieldFrame, TheRememberStepKeepsATextAndNamesTheKeywordsListInRange) {
    const RememberStep kept = rememberStep("Huskes:01", "Ribe");
    EXPECT_TRUE(kept.keepAsPrevious);
    // The digits after the colon give the list number, so "01" becomes 1.
    EXPECT_EQ(kept.rememberList, 1);
    // Blanks alone count as no text, so they are not kept as the previous value.
    EXPECT_FALSE(rememberStep("Huskes:01", "   ").keepAsPrevious);
    EXPECT_EQ(rememberStep("Huskes:21", "Ribe").rememberList, std::nullopt);  // no 21st list
    // Without a number after the keyword there is no list to name.
    EXPECT_EQ(rememberStep("Huskes", "Ribe").rememberList, std::nullopt);
}

// A marker is the same sign twice in a row, at the start or the end; a single "?" and a single "!"
// apart do not add up to one.
TEST(FieldFrame, UncertaintyMarkers) {
    EXPECT_TRUE(holdsUncertaintyMarker("10 maj 17??"));
    EXPECT_TRUE(holdsUncertaintyMarker("!!M"));
    EXPECT_FALSE(holdsUncertaintyMarker("?M!"));
}

}  // namespace
}  // namespace vurn
