// The first person of a household (CEN-1845 and its persons, CEN-1845-Personer) on every road to
// the empty persons part: Ctrl+3, a click on the tab, the household page's link button, and
// "Ny" by a click and by Alt+N on the empty page that deleting the only person leaves. Each
// road starts a person of the household shown; without one the transcriber is told which
// household to type or choose first. Keys and clicks go through the program's message loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include "core/message_boxes.h"
#include "dialogs/d101.h"
#include "dialogs/d141.h"
#include "entry_program.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

constexpr int kHouseholds = 3, kPersons = 4;
constexpr int kHouseholdRef = 2, kName = 6, kAge = 8;

enum class Road { CtrlThree, TabClick, LinkButton, NyClick, AltN };

class FirstPerson : public ::testing::TestWithParam<Road> {
protected:
    QWidget* field(int g, int f) { return widgetOf(program.shell().formWindows.input.at(g).at(f)); }
    RecordMode personsMode() { return program.entry().EditMode.at(kPersons); }
    std::vector<std::string> storedPersons() { return program.storedColumn("K1845.vdb", kPersons, 3); }

    // Household 41 saved and shown in browse mode; no person typed yet.
    void householdShown() {
        ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
        ASSERT_TRUE(program.runMessageLoop());
        program.typeAndLeave(kHouseholds, 4, "1845");
        program.typeAndLeave(kHouseholds, 5, "Ribe");
        program.typeAndLeave(kHouseholds, 6, "41");
        program.clickFrame(dlg101::Gem);
        program.clickFrame(dlg101::Tilbage);  // "Af&bryd" of household 42, begun by the save
        ASSERT_EQ(program.entry().EditMode.at(kHouseholds), RecordMode::browse);
        ASSERT_EQ(program.text(kHouseholds, 6), "41");
    }
    void ctrlThree() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::ControlModifier); }
    void clickPersonsTab() {
        auto* tabs = qobject_cast<QTabBar*>(dialogControl(program.shell().dialogs.tabHost, dlg141::TabBar));
        ASSERT_NE(tabs, nullptr);
        const int tab = program.shell().formWindows.tabs.TabOfGroup.at(kPersons);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab - 1).center());
    }
    // The persons page left empty, in browse mode, with household 41 current: its only person
    // typed and deleted again.
    void emptyPersonsPageOfTheHousehold() {
        ctrlThree();
        ASSERT_EQ(personsMode(), RecordMode::firstChild);
        program.typeAndLeave(kPersons, kName, "Ole");
        program.typeAndLeave(kPersons, kAge, "3");
        program.clickFrame(dlg101::Gem);
        program.clickFrame(dlg101::Tilbage);  // "Af&bryd" of the next person
        program.boxes.answer(BoxAnswer::Yes);
        program.clickFrame(dlg101::Slet);
        ASSERT_TRUE(storedPersons().empty());
        ASSERT_EQ(program.store().cursors.at(kPersons).recordCount, 0);
        ASSERT_EQ(personsMode(), RecordMode::browse);
    }

    EntryProgram program;
};

TEST_P(FirstPerson, EveryRoadToTheEmptyPersonsPartStartsAPersonOfTheHouseholdShown) {
    householdShown();
    program.boxes.clear();
    switch (GetParam()) {
        case Road::CtrlThree: ctrlThree(); break;
        case Road::TabClick: clickPersonsTab(); break;
        case Road::LinkButton: {
            QWidget* link = widgetOf(program.shell().formWindows.linkButton.at(kHouseholds));
            ASSERT_NE(link, nullptr);
            ASSERT_TRUE(link->isVisible() && link->isEnabled());
            QTest::mouseClick(link, Qt::LeftButton);
            break;
        }
        case Road::NyClick:
            emptyPersonsPageOfTheHousehold();
            program.boxes.clear();
            program.clickFrame(dlg101::Ny);
            break;
        case Road::AltN:
            emptyPersonsPageOfTheHousehold();
            program.boxes.clear();
            QTest::keyClick(field(kPersons, kName), Qt::Key_N, Qt::AltModifier);
            break;
    }
    ASSERT_TRUE(
        waitUntil([&] { return program.entry().currentGroup == kPersons && personsMode() == RecordMode::firstChild; }));
    EXPECT_EQ(program.text(kPersons, kHouseholdRef), "1");  // "X-ref": household 41, the first
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());

    program.typeAndLeave(kPersons, kName, "Hans");
    program.typeAndLeave(kPersons, kAge, "40");
    program.clickFrame(dlg101::Gem);
    const auto persons = program.storedPosts("K1845.vdb", kPersons);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0].values.at(2), "Hans");
    const auto households = program.storedPosts("K1845.vdb", kHouseholds);
    ASSERT_EQ(households.size(), 1u);
    EXPECT_EQ(persons[0].lkX, households[0].block);
    EXPECT_EQ(households[0].lkX, persons[0].block);
    EXPECT_EQ(households[0].nrX, 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, FirstPerson,
                         ::testing::Values(Road::CtrlThree, Road::TabClick, Road::LinkButton, Road::NyClick, Road::AltN));

// Without a household shown the persons part says which household comes first, on the tab and
// on "Ny", and starts no person that would belong to none.
TEST_F(FirstPerson, WithoutAHouseholdShownThePersonsPartSaysWhichToTypeOrChooseFirst) {
    const std::string chooseFirst =
        "V\xE6lg eller indtast f\xF8rst under CEN-1845 den post, som den nye post i CEN-1845-Personer h\xF8rer til";

    ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
    ASSERT_TRUE(program.runMessageLoop());
    ASSERT_EQ(program.entry().EditMode.at(kHouseholds), RecordMode::append);  // nothing typed yet
    field(kHouseholds, 6)->setFocus();
    ctrlThree();
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{chooseFirst});
    EXPECT_EQ(program.entry().currentGroup, kPersons);
    EXPECT_EQ(personsMode(), RecordMode::browse);
    program.boxes.clear();
    program.clickFrame(dlg101::Ny);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{chooseFirst});
    EXPECT_EQ(personsMode(), RecordMode::browse);

    EXPECT_TRUE(storedPersons().empty());
}

}  // namespace
}  // namespace vurn::test
