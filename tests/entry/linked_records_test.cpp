// Households and their persons (CEN-1845 and CEN-1845-Personer): new-record defaults, the first
// and further children of a household, and children staying with their household when
// households are inserted and deleted around them.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "entry/open_window.h"
#include "entry_program.h"
#include "platform/window_handles.h"

namespace vurn::test {
namespace {

using Names = std::vector<std::string>;

constexpr int kHouseholds = 3;
constexpr int kPersons = 4;

class LinkedRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
    }

    // Each person of the file with the household number of the household it names.
    std::map<std::string, std::string> householdOfPerson() {
        std::map<std::int32_t, std::string> households;
        for (const auto& post : program.storedPosts("K1845.vdb", kHouseholds)) households[post.block] = post.values.at(2);
        std::map<std::string, std::string> persons;
        for (const auto& post : program.storedPosts("K1845.vdb", kPersons)) {
            persons[post.values.at(2)] = households.count(post.lkX) ? households[post.lkX] : "?";
        }
        return persons;
    }
    // Each household's number with its count of children and whether its first child is right.
    std::map<std::string, int> childrenOfHousehold() {
        std::map<std::string, int> children;
        const auto persons = program.storedPosts("K1845.vdb", kPersons);
        for (const auto& post : program.storedPosts("K1845.vdb", kHouseholds)) {
            int counted = 0;
            std::int32_t first = 0;
            for (const auto& person : persons) {
                if (person.lkX != post.block) continue;
                if (counted++ == 0) first = person.block;
            }
            EXPECT_EQ(post.lkX, first) << post.values.at(2);
            children[post.values.at(2)] = post.nrX;
            EXPECT_EQ(post.nrX, counted) << post.values.at(2);
        }
        return children;
    }
    std::string shown(int group, int field) { return program.text(group, field); }

    EntryProgram program;
};

// The field of group g whose keyword begins with `word`; 0 when none does.
int fieldWithKeyword(const FormDefinition& form, int g, const std::string& word) {
    for (int f = 1; f <= form.group(g).fieldCount; ++f) {
        if (startsWith(form.field(g, f).keyword, word)) return f;
    }
    return 0;
}

// Person 100 of a household shows "100" in "Nr. i husstanden", and the household shows its 100
// persons, each box wide enough for the number (it showed "**").
TEST_F(LinkedRecords, TheHundredthPersonOfAHouseholdShowsItsNumberWhole) {
    HouseholdWithPersons household{{{4, "1845"}, {5, "Ribe"}, {6, "41"}}, {}};
    for (int k = 1; k <= 100; ++k) household.persons.push_back({{6, "Person " + std::to_string(k)}, {8, "40"}});
    program.typeHouseholdsWithPersons(kHouseholds, kPersons, {household});
    ASSERT_EQ(program.storedPosts("K1845.vdb", kPersons).size(), 100u);
    ASSERT_TRUE(program.runMessageLoop());
    for (const auto& [group, keyword] : {std::pair{kHouseholds, "X+nr"}, std::pair{kPersons, "X-nr"}}) {
        SCOPED_TRACE(keyword);
        program.selectTab(group);
        const int f = fieldWithKeyword(program.form(), group, keyword);
        ASSERT_GT(f, 0);
        EXPECT_EQ(shown(group, f), "100");
        auto* box = qobject_cast<QLabel*>(widgetOf(program.shell().formWindows.input.at(group).at(f)));
        ASSERT_NE(box, nullptr);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 2 * (box->frameWidth() + box->indent()),
                  box->width());
    }
}

