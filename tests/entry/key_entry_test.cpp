// The entry form typed with the keyboard only: key events sent through the real event loop, so
// that the message loop hands them to the key filter before the field sees them, on the shipped
// census definition (group 2, the persons of 1801: field 1 "Auto", 3 a remembered place (list 1),
// 6 the name (list 2), 12 and 13 "Kopi" fields, 16 the last field).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include "core/installed_state.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "input/remember_lists.h"
#include "entry/commands/entry_states.h"
#include "entry_program.h"
#include "platform/dialog_layer.h"
#include "platform/list_tab_stops.h"
#include "platform/message_loop.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "platform/timers.h"
#include "support/modal_answer.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d229.h"

namespace vurn::test {
namespace {

constexpr int kPersons = 2;
constexpr int kYear = 2, kPlace = 3, kHousehold = 4, kName = 6, kOccupation = 11, kDate = 14, kLast = 16;
// the stored values, from 0: field 1 ("Auto") is not stored, so field f is value f - 2
constexpr int kStoredYear = 0, kStoredPlace = 1, kStoredName = 4;

class KeyEntry : public ::testing::Test {
protected:
    // The automatic completion runs on its own timer after a letter; this waits until it ran
    // (at once when the letter armed nothing).
    static void settleCompletion() {
        ASSERT_TRUE(waitUntil([] { return !isTimerArmed(TimerSlot::AutoComplete); }));
    }
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons));
        ASSERT_TRUE(program.runMessageLoop());
    }

    QWidget* field(int f) { return widgetOf(program.shell().formWindows.input.at(kPersons).at(f)); }
    QLineEdit* line(int f) { return qobject_cast<QLineEdit*>(field(f)); }
    // The field that has the focus (0: none of group 2).
    int focused() {
        for (int f = 1; f <= program.form().group(kPersons).fieldCount; ++f) {
            if (field(f) == QApplication::focusWidget()) return f;
        }
        return 0;
    }
    void focusOn(int f, const std::string& text) {
        field(f)->setFocus();
        setWindowText(program.shell().formWindows.input.at(kPersons).at(f), text);
    }
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(qtKey), modifiers);
    }
    void typeKeys(const std::string& text) { QTest::keyClicks(QApplication::focusWidget(), toQString(text)); }
    std::string text(int f) { return program.text(kPersons, f); }
    void remember(int list, std::initializer_list<const char*> newestLast) {
        for (const char* entry : newestLast) REMEMBER_IT(list, entry);
    }
    RememberList& rememberList(int list) { return installed<InputState>().RememberLists.at(list); }
    bool popupShown() { return isWindowVisible(program.shell().dialogs.rememberPopup.window); }

    EntryProgram program;
};

TEST_F(KeyEntry, AWholeRecordTypedWithKeysIsSavedByEnterOnTheLastFieldAndTheNextOneStarts) {
    field(kYear)->setFocus();
    typeKeys("1801");
    key(Qt::Key_Tab);
    typeKeys("Ribe");
    key(Qt::Key_Tab);
    typeKeys("1");
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), 5);
    typeKeys("12");
    key(Qt::Key_Tab);
    typeKeys("Hans Jensen");
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), 7);
    key(Qt::Key_Tab);
    typeKeys("40");
    key(Qt::Key_PageDown);  // on to the last field
    ASSERT_EQ(focused(), kLast);
    typeKeys("ok");
    key(Qt::Key_Return);

    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{});
    const auto stored = program.storedPosts("K1801.vdb", kPersons);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].values.at(kStoredYear), "1801");
    EXPECT_EQ(stored[0].values.at(kStoredPlace), "Ribe");
    EXPECT_EQ(stored[0].values.at(kStoredName), "Hans Jensen");
    // the next person: a new record at the end, numbered 2, with the name empty again
    EXPECT_EQ(program.entry().EditMode.at(kPersons), RecordMode::append);
    EXPECT_EQ(text(1), "2");
    EXPECT_EQ(text(kName), "");
    // F7 brings back the last saved value
    field(kName)->setFocus();
    key(Qt::Key_F7);
    EXPECT_EQ(text(kName), "Hans Jensen");
}

TEST_F(KeyEntry, EnterTowardsALastFieldTheCursorPassesOverSavesTheRecord) {
    program.shell().NoStop.at(kPersons).at(kLast) = true;
    for (const auto& [f, value] : std::vector<std::pair<int, std::string>>{
             {kYear, "1801"}, {kPlace, "Ribe"}, {kHousehold, "1"}, {kName, "Maren"}, {8, "7"}}) {
        program.type(kPersons, f, value);
    }
    focusOn(15, "");
    key(Qt::Key_Return);
    EXPECT_EQ(program.storedColumn("K1801.vdb", kPersons, kStoredName + 1), std::vector<std::string>{"Maren"});
    EXPECT_EQ(text(1), "2");  // the next person started
}

