// The record commands of the library on the shipped census definition, on the command fakes:
// the persons of CEN-1801 (one record per person, not linked) saved, browsed and inserted with
// ACCEPT_DATA, NEW_DATA, goToRecord and insertCommand. The window tests
// (record_commands_test.cpp) keep the frame's buttons and the roads of "&Gem", "&Ny" and
// "Af&bryd" through the entry window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_fakes.h"
#include "entry/commands/record_commands.h"
#include "entry/commands/record_storing.h"

namespace vurn::test {
namespace {

constexpr int kPersons1801 = 2;
constexpr int kNameField = 6;
constexpr int kAgeField = 8;

// Transcription K1801 with its persons' tab current on a new person.
class CensusRecords : public EntryCommandsTest {
protected:
    CensusRecords() : EntryCommandsTest(shippedCensusForm()) { startNext(); }

    // The next person at the end, as "&Ny" prepares it after a save.
    void startNext() {
        store.values.current.fill(std::string());
        startNewRecord(kPersons1801, recordCountOf(store, kPersons1801) + 1, RecordMode::append);
    }
    // The texts typed into the new person's fields, saved, and the next person begun.
    void savePerson(const std::vector<std::pair<int, std::string>>& fields) {
        for (const auto& [field, text] : fields) windows.texts[{kPersons1801, field}] = text;
        ASSERT_TRUE(acceptData(store));
        startNext();
    }
    std::string shown(int field) { return windows.fieldText(kPersons1801, field); }
};

TEST_F(CensusRecords, ANewRecordCopiesThePersonBeforeItAndThePreviousOccupation) {
    savePerson({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {kNameField, "Hans Jensen"}, {kAgeField, "40"}, {11, "Smed"}});
    EXPECT_EQ(shown(12), " Hans Jensen");  // "Kopi: 6prev": the last record so far
    EXPECT_EQ(shown(13), " Smed");         // "Kopi: 11F7": the occupation saved last
    savePerson({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {kNameField, "Maren"}, {kAgeField, "38"}});
    EXPECT_EQ(shown(12), " Maren");
    goToRecord(store, 1);
    goToRecord(store, 2);
    insertCommand(store);  // inserted before Maren: the record before it is Hans
    EXPECT_EQ(shown(12), " Hans Jensen");
}

}  // namespace
}  // namespace vurn::test