TEST_F(LinkedRecords, NewRecordsCountUpKeepAndCopyTheirFields) {
    EXPECT_EQ(program.entry().EditMode.at(kHouseholds), RecordMode::append);  // an empty group starts a new record
    EXPECT_EQ(shown(kHouseholds, 2), " ---");                   // "X+ref": no children yet
    EXPECT_EQ(shown(kHouseholds, 3), "0");
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
    EXPECT_EQ(shown(kHouseholds, 6), "42");    // "Tæl op"
    EXPECT_EQ(shown(kHouseholds, 5), "Ribe");  // "Huskes"
    EXPECT_EQ(shown(kHouseholds, 4), "1845");  // "Kildeår"
    EXPECT_EQ(shown(kHouseholds, 1), "2");     // "Auto"
    program.saveRecord({});
    EXPECT_EQ(program.storedColumn("K1845.vdb", kHouseholds, 3), (Names{"41", "42"}));
    EXPECT_EQ(shown(kHouseholds, 6), "43");

    program.goDownLink(kHouseholds, kPersons, 1);
    EXPECT_EQ(program.entry().EditMode.at(kPersons), RecordMode::firstChild);
    EXPECT_EQ(shown(kPersons, 2), "1");      // "X-ref": the household
    EXPECT_EQ(shown(kPersons, 3), "1");      // "X-nr": the first child
    EXPECT_EQ(shown(kPersons, 4), " 1845");  // "Kopi:" from the household
    EXPECT_EQ(shown(kPersons, 5), " Ribe");
}

TEST_F(LinkedRecords, ATabChangeLeavesTheUntypedNextHouseholdUnsaved) {
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
    // "&Gem" began household 42 with the program's starting texts; the transcriber goes to the
    // persons tab to type the persons of 41
    ASSERT_EQ(shown(kHouseholds, 6), "42");
    program.selectTab(kPersons);
    EXPECT_EQ(program.storedColumn("K1845.vdb", kHouseholds, 3), (Names{"41"}));
    EXPECT_EQ(program.entry().EditMode.at(kHouseholds), RecordMode::browse);
    EXPECT_EQ(program.entry().EditMode.at(kPersons), RecordMode::firstChild);  // the first person of 41 is ready
    program.saveRecord({{6, "Hans"}, {8, "40"}});
    EXPECT_EQ(householdOfPerson(), (std::map<std::string, std::string>{{"Hans", "41"}}));

    // a household the transcriber typed into is saved by the tab change, as before
    program.pressFrame(dlg101::Tilbage);
    program.selectTab(kHouseholds);
    program.pressFrame(dlg101::Ny);
    program.type(kHouseholds, 7, "12");
    program.selectTab(kPersons);
    EXPECT_EQ(program.storedColumn("K1845.vdb", kHouseholds, 3), (Names{"41", "42"}));
    EXPECT_EQ(program.entry().EditMode.at(kPersons), RecordMode::firstChild);  // the first person of 42
}