TEST_F(KeyEntry, MovementKeysChooseTheFieldTheyLandOn) {
    program.shell().NoStop.at(kPersons).at(kDate) = true;  // the user's "do not stop here"
    struct Case {
        const char* what;
        int from;
        int key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    const Case cases[] = {
        {"Tab", kPlace, Qt::Key_Tab, Qt::NoModifier, kHousehold},
        {"Shift+Tab", kPlace, Qt::Key_Backtab, Qt::ShiftModifier, kYear},
        {"Shift+Tab on the first stop wraps", kYear, Qt::Key_Backtab, Qt::ShiftModifier, kLast},
        {"Tab on the last field", kLast, Qt::Key_Tab, Qt::NoModifier, 2},
        {"Tab over Kopi and no-stop fields", kOccupation, Qt::Key_Tab, Qt::NoModifier, 15},
        {"Down stops on a no-stop field", kOccupation, Qt::Key_Down, Qt::NoModifier, kDate},
        {"Up over Kopi fields", kDate, Qt::Key_Up, Qt::NoModifier, kOccupation},
        {"PgUp", 10, Qt::Key_PageUp, Qt::NoModifier, kYear},
        {"PgDn", kPlace, Qt::Key_PageDown, Qt::NoModifier, kLast},
    };
    for (const Case& c : cases) {
        focusOn(c.from, "");
        key(c.key, c.modifiers);
        EXPECT_EQ(focused(), c.to) << c.what;
    }
}

TEST_F(KeyEntry, KeysByFieldKindConsumeWhatTheyActOnAndPassTheRest) {
    struct Case {
        const char* what;
        int field;
        const char* before;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* after;
    };
    const Case cases[] = {
        {"+ steps a year", kYear, "1834", Qt::Key_Plus, Qt::NoModifier, "1835"},
        {"- steps a number", kHousehold, "12", Qt::Key_Minus, Qt::NoModifier, "11"},
        {"keypad - never below 0", kHousehold, "0", Qt::Key_Minus, Qt::KeypadModifier, "0"},
        {"+ after a letter is typed", kYear, "18a", Qt::Key_Plus, Qt::NoModifier, "18a+"},
        {"+ in an empty year is typed", kYear, "", Qt::Key_Plus, Qt::NoModifier, "+"},
        {"+ in a text field is typed", kName, "Ane", Qt::Key_Plus, Qt::NoModifier, "Ane+"},
        {"a letter is typed", kName, "An", Qt::Key_E, Qt::NoModifier, "Ane"},
        {"F7 with no saved value", kName, "Ane", Qt::Key_F7, Qt::NoModifier, "Ane"},
        {"F8 without a list", kHousehold, "3", Qt::Key_F8, Qt::NoModifier, "3"},
    };
    for (const Case& c : cases) {
        focusOn(c.field, c.before);
        line(c.field)->end(false);
        key(c.key, c.modifiers);
        EXPECT_EQ(text(c.field), c.after) << c.what;
        EXPECT_EQ(focused(), c.field) << c.what;
    }
}

TEST_F(KeyEntry, EqualsAndF8OfferTheRememberListAndADigitPicksALine) {
    remember(1, {"Aarhus", "Randers", "Ribe"});  // newest first: Ribe, Randers, Aarhus
    focusOn(kPlace, "");
    key(Qt::Key_Equal);
    EXPECT_EQ(text(kPlace), "Ribe");

    line(kPlace)->clear();
    key(Qt::Key_F8);
    ASSERT_TRUE(popupShown());
    auto* lines = qobject_cast<QListWidget*>(dialogControl(program.shell().dialogs.rememberPopup, dlg229::ListBox));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->count(), 3);
    EXPECT_EQ(focused(), kPlace);  // the list never takes the keyboard
    key(Qt::Key_2);
    EXPECT_EQ(text(kPlace), "Randers");
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(std::string(trimRight(rememberList(1)[0])), "Randers");  // a digit pick moves it to the top

    // a digit without a line closes the popup and is typed; a typed prefix narrows the lines
    line(kPlace)->setText("R");
    key(Qt::Key_F8);
    EXPECT_EQ(lines->count(), 2);
    key(Qt::Key_5);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(text(kPlace), "R5");

    // Esc with the popup open only closes it
    line(kPlace)->clear();
    key(Qt::Key_F8);
    ASSERT_TRUE(popupShown());
    key(Qt::Key_Escape);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(program.entry().currentGroup, kPersons);
    EXPECT_EQ(focused(), kPlace);

    // a mouse pick fills the field without reordering the list
    key(Qt::Key_F8);
    lines->setCurrentRow(2);  // Aarhus
    EXPECT_EQ(text(kPlace), "Aarhus");
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(std::string(trimRight(rememberList(1)[0])), "Randers");
}

