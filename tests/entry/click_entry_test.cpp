// The entry form used with the mouse: clicks sent through the real event loop, so that the
// message loop hands them to the click and mouse filters before the window sees them, on the
// shipped census definition (group 2 the persons of 1801, field 16 a remark field; group 3 the
// households of 1845, whose field 1 button jumps to their persons and field 3 lists them).
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "core/installed_state.h"
#include "dialogs/d101.h"
#include "dialogs/d138.h"
#include "dialogs/d139.h"
#include "dialogs/d140.h"
#include "dialogs/d142.h"
#include "dialogs/d144.h"
#include "dialogs/d229.h"
#include "entry/commands/entry_states.h"
#include "entry/table/list_view_control.h"
#include "entry/table/table_state.h"
#include "entry_program.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "platform/message_loop.h"
#include "platform/qt_text.h"
#include "platform/timers.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

constexpr int kPersons1801 = 2, kHouseholds = 3, kPersons1845 = 4;
constexpr int kPlace = 3, kName = 6, kRemarks = 16;

// Chooses the item of the next popup menu whose text begins with `prefix` (nothing: dismissed)
// and keeps the texts the menu offered.
struct MenuAnswer {
    std::vector<std::string> offered;
    void choose(const QString& prefix) {
        QTimer::singleShot(0, [this, prefix] { answer(prefix, 0); });
    }
    void answer(const QString& prefix, int tries) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            if (tries < 200) QTimer::singleShot(10, [this, prefix, tries] { answer(prefix, tries + 1); });
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            offered.push_back(fromQString(action->text()));
            if (!prefix.isEmpty() && action->text().startsWith(prefix)) chosen = action;
        }
        if (chosen != nullptr) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    }
};

class ClickEntry : public ::testing::Test {
protected:
    void start(const std::string& number, const std::string& part, int group) {
        ASSERT_TRUE(program.startEntryInGroup(number, part, group));
        ASSERT_TRUE(program.runMessageLoop());
    }
    QWidget* field(int g, int f) { return widgetOf(program.shell().formWindows.input.at(g).at(f)); }
    QWidget* button(int g, int f) { return widgetOf(program.shell().formWindows.button.at(g).at(f)); }
    InputState& input() { return installed<InputState>(); }
    void click(QWidget* widget, Qt::MouseButton mouseButton = Qt::LeftButton) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, mouseButton, {}, QPoint(4, 4));
    }
    QListWidget* popupList() {
        return qobject_cast<QListWidget*>(dialogControl(program.shell().dialogs.rememberPopup, dlg229::ListBox));
    }
    // Opens the popup pick list of the place field (list 1) with F8.
    void openPlacePopup(std::initializer_list<const char*> newestLast) {
        for (const char* entry : newestLast) REMEMBER_IT(1, entry);
        field(kPersons1801, kPlace)->setFocus();
        QTest::keyClick(field(kPersons1801, kPlace), Qt::Key_F8);
        ASSERT_TRUE(waitUntil([&] { return isWindowVisible(program.shell().dialogs.rememberPopup.window); }));
    }
    // Right-clicks line `row` (from 0) of the popup and answers its menu.
    void rightClickPopupLine(int row, MenuAnswer& menu, const QString& choice) {
        QListWidget* list = popupList();
        const QRect line = list->visualItemRect(list->item(row));
        menu.choose(choice);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, line.center());
        EXPECT_TRUE(isBlank(program.text(kPersons1801, kPlace)));  // the right button picks no line
        ASSERT_TRUE(waitUntil([&] { return !menu.offered.empty(); }));
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    }

    EntryProgram program;
};