TEST_F(LinkedRecords, ChildrenStayWithTheirHouseholdWhenHouseholdsAreInsertedAndDeleted) {
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
    program.saveRecord({});  // household 42
    program.pressFrame(dlg101::Tilbage);

    program.goDownLink(kHouseholds, kPersons, 1);
    program.saveRecord({{6, "Hans"}, {8, "40"}});
    EXPECT_EQ(program.entry().EditMode.at(kPersons), RecordMode::appendChild);  // the next child follows at once
    EXPECT_EQ(shown(kPersons, 3), "2");
    program.saveRecord({{6, "Maren"}, {8, "38"}});
    program.pressFrame(dlg101::Tilbage);
    program.selectTab(kHouseholds);
    program.pressFrame(dlg101::Next);
    program.goDownLink(kHouseholds, kPersons, 2);
    program.saveRecord({{6, "Ole"}, {8, "50"}});
    program.pressFrame(dlg101::Tilbage);
    program.selectTab(kHouseholds);
    program.pressFrame(dlg101::First);
    program.goDownLink(kHouseholds, kPersons, 1);
    EXPECT_EQ(program.entry().EditMode.at(kPersons), RecordMode::browse);
    EXPECT_EQ(shown(kPersons, 6), "Hans");  // the household's first person
    program.pressFrame(dlg101::Next);
    program.pressFrame(dlg101::Next);
    EXPECT_EQ(shown(kPersons, 6), "Ole");
    program.pressFrame(dlg101::First);
    program.pressFrame(dlg101::Next);
    program.pressFrame(dlg101::Indsaet);  // a person inserted before Maren, in household 41
    EXPECT_EQ(program.entry().EditMode.at(kPersons), RecordMode::insertChild);
    program.saveRecord({{6, "Karen"}, {8, "9"}});

    using Households = std::map<std::string, std::string>;
    EXPECT_EQ(program.storedColumn("K1845.vdb", kPersons, 3), (Names{"Hans", "Karen", "Maren", "Ole"}));
    EXPECT_EQ(householdOfPerson(), (Households{{"Hans", "41"}, {"Karen", "41"}, {"Maren", "41"}, {"Ole", "42"}}));
    EXPECT_EQ(childrenOfHousehold(), (std::map<std::string, int>{{"41", 3}, {"42", 1}}));

    program.selectTab(kHouseholds);
    program.pressFrame(dlg101::First);
    program.pressFrame(dlg101::Indsaet);
    program.saveRecord({{6, "40"}});
    EXPECT_EQ(program.storedColumn("K1845.vdb", kHouseholds, 3), (Names{"40", "41", "42"}));
    EXPECT_EQ(householdOfPerson(), (Households{{"Hans", "41"}, {"Karen", "41"}, {"Maren", "41"}, {"Ole", "42"}}));
    EXPECT_EQ(childrenOfHousehold(), (std::map<std::string, int>{{"40", 0}, {"41", 3}, {"42", 1}}));

    program.pressFrame(dlg101::Next);  // household 41 with its three persons
    program.boxes.answer(BoxAnswer::Yes);
    program.pressFrame(dlg101::Slet);
    EXPECT_EQ(program.storedColumn("K1845.vdb", kHouseholds, 3), (Names{"40", "42"}));
    EXPECT_EQ(householdOfPerson(), (Households{{"Ole", "42"}}));
    EXPECT_EQ(childrenOfHousehold(), (std::map<std::string, int>{{"40", 0}, {"42", 1}}));
}

// Deleting leaves the part head's stored count as it was (the file allows a lazy count); the
// insert that follows must still count the records there are, or the last record shown is one
// that does not exist and ">|" and "&Ny" lead nowhere.
TEST_F(LinkedRecords, DeleteThenInsertKeepsTheTrueCountAndNewStillWorks) {
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
    program.pressFrame(dlg101::Tilbage);
    program.goDownLink(kHouseholds, kPersons, 1);
    for (const char* name : {"Hans", "Maren", "Ole"}) program.saveRecord({{6, name}, {8, "40"}});
    program.pressFrame(dlg101::Tilbage);
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::First);
    program.clickFrame(dlg101::Next);
    ASSERT_EQ(shown(kPersons, 6), "Maren");
    program.boxes.answer(BoxAnswer::Yes);
    program.clickFrame(dlg101::Slet);
    program.clickFrame(dlg101::Indsaet);
    program.typeAndLeave(kPersons, 6, "Karen");
    program.typeAndLeave(kPersons, 8, "9");
    program.clickFrame(dlg101::Gem);
    const Names stored = program.storedColumn("K1845.vdb", kPersons, 3);
    ASSERT_EQ(stored, (Names{"Karen", "Hans", "Ole"}));  // inserted before Hans, shown after the delete
    EXPECT_EQ(program.store().cursors.at(kPersons).recordCount, 3);
    EXPECT_EQ(std::string(trim(program.caption(program.frame(), dlg101::RecordCount))), "3");

    program.clickFrame(dlg101::Last);
    EXPECT_EQ(shown(kPersons, 6), "Ole");
    program.clickFrame(dlg101::Ny);
    EXPECT_EQ(program.entry().EditMode.at(kPersons), RecordMode::appendChild);
    program.typeAndLeave(kPersons, 6, "Peder");
    program.typeAndLeave(kPersons, 8, "2");
    program.clickFrame(dlg101::Gem);
    EXPECT_EQ(program.storedColumn("K1845.vdb", kPersons, 3), (Names{"Karen", "Hans", "Ole", "Peder"}));
    EXPECT_EQ(householdOfPerson().at("Peder"), "41");
}