// A definition whose place field names remember list 21, which does not exist: every road
// that reads the number (the keys, leaving the field, showing a record) ignores it alike, and
// no road reports it at every field left.
TEST_F(KeyEntry, ARememberListNumberOutsideTheListsIsIgnoredOnEveryRoad) {
    formDefinition().field(kPersons, kPlace).keyword = fixedWidth("Huskes:21", 50);
    const auto listsHoldingRibe = [&] {
        std::vector<int> lists;
        for (int list = 1; list <= kRememberLists; ++list) {
            for (const std::string& entry : rememberList(list)) {
                if (trimRight(entry) == "Ribe") lists.push_back(list);
            }
        }
        return lists;
    };
    const std::vector<int> before = listsHoldingRibe();
    program.typeAndLeave(kPersons, kYear, "1801");
    program.typeAndLeave(kPersons, kPlace, "Ribe");
    program.typeAndLeave(kPersons, kHousehold, "1");
    program.typeAndLeave(kPersons, kName, "Hans");
    program.typeAndLeave(kPersons, 8, "40");
    field(kLast)->setFocus();
    key(Qt::Key_Return);  // saved; the next record starts and is shown
    ASSERT_EQ(program.storedColumn("K1801.vdb", kPersons, 5), std::vector<std::string>{"Hans"});
    field(kPlace)->setFocus();
    key(Qt::Key_Equal);  // the newest entry of the field's list: none
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(listsHoldingRibe(), before);  // the place went on no list
}

TEST_F(KeyEntry, EveryLineOfThePickListShowsItsWholeEntryAfterItsNumber) {
    constexpr int kPosition = 10;  // "Stilling i familien", list 3
    remember(3, {"Tjenestepige hos Sognepr\xE6sten", "Deres datter", "Deres s\xF8n"});
    focusOn(kPosition, "");
    key(Qt::Key_F8);
    ASSERT_TRUE(popupShown());
    auto* lines = qobject_cast<QListWidget*>(dialogControl(program.shell().dialogs.rememberPopup, dlg229::ListBox));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->count(), 3);
    EXPECT_EQ(listTabStops(program.shell().dialogs.rememberPopup, dlg229::ListBox), std::vector<int>{10});
    EXPECT_FALSE(lines->horizontalScrollBar()->isVisible());
    const QFontMetrics metrics(lines->font());
    const int entryStart = 10 * metrics.averageCharWidth() / 4;
    int widestLine = 0;
    for (int row = 0; row < lines->count(); ++row) {
        const QString entry = lines->item(row)->text().section(QLatin1Char('\t'), 1).trimmed();
        widestLine = std::max(widestLine, entryStart + metrics.horizontalAdvance(entry));
        EXPECT_LE(entryStart + metrics.horizontalAdvance(entry), lines->viewport()->width()) << entry.toStdString();
        EXPECT_LE(lines->visualItemRect(lines->item(row)).bottom(), lines->viewport()->height());
    }
    // and no wider than that, less a little room for the list's frame and margins
    EXPECT_LE(lines->viewport()->width(), widestLine + 20);
    key(Qt::Key_2);
    EXPECT_EQ(text(kPosition), "Deres datter");
}

TEST_F(KeyEntry, CompletionFollowsOnlyALetterAddedToAUniquePrefix) {
    remember(1, {"Randers", "Ribe", "Rudk\xF8" "bing"});
    focusOn(kPlace, "");
    typeKeys("r");
    settleCompletion();
    EXPECT_EQ(text(kPlace), "r");  // the first letter in a field never completes
    typeKeys("i");
    settleCompletion();
    EXPECT_EQ(text(kPlace), "Ribe");
    EXPECT_EQ(line(kPlace)->selectedText(), "be");  // the completed tail, typed over next
    typeKeys("x");
    settleCompletion();
    EXPECT_EQ(text(kPlace), "Rix");  // the letter after a completion replaces its tail and does not complete

    // keys faster than the timer: the field holds exactly what was typed, then the next
    // letter completes from it
    line(kPlace)->clear();
    settleCompletion();
    typeKeys("ra");
    settleCompletion();
    EXPECT_EQ(text(kPlace), "ra");
    typeKeys("n");
    settleCompletion();
    EXPECT_EQ(text(kPlace), "Randers");
}

