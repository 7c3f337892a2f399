// The user page of the shipped census definition saved with ACCEPT_USER on the command fakes:
// each check of a new profile with its message, and what reaches the project base. The window
// tests (project_pages_test.cpp) keep the pages' own roads: the lists, the boxes, the start page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "command_fakes.h"
#include "entry/commands/user_profiles.h"

namespace vurn::test {
namespace {

using Texts = std::vector<std::string>;

// The project base open on the census definition, the user page current.
class CensusUserPage : public EntryCommandsTest {
protected:
    CensusUserPage() : EntryCommandsTest(shippedCensusForm(), true) { entry.currentGroup = user(); }
    int user() const { return host.formDefinition.userGroup; }

    // "&Ny" on the user page: an empty page for a new profile, then the texts typed into it.
    void typeNewProfile(const std::vector<std::pair<int, std::string>>& typed) {
        GroupCursor& cursor = store.cursors.at(user());
        cursor.seq = cursor.recordCount + 1;
        store.values.current.fill(std::string());
        for (int f = 1; f <= fieldCountOf(user()); ++f) windows.texts[{user(), f}] = "";
        entry.UserId = fixedWidth("", 6);
        entry.NewUserProfile = true;
        entry.EditMode.at(user()) = RecordMode::append;
        cursor.modified = false;
        for (const auto& [field, text] : typed) windows.texts[{user(), field}] = text;
    }
    // Value v (1-based) of each stored profile.
    Texts storedColumn(int value) {
        Texts out;
        for (std::int32_t s = 1; s <= recordCountOf(user()); ++s) out.push_back(readValues(user(), s).at(value - 1));
        return out;
    }
};

TEST_F(CensusUserPage, EachCheckOfAUserProfile) {
    typeNewProfile({{1, "AMB"}, {2, "Anna Berg"}});
    ASSERT_TRUE(ACCEPT_USER());
    ASSERT_EQ(storedColumn(1), (Texts{"AMB"}));

    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> typed;
        Texts messages;
        Texts ids;  // the stored ids afterwards
    };
    const Case cases[] = {
        {"a blank page writes nothing", {}, {}, {"AMB"}},
        {"the id is made from the initials", {{2, "Bo Ib Ulla Dam"}}, {}, {"AMB", "BIU"}},
        {"a made-up id that is taken is varied", {{2, "Anna Marie Berg"}}, {}, {"AMB", "BIU", "AMB2"}},
        {"no id and no name", {{3, "Torvet 1"}},
         {"Manglende obligatoriske data - felt nr.  1 - Bruger-id"}, {"AMB", "BIU", "AMB2"}},
        {"no name", {{1, "XY"}}, {"Manglende obligatoriske data - felt nr.  2 - Navn"}, {"AMB", "BIU", "AMB2"}},
        {"a typed id that is taken", {{1, "BIU"}, {2, "Bent"}}, {"Denne id er allerede brugt"}, {"AMB", "BIU", "AMB2"}},
        {"an over-long text is cut", {{1, "LT"}, {2, "Lise"}, {5, "12345678901234567890123"}},
         {"Teksten er for lang - alt efter * droppes\r......\r01234567890 * 123"}, {"AMB", "BIU", "AMB2", "LT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        typeNewProfile(c.typed);
        ACCEPT_USER();
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(storedColumn(1), c.ids);
    }
    EXPECT_EQ(storedColumn(5).back(), "12345678901234567890");
}

}  // namespace
}  // namespace vurn::test