TEST_F(LinkedRecords, APersonsBirthDateWithoutAYearIsQueriedNotDatedThisYear) {
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
    program.goDownLink(kHouseholds, kPersons, 1);
    ASSERT_TRUE(program.runMessageLoop());
    auto* born = qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(kPersons).at(14)));
    ASSERT_NE(born, nullptr);
    born->setFocus();
    QTest::keyClicks(born, "3/7");
    QTest::keyClick(born, Qt::Key_Tab);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Illegal dato: 3/7"});
    EXPECT_EQ(shown(kPersons, 14), "3/7");

    program.boxes.clear();
    born->setFocus();
    born->selectAll();
    QTest::keyClicks(born, "3/7/1820");
    QTest::keyClick(born, Qt::Key_Tab);
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(shown(kPersons, 14), "3 jul 1820");
}

// "&<" and "&>" by the keys the buttons show, Alt+< and Alt+> (typed with Shift where the
// keyboard has ">" over "<"), page the households and a household's persons in browse mode,
// from a field and from the frame with no field focused; on the first and last record they stay.
TEST_F(LinkedRecords, AltLessAndAltGreaterPageTheHouseholdsAndThePersons) {
    ASSERT_TRUE(program.runMessageLoop());
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
    program.saveRecord({});  // household 42
    program.saveRecord({});  // household 43
    program.clickFrame(dlg101::Tilbage);  // "Af&bryd" of household 44
    ASSERT_EQ(program.entry().EditMode.at(kHouseholds), RecordMode::browse);
    ASSERT_EQ(shown(kHouseholds, 6), "43");
    QWidget* frame = widgetOf(program.shell().FrameWindow);
    // the sign typed without Shift, and with it as keyboards that have it over another key do
    const auto press = [](QWidget* target, Qt::Key sign, bool shift) {
        QTest::keyClick(target, sign, shift ? Qt::AltModifier | Qt::ShiftModifier : Qt::AltModifier);
    };
    const auto householdField = [this] { return widgetOf(program.shell().formWindows.input.at(kHouseholds).at(7)); };

    householdField()->setFocus();
    press(householdField(), Qt::Key_Less, false);
    EXPECT_EQ(shown(kHouseholds, 6), "42");
    QApplication::focusWidget()->clearFocus();
    press(frame, Qt::Key_Less, true);
    EXPECT_EQ(shown(kHouseholds, 6), "41");
    press(frame, Qt::Key_Less, false);  // the first household: it stays
    EXPECT_EQ(shown(kHouseholds, 6), "41");
    press(householdField(), Qt::Key_Greater, true);
    EXPECT_EQ(shown(kHouseholds, 6), "42");
    press(frame, Qt::Key_Greater, false);
    EXPECT_EQ(shown(kHouseholds, 6), "43");
    press(frame, Qt::Key_Greater, false);  // the last household: it stays
    EXPECT_EQ(shown(kHouseholds, 6), "43");
    press(frame, Qt::Key_Less, false);

    program.goDownLink(kHouseholds, kPersons, 2);
    program.saveRecord({{6, "Hans"}, {8, "40"}});
    program.saveRecord({{6, "Maren"}, {8, "38"}});
    program.clickFrame(dlg101::Tilbage);
    ASSERT_EQ(program.entry().EditMode.at(kPersons), RecordMode::browse);
    ASSERT_EQ(shown(kPersons, 6), "Maren");
    QWidget* name = widgetOf(program.shell().formWindows.input.at(kPersons).at(6));
    name->setFocus();
    press(name, Qt::Key_Less, true);
    EXPECT_EQ(shown(kPersons, 6), "Hans");
    press(frame, Qt::Key_Greater, true);
    EXPECT_EQ(shown(kPersons, 6), "Maren");
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

}  // namespace
}  // namespace vurn::test