TEST_F(KeyEntry, F1ShowsTheFieldsHelpAndCtrlDigitPicksAGroupTab) {
    focusOn(kName, "");  // an empty record: nothing keeps the tab
    key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(program.entry().currentGroup, program.shell().formWindows.tabs.GroupOfTab.at(1));
    EXPECT_EQ(text(kName), "");

    program.selectTab(kPersons);
    focusOn(kName, "Ane");
    std::string caption;
    answerNextModal([&caption](QWidget* help) {
        caption = fromQString(help->windowTitle());
        help->close();
    });
    key(Qt::Key_F1);
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(caption, fromQString(toQString(program.shell().HelpTitle)));
    EXPECT_EQ(text(kName), "Ane");
}

TEST_F(KeyEntry, TheRecordNumberBoxHoldsTheTypedNumberToTheRecordsThereAndBrowsingTypesNothing) {
    for (const char* name : {"Hans", "Maren", "Peder"}) {
        program.saveRecord({{kYear, "1801"}, {kPlace, "Ribe"}, {kHousehold, "1"}, {kName, name}, {8, "30"}});
    }
    program.pressFrame(dlg101::First);  // the first record, browsing
    ASSERT_EQ(program.entry().EditMode.at(kPersons), RecordMode::browse);
    auto* box = qobject_cast<QLineEdit*>(dialogControl(program.frame(), dlg101::RecordNumber));
    struct Case {
        const char* typed;
        const char* shown;  // the box afterwards, and the record shown
        const char* name;
    };
    const Case cases[] = {{"2", "2", "Maren"}, {"0", "2", "Maren"}, {"abc", "2", "Maren"}, {"99", "3", "Peder"}};
    for (const Case& c : cases) {
        box->setFocus();
        box->clear();
        typeKeys(c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(fromQString(box->text()), c.shown) << c.typed;
        EXPECT_EQ(text(kName), c.name) << c.typed;
    }

    // browsing: a letter, '+' and F7 change nothing; Tab still moves
    focusOn(kName, "Peder");
    key(Qt::Key_X);
    key(Qt::Key_F7);
    EXPECT_EQ(text(kName), "Peder");
    focusOn(kYear, "1801");
    key(Qt::Key_Plus);
    EXPECT_EQ(text(kYear), "1801");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), kPlace);
}

TEST_F(KeyEntry, F8InTheParishFieldOfTheDocumentationPageFillsTheFieldsTheParishListNames) {
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);  // the documentation page
    const int d = program.form().docGroup;
    ASSERT_EQ(program.entry().currentGroup, d);
    program.pressFrame(dlg101::Ret);  // "&Ret": the page is edited, not browsed
    ASSERT_NE(program.entry().EditMode.at(d), RecordMode::browse);
    QWidget* parish = widgetOf(program.shell().formWindows.input.at(d).at(3));
    parish->setFocus();
    setWindowText(program.shell().formWindows.input.at(d).at(3), "Grimstrup, the old village");
    answerNextModal([](QWidget* list) { clickControl(list, 1); });  // the one row found, taken
    key(Qt::Key_F8);
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(program.text(d, 3), "Grimstrup");
    EXPECT_EQ(program.text(d, 4), "19005");  // "Sognekode"
    EXPECT_EQ(program.text(d, 5), "Skast");  // "Herred"
    EXPECT_EQ(program.text(d, 6), "Ribe");   // "Amt"
    EXPECT_EQ(program.entry().LastFieldFocus, program.shell().formWindows.input.at(d).at(7));  // the field after
    EXPECT_EQ(std::string(trimRight(program.entry().Doc.Sogn)), "Grimstrup, the old village");
}

// Enter at the end of the import documentation page is the import panel's OK while the panel
// waits on the page (phase 2); while no import waits (phase 1) the key passes on.
TEST_F(KeyEntry, EnterAtTheEndOfTheImportDocumentationPageIsThePanelsOkWhileItWaits) {
    const int g = program.form().importDocGroup;
    ASSERT_GT(g, 0);
    showWindow(program.shell().dialogs.importPanel.window, true);
    program.entry().currentGroup = g;
    const int m = program.form().group(g).fieldCount;
    QWidget* last = widgetOf(program.shell().formWindows.input.at(g).at(m));
    ASSERT_NE(last, nullptr);
    last->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), last);
    program.entry().ImportPhase = 1;
    program.boxes.clear();
    key(Qt::Key_Return);
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    program.entry().ImportPhase = 2;
    key(Qt::Key_Return);
    // The panel's OK checks the page, which is empty.
    EXPECT_EQ(program.boxes.texts(),
              std::vector<std::string>{"Dokumentationen er tom - enten udfyld den eller tryk: Afbryd"});
}

}  // namespace
}  // namespace vurn::test