TEST_F(ClickEntry, TheRightClickMenuOfThePopupChoosesOrDeletesTheLineUnderTheMouse) {
    start("k1801", "CEN-1801", kPersons1801);
    openPlacePopup({"Aarhus", "Ribe", "Odense"});  // shown newest first: Odense, Ribe, Aarhus
    input().NamesChanged = false;
    MenuAnswer menu;
    rightClickPopupLine(1, menu, "Slet:");
    EXPECT_EQ(menu.offered, (std::vector<std::string>{"V\xE6lg:\tRibe", "Slet:\tRibe", "Tilbage"}));
    EXPECT_EQ(trimRight(input().RememberLists.at(1).at(0)), "Odense");
    EXPECT_EQ(trimRight(input().RememberLists.at(1).at(1)), "Aarhus");
    EXPECT_TRUE(isBlank(input().RememberLists.at(1).at(2)));
    EXPECT_TRUE(input().NamesChanged);
    EXPECT_FALSE(isWindowVisible(program.shell().dialogs.rememberPopup.window));

    openPlacePopup({});
    MenuAnswer choose;
    rightClickPopupLine(1, choose, "V\u00e6lg:");
    EXPECT_EQ(program.text(kPersons1801, kPlace), "Aarhus");
    // the field is the frame's focus (the window itself is active again once the menu is gone)
    EXPECT_EQ(field(kPersons1801, kPlace)->window()->focusWidget(), field(kPersons1801, kPlace));
    EXPECT_FALSE(isWindowVisible(program.shell().dialogs.rememberPopup.window));
}

// A line picked with the left button fills the field and leaves the remember list as it was:
// the pick is no leaving of the field (its rules run when the user leaves it).
TEST_F(ClickEntry, ALinePickedWithTheMouseFillsTheFieldAndKeepsTheRememberListsOrder) {
    start("k1801", "CEN-1801", kPersons1801);
    click(field(kPersons1801, kPlace));
    openPlacePopup({"Aarhus", "Ribe", "Odense"});  // shown newest first: Odense, Ribe, Aarhus
    QListWidget* list = popupList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_TRUE(waitUntil([&] { return !isWindowVisible(program.shell().dialogs.rememberPopup.window); }));
    ASSERT_TRUE(waitUntil([] { return !isTimerArmed(TimerSlot::Click); }));  // a deferred click, if armed, ran
    EXPECT_EQ(program.text(kPersons1801, kPlace), "Aarhus");
    const RememberList& remembered = input().RememberLists.at(1);
    EXPECT_EQ((std::vector<std::string>{std::string(trimRight(remembered.at(0))), std::string(trimRight(remembered.at(1))),
                                        std::string(trimRight(remembered.at(2)))}),
              (std::vector<std::string>{"Odense", "Ribe", "Aarhus"}));
    EXPECT_EQ(QApplication::focusWidget(), field(kPersons1801, kPlace));
}

TEST_F(ClickEntry, DeletingTheFirstEntryOfAFullListMovesTheRestUpAndBlanksTheLast) {
    start("k1801", "CEN-1801", kPersons1801);
    for (int i = 50; i >= 1; --i) REMEMBER_IT(1, "Sted" + std::to_string(i));  // Sted1 newest
    openPlacePopup({});
    MenuAnswer menu;
    rightClickPopupLine(0, menu, "Slet:");
    const RememberList& list = input().RememberLists.at(1);
    EXPECT_EQ(trimRight(list.at(0)), "Sted2");
    EXPECT_EQ(trimRight(list.at(48)), "Sted50");
    EXPECT_TRUE(isBlank(list.at(49)));
}

TEST_F(ClickEntry, AClickIntoAFieldClosesThePopupAndReachesTheField) {
    start("k1801", "CEN-1801", kPersons1801);
    openPlacePopup({"Ribe"});
    click(field(kPersons1801, kName));
    EXPECT_FALSE(isWindowVisible(program.shell().dialogs.rememberPopup.window));
    EXPECT_EQ(input().LastField, program.shell().formWindows.input.at(kPersons1801).at(kName));
    EXPECT_EQ(QApplication::focusWidget(), field(kPersons1801, kName));  // not consumed
    EXPECT_EQ(input().PendingClick.kind, msg::WM_LBUTTONUP);
}

TEST_F(ClickEntry, TheRemarkButtonOpensTheEditorWithTheFieldsTextAfterTheClick) {
    start("k1801", "CEN-1801", kPersons1801);
    program.type(kPersons1801, kRemarks, "Skrevet med blyant");
    click(button(kPersons1801, kRemarks));
    EXPECT_FALSE(program.entry().EditorOpen);  // deferred until the click is over
    ASSERT_TRUE(waitUntil([&] { return program.entry().EditorOpen; }));
    EXPECT_EQ(program.entry().EditorField, program.shell().formWindows.input.at(kPersons1801).at(kRemarks));
    EXPECT_EQ(program.caption(program.shell().dialogs.remarkEditor, dlg138::Text), "Skrevet med blyant");
}

