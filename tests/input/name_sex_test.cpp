// The sex of first names: the definition's word lists first (male, female, unknown), then the
// learned names; and what learning does to the table.
#include <gtest/gtest.h>

#include "core/text.h"
#include "input/name_sex.h"

namespace vurn {
namespace {

const std::string kMale = fixedWidth(" Ole Peter Jens", 100);
const std::string kFemale = fixedWidth(" Ane Maren Pet", 100);
const std::string kUnknown = fixedWidth(" Kim", 100);
const SexWordLists kLists{kMale, kFemale, kUnknown};

// First names as the entry window gives them: blank-padded to 100 characters.
std::string given(const char* names) { return fixedWidth(names, kSexNameWidth); }

LearnedNameTable learned(std::initializer_list<std::pair<const char*, char>> names) {
    LearnedNameTable table;
    for (const auto& [name, sex] : names) table.push_back({fixedWidth(name, kLearnedNameWidth), sex});
    return table;
}

TEST(FindSex, ListsFirstThenLearnedNames) {
    const LearnedNameTable table = learned({{"Bodil", 'K'}, {"Anders", 'M'}, {"Tove", 'X'}, {"Ole", 'K'}});
    struct Case {
        const char* names;
        char sex;
    };
    const Case cases[] = {
        {"Maren", 'K'},
        {"Kim", 'U'},
        {"Pe", 'M'},              // "Pe" begins "Peter": a male list name
        {"Pet", 'M'},             // begins a male name, though the female list holds it exactly
        {"Hansine Maren", 'K'},   // the second word is a female name
        {"  Jens  Christian", 'M'},
        {"Bodil", 'K'},           // learned
        {"Bodil Peter", 'M'},     // a list knows a word: the learned letter does not count
        {"Tove", 'X'},            // learned with two letters
        {"Ole", 'M'},             // the lists come before what was learned
        {"Bo", ' '},              // learned names are compared whole
        {"Christian", ' '},
        {"", ' '},
    };
    for (const Case& c : cases) EXPECT_EQ(findSex(kLists, table, given(c.names)), c.sex) << c.names;
    // A word that runs to the very end of the text is not looked up in the lists.
    EXPECT_EQ(findSex(kLists, table, "Ane"), ' ');
    EXPECT_EQ(findSex(kLists, table, "Ane "), 'K');
    EXPECT_EQ(findSex(kLists, table, "Bodil"), 'K');
}

TEST(LearnSex, LearnsTheFirstWordAndMarksConflicts) {
    LearnedNameTable table;
    EXPECT_EQ(learnSex(kLists, table, given("Christian Frederik"), 'M'), SexLearning::Added);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].name, fixedWidth("Christian", 30));
    EXPECT_EQ(findSex(kLists, table, given("Christian")), 'M');

    EXPECT_EQ(learnSex(kLists, table, given("Christian"), 'M'), SexLearning::Nothing);
    EXPECT_EQ(learnSex(kLists, table, given("Christian"), 'K'), SexLearning::Changed);
    EXPECT_EQ(findSex(kLists, table, given("Christian")), 'X');
    EXPECT_EQ(learnSex(kLists, table, given("Christian"), 'M'), SexLearning::Nothing);  // 'X' stays 'X'
    EXPECT_EQ(learnSex(kLists, table, given("Christian"), ' '), SexLearning::Changed);  // forgotten
    EXPECT_EQ(findSex(kLists, table, given("Christian")), ' ');
    EXPECT_EQ(learnSex(kLists, table, given("Christian"), 'K'), SexLearning::Changed);  // a blank letter takes one
    EXPECT_EQ(findSex(kLists, table, given("Christian")), 'K');
    EXPECT_EQ(table.size(), 1u);
}

TEST(LearnSex, WhatIsNotLearned) {
    LearnedNameTable table;
    EXPECT_EQ(learnSex(kLists, table, given(""), 'M'), SexLearning::Nothing);
    EXPECT_EQ(learnSex(kLists, table, given("Frode"), ' '), SexLearning::Nothing);
    EXPECT_EQ(learnSex(kLists, table, given("Hans Peter Frode"), 'M'), SexLearning::Nothing);  // " Peter " is a list name
    EXPECT_TRUE(table.empty());
    // A list name first in the names has no blank before it, so the names are learned.
    EXPECT_EQ(learnSex(kLists, table, given("Peter Frode"), 'M'), SexLearning::Added);
    // A first word longer than 30 characters is learned as its first 30.
    EXPECT_EQ(learnSex(kLists, table, given("Abcdefghijklmnopqrstuvwxyz0123456789"), 'K'), SexLearning::Added);
    EXPECT_EQ(table.back().name, "Abcdefghijklmnopqrstuvwxyz0123");

    LearnedNameTable full;
    for (int i = 0; i < kMaxLearnedNames; ++i) full.push_back({fixedWidth("N" + std::to_string(i), 30), 'M'});
    EXPECT_EQ(learnSex(kLists, full, given("Frode"), 'M'), SexLearning::Nothing);
    EXPECT_EQ(full.size(), static_cast<std::size_t>(kMaxLearnedNames));
    EXPECT_EQ(learnSex(kLists, full, given("N1999"), 'K'), SexLearning::Changed);  // a known name still changes
}

}  // namespace
}  // namespace vurn
