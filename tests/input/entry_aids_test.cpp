// The typing aids' arithmetic: the popup's lines, the completion's choice, the number stepper
// and the remember list a keyword names.
#include <gtest/gtest.h>

#include "input/entry_aids.h"

namespace vurn {
namespace {

RememberList listOf(std::initializer_list<std::string> entries) {
    RememberList list = blankRememberList();
    int i = 0;
    for (const std::string& entry : entries) list[i++] = fixedWidth(entry, kRememberEntryWidth);
    return list;
}

TEST(PopupEntries, ShowListOrderUpToTwentyAndOnlyWhatTheTypedTextBegins) {
    RememberList many = blankRememberList();
    for (int i = 0; i < 25; ++i) many[i] = fixedWidth("Sted " + std::to_string(i + 1), kRememberEntryWidth);
    const std::vector<int> all = popupEntries(many, "   ");
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all.front(), 1);
    EXPECT_EQ(all.back(), 20);

    const RememberList places = listOf({"Ribe", "Aarhus", "RANDERS", "", "Rønne"});
    EXPECT_EQ(popupEntries(places, "rA"), (std::vector<int>{3}));     // caseless
    EXPECT_EQ(popupEntries(places, "r"), (std::vector<int>{1, 3}));   // a blank entry ends the list
    EXPECT_TRUE(popupEntries(places, "Odense").empty());

    EXPECT_EQ(popupLine(1, "Ribe"), "1\t" + fixedWidth("Ribe", 60));
    EXPECT_EQ(popupLine(10, "Ribe").substr(0, 2), " \t");  // lines 10 to 20 cannot be picked by a digit
}

TEST(UniqueCompletion, OnlyWhenExactlyOneEntryBeginsWithTheWholeTypedText) {
    const RememberList list = listOf({"Ribe", "Randers", "R\xF8" "dding"});
    EXPECT_EQ(uniqueCompletion(list, "r"), 0);
    EXPECT_EQ(uniqueCompletion(list, "ra"), 2);
    EXPECT_EQ(uniqueCompletion(list, "R\xF8"), 3);
    EXPECT_EQ(uniqueCompletion(list, "R\xD8"), 3);  // Ø and ø alike
    EXPECT_EQ(uniqueCompletion(list, "Rx"), 0);
    EXPECT_EQ(uniqueCompletion(list, ""), 0);

    // Past 30 characters the whole typed text must fit: an entry that differs at character 35
    // is no completion of it.
    const std::string base(32, 'a');
    const RememberList longOnes = listOf({base + "xyz tail"});
    EXPECT_EQ(uniqueCompletion(longOnes, base + "x"), 1);
    EXPECT_EQ(uniqueCompletion(longOnes, base + "q"), 0);
    EXPECT_TRUE(MATCH(base + "q", base + "x"));  // MATCH itself compares 30 characters only
}

TEST(NumberStepper, StepsTheTrailingNumberAndLeavesOtherTextsToBeTyped) {
    struct Case {
        const char* text;
        int step;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"1834", 1, "1835"},         {"1834", -1, "1833"},     {"1834-1835", 1, "1834-1836"},
        {"0", -1, "0"},              {"", 1, std::nullopt},    {"18a", 1, std::nullopt},
        {"99999999", 1, "100000000"}, {"123456789", 1, std::nullopt},  // 9 digits: not read whole
        {"nr. 009", 1, "nr. 10"},
    };
    for (const Case& c : cases) EXPECT_EQ(steppedNumber(c.text, c.step), c.expected) << c.text;
}

TEST(RememberListOf, TheTwoCharactersAfterTheColonInRange) {
    struct Case {
        const char* keyword;
        int list;
    };
    const Case cases[] = {
        {"Huskes:01", 1}, {"Abc:02", 2}, {"A: 4", 4}, {"A:5 ", 5}, {"Abc:20", 20},
        {"A:21", 0},  // no 21st list
        {"A:00", 0},  {"Kopi:   6prev", 0}, {"Huskes", 0}, {"Huskes,VTVB=0", 0}, {"A:xy", 0},
        {"Huskes:", 0}, {"Huskes:  ", 0}, {"A:3x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(rememberListOf(c.keyword), c.list) << c.keyword;
}

}  // namespace
}  // namespace vurn