// The remark field holds 500 characters: five more typed in the editor are dropped at "OK", and
// the warning shows the eleven characters up to the cut, then what is dropped.
TEST_F(ClickEntry, AnOverLongRemarkIsCutAtOkWithTheElevenCharactersUpToTheCutShown) {
    start("k1801", "CEN-1801", kPersons1801);
    program.boxes.clear();
    click(button(kPersons1801, kRemarks));
    ASSERT_TRUE(waitUntil([&] { return program.entry().EditorOpen; }));
    DialogRecord& editor = program.shell().dialogs.remarkEditor;
    auto* box = qobject_cast<QPlainTextEdit*>(dialogControl(editor, dlg138::Text));
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, QString(489, QLatin1Char('a')) + QStringLiteral("0123456789XVWXYZ"));
    ASSERT_TRUE(dialogWidget(editor)->windowTitle().endsWith(QStringLiteral(" (505 af max 500 tegn)")));
    QTest::mouseClick(dialogControl(editor, dlg138::OK), Qt::LeftButton);
    EXPECT_EQ(program.boxes.texts(),
              std::vector<std::string>{"Teksten er for lang - alt efter * droppes\r......\r0123456789X * VWXYZ"});
    EXPECT_EQ(windowText(program.shell().formWindows.input.at(kPersons1801).at(kRemarks)),
              std::string(489, 'a') + "0123456789X");
    EXPECT_FALSE(program.entry().EditorOpen);
}

TEST_F(ClickEntry, ClicksWhileAFileDialogOfAFieldButtonIsOpenAreLeftAlone) {
    start("k1801", "CEN-1801", kPersons1801);
    input().PendingClick = PendingClickRecord{msg::WM_RBUTTONDOWN, 77, 5, 2, 3};
    input().FileDialogBusy = true;
    click(button(kPersons1801, kRemarks));
    ASSERT_TRUE(waitUntil([] { return !isTimerArmed(TimerSlot::Click); }));  // the deferred click ran
    EXPECT_EQ(input().PendingClick.window, 77);
    EXPECT_FALSE(program.entry().EditorOpen);
    input().FileDialogBusy = false;
}

TEST_F(ClickEntry, TheLinkJumpIsRefusedWhileAMandatoryFieldIsEmptyAndThatFieldGetsTheFocus) {
    start("k1845", "CEN-1845-Personer", kHouseholds);
    program.type(kHouseholds, 4, "1845");
    program.type(kHouseholds, 5, "Ribe");
    click(button(kHouseholds, 1));
    ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
    EXPECT_TRUE(startsWith(program.boxes.texts().back(), "Manglende obligatoriske data - felt nr.  6"));
    EXPECT_EQ(QApplication::focusWidget(), field(kHouseholds, 6));
    EXPECT_EQ(program.entry().currentGroup, kHouseholds);
}

TEST_F(ClickEntry, TheLinkButtonOfACompleteHouseholdGoesToItsPersons) {
    start("k1845", "CEN-1845-Personer", kHouseholds);
    program.type(kHouseholds, 4, "1845");
    program.type(kHouseholds, 5, "Ribe");
    program.type(kHouseholds, 6, "7");
    click(button(kHouseholds, 1));
    ASSERT_TRUE(waitUntil([&] { return program.entry().currentGroup == kPersons1845; }));
    program.boxes.clear();
}

// The hidden letter buttons jump along a data group's link when its link button's caption
// begins with their letter. The census edition's households read "&Personer", which no hidden
// letter has; an edition whose households read "&Familie" is made here in memory. The key is
// pressed in a field, where the message loop holds every Alt letter that no button took.
TEST_F(ClickEntry, AltFInAFieldJumpsAlongTheLinkWhoseButtonReadsF) {
    start("k1845", "CEN-1845-Personer", kHouseholds);
    formDefinition().group(kHouseholds).linkCaption = fixedWidth("&Familie", 40);
    program.type(kHouseholds, 4, "1845");
    program.type(kHouseholds, 5, "Ribe");
    program.type(kHouseholds, 6, "7");
    QTest::keyClick(field(kHouseholds, 6), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return program.entry().currentGroup == kPersons1845; }));
    EXPECT_EQ(program.text(kHouseholds, 6), "7");  // the letter was not typed
    program.boxes.clear();
}

