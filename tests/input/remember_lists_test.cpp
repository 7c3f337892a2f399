// The remember lists: newest first, an equal entry moves to the top, the oldest falls off a
// full list, short texts and unknown list numbers change nothing.
#include <gtest/gtest.h>

#include "core/installed_state.h"
#include "input/input_state.h"
#include "input/remember_lists.h"
#include "support/scripted_prompter.h"

namespace vurn {
namespace {

std::vector<std::string> entries(const RememberList& list) {
    std::vector<std::string> out;
    for (const auto& e : list) {
        if (isBlank(e)) break;
        out.emplace_back(trimRight(e));
    }
    return out;
}

TEST(RememberLists, NewestFirstAndAnEqualEntryMovesToTheTop) {
    RememberList list = blankRememberList();
    for (const char* t : {"Ribe", "Aarhus", "Odense", "Ribe", " Ribe"}) rememberText(list, t);
    EXPECT_EQ(entries(list), (std::vector<std::string>{" Ribe", "Ribe", "Odense", "Aarhus"}));
    EXPECT_FALSE(rememberText(list, "x   "));
    EXPECT_EQ(entries(list).size(), 4u);
    rememberText(list, std::string(70, 'a'));
    EXPECT_EQ(list[0], std::string(60, 'a'));  // kept as its first 60 characters
}

TEST(RememberLists, TheOldestFallsOffAFullList) {
    RememberList list = blankRememberList();
    for (int i = 1; i <= 51; ++i) rememberText(list, "v" + std::to_string(i));
    EXPECT_EQ(trimRight(list[0]), "v51");
    EXPECT_EQ(trimRight(list[49]), "v2");
}

TEST(RememberLists, RememberItKeepsTheFlagAndRefusesUnknownLists) {
    InputState input;
    Installation<InputState> installedInput(input);
    test::ScriptedPrompter boxes;
    REMEMBER_IT(3, "Hansen");
    EXPECT_TRUE(input.NamesChanged);
    EXPECT_EQ(trimRight(input.RememberLists.at(3)[0]), "Hansen");
    input.NamesChanged = false;
    REMEMBER_IT(21, "Hansen");
    REMEMBER_IT(0, "Hansen");
    REMEMBER_IT(3, "H");
    EXPECT_FALSE(input.NamesChanged);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Remember_it - index error on nrlist",
                                                       "Remember_it - index error on nrlist"}));
}

}  // namespace
}  // namespace vurn
