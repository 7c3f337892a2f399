// The project pages of the shipped census definition on the command fakes, against the project
// base in memory: each check of a new user profile (ACCEPT_USER) with its message and what
// reaches the project base, and the look-up of a transcription's documentation (LOOKUPDOC). The
// window tests (project_pages_test.cpp) keep the pages' own roads: the lists, the boxes, the
// start page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "command_fakes.h"
#include "core/text.h"
#include "entry/commands/documentation.h"
#include "entry/commands/user_profiles.h"
#include "input/input_state.h"
#include "store/base_io.h"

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
        for (std::int32_t s = 1; s <= recordCountOf(store, user()); ++s) out.push_back(readValues(user(), s).at(value - 1));
        return out;
    }
};

TEST_F(CensusUserPage, EachCheckOfAUserProfile) {
    typeNewProfile({{1, "AMB"}, {2, "Anna Berg"}});
    ASSERT_TRUE(acceptUser(store));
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
        acceptUser(store);
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(storedColumn(1), c.ids);
    }
    EXPECT_EQ(storedColumn(5).back(), "12345678901234567890");
}

// Transcription K1234 of CEN-1801 documented in the project base, its file holding one person.
class CensusDocumentationLookup : public EntryCommandsTest {
protected:
    CensusDocumentationLookup() : EntryCommandsTest(shippedCensusForm(), true) {}

    static constexpr int kPersons1801 = 2, kPosts = 19, kDataFolder = 27;

    void SetUp() override {
        const int d = host.formDefinition.docGroup;
        ASSERT_TRUE(closeBase(store));
        ASSERT_TRUE(openBase(store, 3, "K1234", false, "N"));
        append(kPersons1801, {"1", "1801", "Ribe", "1", "", "Hans", "", "40"});
        ASSERT_TRUE(closeBase(store));
        ASSERT_TRUE(openBase(store, 3, host.projectBase, true, "O"));
        std::vector<std::string> documentation(kDataFolder);
        documentation[0] = "K1234";
        documentation[1] = "CEN-1801";
        documentation[kDataFolder - 1] = host.data;
        append(d, documentation);
    }

    InputState input;  // the names of the transcription left are kept there
    Installation<InputState> inputInstalled{input};
};

TEST_F(CensusDocumentationLookup, TheDocumentationLookupFoldsTheFirstCharacterAndCountsItsOwnRecords) {
    const int d = host.formDefinition.docGroup;
    entry.PostCounts.at(kPersons1801) = 99;  // as another transcription's statistics left them
    EXPECT_TRUE(lookupDocumentation(store, "k1234"));
    EXPECT_EQ(windows.fieldText(d, kPosts), "1");  // "Poster": this transcription's record
    EXPECT_FALSE(lookupDocumentation(store, "k9"));
    EXPECT_EQ(entry.Doc.SourceForm, fixedWidth("???", 200));
}

}  // namespace
}  // namespace vurn::test