// The names in the open linked-records list, row by row.
std::vector<std::string> linkedRecordNames() {
    std::vector<std::string> names;
    const WindowHandle list = tableViewState().SubListView;
    for (int r = 0; r < LISTVIEW_GETITEMCOUNT(list); ++r) {
        std::string name;
        LISTVIEW_GETITEMTEXT(list, r, 2, name, 60);
        names.push_back(name);
    }
    return names;
}

TEST_F(ClickEntry, TheVisButtonsOfTheLinkFieldsListTheHouseholdsPersons) {
    start("k1845", "CEN-1845-Personer", kHouseholds);
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "7"}});
    program.pressFrame(dlg101::First);  // "&Første": the household just saved
    click(button(kHouseholds, 1));  // "Personer"
    ASSERT_TRUE(waitUntil([&] { return program.entry().currentGroup == kPersons1845; }));
    program.saveRecord({{kName, "Hans"}, {8, "30"}});
    program.saveRecord({{kName, "Maren"}, {8, "28"}});
    DialogRecord& list = program.shell().dialogs.linkedRecords;

    // the persons' "Husstand" (field 2): the persons of the same household
    QWidget* besideHousehold = button(kPersons1845, 2);
    ASSERT_NE(besideHousehold, nullptr) << "no button beside the link field";
    EXPECT_EQ(fromQString(qobject_cast<QPushButton*>(besideHousehold)->text()), "Vis");
    click(besideHousehold);
    ASSERT_TRUE(waitUntil([&] { return isWindowVisible(list.window); }));
    EXPECT_EQ(linkedRecordNames(), (std::vector<std::string>{"Hans", "Maren"}));
    DLGCLOSE(list);

    // the household's "Antal personer" (field 3): its persons
    click(button(kPersons1845, 1));  // "Husstand": up to the household
    ASSERT_TRUE(waitUntil([&] { return program.entry().currentGroup == kHouseholds; }));
    click(button(kHouseholds, 3));
    ASSERT_TRUE(waitUntil([&] { return isWindowVisible(list.window); }));
    EXPECT_EQ(linkedRecordNames(), (std::vector<std::string>{"Hans", "Maren"}));
    EXPECT_TRUE(program.boxes.texts().empty()) << program.boxes.texts().front();
}

// The list of a person's household, opened beside the person's link field: "Gå til" shows the
// person chosen in it.
TEST_F(ClickEntry, GaaTilInTheListOfAPersonsHouseholdShowsThePersonChosen) {
    start("k1845", "CEN-1845-Personer", kHouseholds);
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "7"}});
    program.pressFrame(dlg101::First);
    click(button(kHouseholds, 1));  // "Personer"
    ASSERT_TRUE(waitUntil([&] { return program.entry().currentGroup == kPersons1845; }));
    program.saveRecord({{kName, "Hans"}, {8, "30"}});
    program.saveRecord({{kName, "Maren"}, {8, "28"}});
    program.pressFrame(dlg101::Tilbage);  // "Af&bryd": the next person, untyped, is left
    program.pressFrame(dlg101::First);
    ASSERT_EQ(program.text(kPersons1845, kName), "Hans");
    DialogRecord& dialog = program.shell().dialogs.linkedRecords;
    click(button(kPersons1845, 2));  // "Vis" beside "Husstand"
    ASSERT_TRUE(waitUntil([&] { return isWindowVisible(dialog.window) && linkedRecordNames().size() == 2; }));
    auto* list = qobject_cast<QTreeWidget*>(dialogControl(dialog, dlg144::SubList));
    ASSERT_TRUE(waitUntil([&] { return list->topLevelItemCount() == 2; }));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->visualItemRect(list->topLevelItem(1)).center().y()));
    click(dialogControl(dialog, dlg144::GaaTil));
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(program.entry().currentGroup, kPersons1845);
    EXPECT_EQ(program.text(kPersons1845, kName), "Maren");
    EXPECT_EQ(dialog.window, kNoWindow);
}

TEST_F(ClickEntry, AltLettersOfTheHiddenButtonsActOnlyWhereTheShownPageGivesThemAMeaning) {
    start("k1845", "CEN-1845-Personer", kHouseholds);
    QTest::keyClick(field(kHouseholds, 4), Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([] { return !isTimerArmed(TimerSlot::Click); }));  // the deferred click ran
    EXPECT_EQ(program.entry().currentGroup, kHouseholds);  // no print on a data group
    EXPECT_TRUE(program.boxes.texts().empty());
    program.pressFrame(dlg101::TabelVisning);  // the table view
    ASSERT_LT(program.entry().currentGroup, 0);
    QTest::keyClick(widgetOf(program.shell().FrameWindow), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(program.caption(program.shell().dialogs.tableView, dlg139::StatusText), "FDVI-ukendt");
}

// A right click on a column heading of the table view, through the mouse filter, offers the menu
// of the column under the mouse.
TEST_F(ClickEntry, ARightClickOnATableHeadingOffersTheMenuOfThatColumn) {
    start("k1801", "CEN-1801", kPersons1801);
    program.entry().TableColumns.at(kPersons1801) = {3, 6, 8};
    program.pressFrame(dlg101::TabelVisning);  // the table view
    auto* heading = qobject_cast<QHeaderView*>(widgetOf(LISTVIEW_GETHEADER(tableViewState().TableListView)));
    ASSERT_NE(heading, nullptr);
    ASSERT_TRUE(waitUntil([&] { return heading->isVisible(); }));
    MenuAnswer menu;
    menu.choose("Tilbage");
    QTest::mouseClick(heading->viewport(), Qt::RightButton, {},
                      QPoint(heading->sectionViewportPosition(2) + 4, heading->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return !menu.offered.empty(); }));
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    ASSERT_EQ(menu.offered.size(), 3U);
    EXPECT_EQ(menu.offered[0].rfind("S\xF8g i kolonne nr.  2: ", 0), 0U) << menu.offered[0];
    EXPECT_NE(menu.offered[0].find("Navn"), std::string::npos) << menu.offered[0];
}

TEST_F(ClickEntry, TheColumnChoosersArrowPicturesMoveTheChosenColumnsUnderTheMouse) {
    start("k1801", "CEN-1801", kPersons1801);
    program.entry().TableColumns.at(kPersons1801) = {3, 6, 8};
    program.pressFrame(dlg101::TabelVisning);                          // the table view
    program.press(program.shell().dialogs.tableView, 3);  // "Felt&ops\xE6tning"
    DialogRecord& chooser = program.shell().dialogs.columnChooser;
    auto* chosen = qobject_cast<QListWidget*>(dialogControl(chooser, dlg140::Chosen));
    ASSERT_NE(chosen, nullptr);
    auto entries = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < chosen->count(); ++i) texts.push_back(fromQString(chosen->item(i)->text()).substr(0, 2));
        return texts;
    };
    chosen->setCurrentRow(2);  // " 8 Alder", as the user selects it
    click(dialogControl(chooser, dlg140::UpArrow));  // up
    EXPECT_EQ(entries(), (std::vector<std::string>{" 3", " 8", " 6"}));
    EXPECT_EQ(chosen->currentRow(), 1);
    click(dialogControl(chooser, dlg140::RemoveArrow));  // remove: to the end of the available list
    EXPECT_EQ(entries(), (std::vector<std::string>{" 3", " 6"}));
    ASSERT_EQ(chosen->currentRow(), 1);   // the last entry: its down arrow is inactive
    click(dialogControl(chooser, dlg140::DownArrow));  // an inactive arrow: nothing moves
    EXPECT_EQ(entries(), (std::vector<std::string>{" 3", " 6"}));
}

// The documentation page of transcription K1801, shown with the message loop running. The
// other database of an import is a copy of the project base: its first post of part 1 (the
// user "AMB", "Anna Marie Berg Holm") stands where a transcription keeps its documentation. Field 27 "Datamappe" is the data folder; its button
// points out a database file, and the file's folder becomes the data folder.
class DataFolderButton : public ClickEntry {
protected:
    static constexpr int kNumber = 1, kCensus = 2, kImportSource = 22, kDataFolder = 27;
    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k1801", "CEN-1801");
        program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
        ASSERT_TRUE(program.runMessageLoop());
        program.boxes.clear();
        std::filesystem::create_directory(otherFolder());
    }
    int d() { return program.form().docGroup; }
    std::filesystem::path otherFolder() { return program.startFolderPath() / "andre"; }
    std::string otherFolderText() { return programPath(otherFolder()) + "/"; }
};

TEST_F(DataFolderButton, TheFolderOfThePointedOutDatabaseBecomesTheDataFolderAndCancelKeepsIt) {
    ASSERT_FALSE(isBlank(program.entry().TranscriptionNumber));
    const std::string before = program.entry().DataFolder;
    const QString pointedOut = QString::fromStdString((otherFolder() / "K1801.vdb").string());
    answerNextModal([pointedOut](QWidget* dialog) { chooseFile(dialog, pointedOut); });
    click(button(d(), kDataFolder));
    ASSERT_TRUE(waitUntil([&] { return program.entry().DataFolder == otherFolderText(); }));
    EXPECT_EQ(program.text(d(), kDataFolder), otherFolderText());
    EXPECT_FALSE(input().FileDialogBusy);

    program.entry().DataFolder = before;
    program.type(d(), kDataFolder, before);
    answerNextModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    click(button(d(), kDataFolder));
    ASSERT_TRUE(waitUntil([] { return pendingModalAnswers() == 0 && !isTimerArmed(TimerSlot::Click); }));
    ASSERT_TRUE(waitUntil([&] { return !input().FileDialogBusy; }));
    EXPECT_EQ(program.entry().DataFolder, before);
    EXPECT_EQ(program.text(d(), kDataFolder), before);
    EXPECT_TRUE(program.boxes.texts().empty());
}

TEST_F(DataFolderButton, WithoutANumberTheDocumentationOfAnotherDatabaseIsImported) {
    std::filesystem::copy_file(program.startFolderPath() / "cenA_Projekt.vdb", otherFolder() / "K5555.vdb");
    program.pressFrame(dlg101::Ny);
    ASSERT_TRUE(isBlank(program.entry().TranscriptionNumber));
    program.boxes.clear();
    const QString other = QString::fromStdString((otherFolder() / "K5555.vdb").string());
    answerNextModal([other](QWidget* dialog) { chooseFile(dialog, other); });
    click(button(d(), kDataFolder));
    ASSERT_TRUE(waitUntil([&] { return program.text(d(), kNumber) == "AMB"; }));
    EXPECT_EQ(program.entry().DataFolder, otherFolderText());
    EXPECT_EQ(program.text(d(), kDataFolder), otherFolderText());
    EXPECT_EQ(program.entry().TranscriptionNumber, "K5555   ");
    EXPECT_EQ(program.text(d(), kCensus), "Anna Marie Berg Holm");
    EXPECT_TRUE(isBlank(program.text(d(), kImportSource)));
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Jeg importerer databasen K5555 for dokumentation"});
    EXPECT_FALSE(input().FileDialogBusy);
}

TEST_F(DataFolderButton, ADatabaseThatIsDocumentedAlreadyIsNotImported) {
    std::filesystem::copy_file(program.startFolderPath() / "cenA_Projekt.vdb", otherFolder() / "K1801.vdb");
    program.pressFrame(dlg101::Ny);
    program.boxes.clear();
    const QString other = QString::fromStdString((otherFolder() / "K1801.vdb").string());
    answerNextModal([other](QWidget* dialog) { chooseFile(dialog, other); });
    click(button(d(), kDataFolder));
    ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
    EXPECT_EQ(program.boxes.texts(),
              std::vector<std::string>{"Der er allerede dokumentation for en database ved navn: K1801"});
    EXPECT_TRUE(isBlank(program.text(d(), kCensus)));
    EXPECT_TRUE(isBlank(program.entry().TranscriptionNumber));
}

}  // namespace
}  // namespace vurn::test
