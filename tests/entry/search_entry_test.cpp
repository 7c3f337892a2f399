// Search and replace in the persons of 1801 (group 2; field 3 the place, 6 the name), with the
// keys and dialogs a user uses: Ctrl+F with the search dialog, F3 for the next hit, Ctrl+H with
// the replace dialog while proof-reading.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/installed_state.h"
#include "entry_program.h"
#include "app/shell/shell_state.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/entry_partner.h"
#include "entry/table/table_state.h"
#include "input/input_state.h"
#include "input/search_command.h"
#include "person_file.h"
#include "platform/progress_window.h"
#include "platform/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/timers.h"
#include "platform/window_handles.h"
#include "store/base_io.h"
#include "support/modal_answer.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "dialogs/d233.h"
#include "dialogs/d234.h"

namespace vurn::test {
namespace {

constexpr int kPersons = 2, kPlace = 3, kName = 6;
constexpr int kStoredName = 5;  // value 5 of a stored post is field 6

// Types over what an edit of a dialog holds (the dialogs offer the last search), as the user
// does: Ctrl+A, then the text.
void retype(QWidget* dialog, int controlId, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("c%1").arg(controlId));
    ASSERT_NE(edit, nullptr) << controlId;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class SearchEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons));
        for (const char* name : {"Ane", "Hans", "Maren", "Hans Peder", "Ole"}) {
            program.saveRecord({{2, "1801"}, {kPlace, "Ribe"}, {4, "1"}, {kName, name}, {8, "30"}});
        }
        program.boxes.answer(BoxAnswer::No);  // "Skal den nye post gemmes?": the next person, begun
        showRecord(1);
        program.boxes.clear();
        ASSERT_TRUE(program.runMessageLoop());
    }
    // Pages to record seq with the frame's "first" and "next" buttons.
    void showRecord(int seq) {
        program.pressFrame(dlg101::First);
        for (int s = 1; s < seq; ++s) program.pressFrame(dlg101::Next);
        ASSERT_EQ(shownRecord(), seq);
    }
    QLineEdit* line(int f) { return qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(kPersons).at(f))); }
    int shownRecord() { return program.store().cursors.at(kPersons).seq; }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(line(kName), k, modifiers); }
    // Answers the next search dialog: the text typed, then the button pressed.
    void answerDialog(const QString& text, int button, const QString& replacement = {}, int fieldChoice = 0) {
        answerNextModal([=](QWidget* dialog) {
            retype(dialog, dlg233::SearchText, text);
            if (!replacement.isEmpty()) retype(dialog, dlg234::Replacement, replacement);
            // the field chosen as the user does (the list's first entry is "- alle felter -")
            if (fieldChoice > 0) dialog->findChild<QComboBox*>("c1201")->setCurrentIndex(fieldChoice - 1);
            clickControl(dialog, button);
        });
    }

    EntryProgram program;
};

TEST_F(SearchEntry, CtrlFFindsTheNextRecordWithTheTextAndF3StepsOnAroundTheRecords) {
    line(kName)->setFocus();
    answerDialog("hans", dlg233::FindNaeste);
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return shownRecord() == 2; }));
    EXPECT_EQ(line(kName)->selectedText(), "Hans");
    key(Qt::Key_F3);
    ASSERT_TRUE(waitUntil([&] { return shownRecord() == 4; }));
    EXPECT_EQ(line(kName)->selectedText(), "Hans");
    key(Qt::Key_F3);  // records 5 and 1 hold none: back at 2
    ASSERT_TRUE(waitUntil([&] { return shownRecord() == 2; }));
    key(Qt::Key_F3, Qt::ShiftModifier);  // backwards: 1, 5, 4
    ASSERT_TRUE(waitUntil([&] { return shownRecord() == 4; }));
    EXPECT_TRUE(program.boxes.texts().empty());
}

// A walk handed a store of its own reads the record through that store: the program's store,
// whose record the form shows, stays where it stood.
TEST_F(SearchEntry, ARecordsTextsAreReadThroughTheStoreTheWalkIsGivenNotTheProgramsOwn) {
    StoreState aside;
    aside.host = program.store().host;
    aside.shower = program.store().shower;
    ASSERT_TRUE(openBase(aside, 3, program.entry().TranscriptionNumber, false, "R"));
    std::vector<std::string> texts;

    EXPECT_EQ(readRecordTexts(aside, 4, texts), 0);

    ASSERT_GE(texts.size(), static_cast<std::size_t>(kName));
    EXPECT_EQ(texts[kName - 1], "Hans Peder");
    EXPECT_EQ(aside.cursors.at(kPersons).seq, 4);
    EXPECT_EQ(shownRecord(), 1);
    EXPECT_TRUE(closeBase(aside));
    EXPECT_TRUE(program.boxes.texts().empty());
}

TEST_F(SearchEntry, ASearchWithoutAHitSaysSoAndStaysWhereItBegan) {
    showRecord(3);
    line(kName)->setFocus();
    answerDialog("xyz", dlg233::FindNaeste);
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
    EXPECT_EQ(program.boxes.texts().back(), "Jeg kan ikke finde \"xyz\"\ri feltet: Navn");
    EXPECT_EQ(shownRecord(), 3);
}

TEST_F(SearchEntry, ReplaceAllChangesEveryHitInTheFieldSavesThemAndTellsHowMany) {
    program.entry().EditMode.at(kPersons) = RecordMode::proofBrowse;
    line(kName)->setFocus();
    answerDialog("hans", dlg234::ErstatAlle, "Jens", kName + 1);
    key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
    EXPECT_EQ(program.boxes.texts().back(),
              "Jeg kan ikke finde flere \"hans\"\ri feltet: Navn\r2 v\xE6rdier er \xE6ndret");
    EXPECT_EQ(program.storedColumn("K1801.vdb", kPersons, kStoredName),
              (std::vector<std::string>{"Ane", "Jens", "Maren", "Jens Peder", "Ole"}));
    // a replaced post holds the values the entry's save wrote for the others, no value more
    const std::vector<StoredPost> posts = program.storedPosts("K1801.vdb", kPersons);
    for (const StoredPost& post : posts) EXPECT_EQ(post.values.size(), posts[0].values.size());
}

// "&Erstat" never cuts a value at its field's length: a replacement that would make it longer
// leaves it as it was, says so at once, and goes on to the next hit. "J" and 56 "x" for "hans"
// fit "Hans" (57 of the name's 60 characters) but not "Hans Peder" (63).
TEST_F(SearchEntry, ReplaceLeavesAValueItWouldMakeLongerThanItsFieldAndSaysSo) {
    program.entry().EditMode.at(kPersons) = RecordMode::proofBrowse;
    line(kName)->setFocus();
    const QString replacement = "J" + QString(56, 'x');
    answerDialog("hans", dlg234::Erstat, replacement, kName + 1);  // record 2's "Hans"
    answerDialog("hans", dlg234::Erstat, replacement);             // record 4's "Hans Peder"
    key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return program.boxes.texts().size() == 2; }));
    EXPECT_EQ(program.boxes.texts(),
              (std::vector<std::string>{"1 v\xE6rdi er ikke \xE6ndret: med erstatningen bliver den l\xE6ngere end feltets 60 tegn",
                                        "Jeg kan ikke finde flere \"hans\"\ri feltet: Navn"}));
    EXPECT_EQ(program.storedColumn("K1801.vdb", kPersons, kStoredName),
              (std::vector<std::string>{"Ane", replacement.toStdString(), "Maren", "Hans Peder", "Ole"}));
    EXPECT_EQ(pendingModalAnswers(), 0);
}

// "&Erstat alle" replaces every occurrence in the range, the one in the record the user stands
// on too (it used to end there, leaving it selected, with no report), and tells how many
// values it changed. It goes round the range once: a replacement that holds the search text is
// not replaced again.
TEST_F(SearchEntry, ReplaceAllReplacesInTheShownRecordTooAndTellsHowMany) {
    struct Case {
        const char* name;
        int begin;                       // the record shown when Ctrl+H is pressed
        const char* text;
        const char* replacement;
        std::vector<std::string> names;  // stored afterwards
        int changed;
        int shownAfter;
    };
    const Case cases[] = {
        {"a hit in the shown record", 2, "hans", "Jens", {"Ane", "Jens", "Maren", "Jens Peder", "Ole"}, 2, 2},
        {"a replacement holding the text", 4, "hans", "Johans", {"Ane", "Johans", "Maren", "Johans Peder", "Ole"}, 2, 4},
        {"two in one value", 2, "e", "E", {"AnE", "Hans", "MarEn", "Hans PEdEr", "OlE"}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.entry().EditMode.at(kPersons) = RecordMode::browse;
        showRecord(1);
        for (int k = 1; k <= 5; ++k) {  // the names of the fixture again
            program.clickFrame(dlg101::Ret);
            program.type(kPersons, kName, std::vector<std::string>{"Ane", "Hans", "Maren", "Hans Peder", "Ole"}[k - 1]);
            program.clickFrame(dlg101::Gem);
            if (k < 5) program.clickFrame(dlg101::Next);
        }
        program.entry().EditMode.at(kPersons) = RecordMode::proofBrowse;
        showRecord(c.begin);
        program.boxes.clear();
        line(kName)->setFocus();
        // the dialog opens on the name field, where "&Erstat alle" can be clicked
        answerDialog(c.text, dlg234::ErstatAlle, c.replacement);
        key(Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
        EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Jeg kan ikke finde flere \"" + std::string(c.text) +
                                                                  "\"\ri feltet: Navn\r" + std::to_string(c.changed) +
                                                                  " v\xE6rdier er \xE6ndret"});
        EXPECT_EQ(program.storedColumn("K1801.vdb", kPersons, kStoredName), c.names);
        EXPECT_EQ(shownRecord(), c.shownAfter);
        EXPECT_EQ(program.text(kPersons, kName), c.names[c.shownAfter - 1]);
        EXPECT_FALSE(installed<InputState>().SearchActive);
    }
}

// The search dialog opens on the field where Ctrl+F was pressed, with the range in "Fra post"
// and "Til post" (it used to open on "- alle felter -" with both boxes empty); a range typed or
// stepped there is the one searched. A search in all fields that finds nothing names no field.
TEST_F(SearchEntry, TheDialogOpensOnTheKeysFieldWithTheRangeAndSearchesTheRangeItShows) {
    const auto edit = [](QWidget* dialog, int id) { return dialog->findChild<QLineEdit*>(QStringLiteral("c%1").arg(id)); };
    const auto choice = [](QWidget* dialog) { return dialog->findChild<QComboBox*>("c1201"); };
    QString opened, fromShown, toShown, toAfterArrow;
    answerNextModal([&](QWidget* dialog) {
        opened = choice(dialog)->currentText().trimmed();
        fromShown = edit(dialog, dlg233::FromEdit)->text();
        toShown = edit(dialog, dlg233::ToEdit)->text();
        QTest::keyClick(dialog->findChild<QWidget*>("c1229"), Qt::Key_Down);  // "Til post" one down, by its arrow
        toAfterArrow = edit(dialog, dlg233::ToEdit)->text();
        retype(dialog, dlg233::FromEdit, "2");
        retype(dialog, dlg233::SearchText, "ribe");
        clickControl(dialog, dlg233::FindNaeste);
    });
    line(kPlace)->setFocus();
    QTest::keyClick(line(kPlace), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return shownRecord() == 2; }));
    EXPECT_EQ(opened, "Sted");
    EXPECT_EQ(fromShown, "1");
    EXPECT_EQ(toShown, "5");
    EXPECT_EQ(toAfterArrow, "4");
    std::vector<int> hits;
    for (int k = 0; k < 3; ++k) {  // F3 within records 2 to 4 only, in "Sted" only
        QTest::keyClick(line(kPlace), Qt::Key_F3);
        ASSERT_TRUE(waitUntil([&] { return !isTimerArmed(TimerSlot::SearchStep) && !searchCommandRunning(); }));
        hits.push_back(shownRecord());
        EXPECT_EQ(line(kPlace)->selectedText(), "Ribe");
    }
    EXPECT_EQ(hits, (std::vector<int>{3, 4, 2}));
    EXPECT_TRUE(program.boxes.texts().empty());

    // "Alle &felter": the dialog comes again on "- alle felter -"; a miss there names no field
    int choiceAgain = -1;
    answerNextModal([](QWidget* dialog) { clickControl(dialog, dlg233::AlleFelter); });
    answerNextModal([&](QWidget* dialog) {
        choiceAgain = choice(dialog)->currentIndex();
        retype(dialog, dlg233::SearchText, "xyz");
        clickControl(dialog, dlg233::FindNaeste);
    });
    QTest::keyClick(line(kPlace), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
    EXPECT_EQ(choiceAgain, 0);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Jeg kan ikke finde \"xyz\""});
    EXPECT_EQ(shownRecord(), 2);
}

// The dialog offers the text selected in the field searched. When another field is chosen in
// "Kun i feltet" and "Alle &poster" shows the dialog again, the selection left in "Navn" is in
// no field searched: "Identification problem", and the dialog offers the last search instead.
TEST_F(SearchEntry, ASelectionOutsideTheFieldSearchedIsAnIdentificationProblem) {
    const auto searchText = [](QWidget* dialog) { return dialog->findChild<QLineEdit*>("c1199")->text(); };
    showRecord(2);  // "Hans"
    // a double click on the name selects it
    QTest::mouseDClick(line(kName), Qt::LeftButton, Qt::NoModifier, QPoint(8, line(kName)->height() / 2));
    ASSERT_EQ(line(kName)->selectedText(), "Hans");
    QString offered, offeredAgain = "(not shown)";
    answerNextModal([&](QWidget* dialog) {
        offered = searchText(dialog);
        auto* fields = dialog->findChild<QComboBox*>("c1201");
        fields->setFocus();
        for (int k = kName; k > kPlace; --k) QTest::keyClick(fields, Qt::Key_Up);  // "Sted", by the arrow key
        EXPECT_EQ(fields->currentText().trimmed(), "Sted");
        clickControl(dialog, dlg233::AllePoster);
    });
    answerNextModal([&](QWidget* dialog) {
        offeredAgain = searchText(dialog);
        clickControl(dialog, 2);  // "&Afbryd"
    });
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        return pendingModalAnswers() == 0 && !isTimerArmed(TimerSlot::SearchStep) && !searchCommandRunning();
    }));
    EXPECT_EQ(offered, "Hans");
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Identification problem"});
    EXPECT_EQ(offeredAgain, "");  // nothing searched for yet
    EXPECT_EQ(shownRecord(), 2);
}

// Ctrl+H outside proof-reading is refused before anything else: the record being typed is
// neither saved ("Sidsel" stored by the key) nor checked ("Manglende obligatoriske data...").
TEST_F(SearchEntry, CtrlHOutsideProofReadingIsRefusedFirstAndSavesNothing) {
    struct Road {
        const char* name;
        int button;  // the frame's button that begins the typing
        RecordMode mode;  // the edit mode it gives
    };
    const Road roads[] = {{"a correction of the third person", dlg101::Ret, RecordMode::correct},
                          {"a new person without its mandatory fields", dlg101::Ny, RecordMode::append}};
    const std::vector<std::string> stored = program.storedColumn("K1801.vdb", kPersons, kStoredName);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        showRecord(3);
        program.clickFrame(road.button);
        ASSERT_EQ(program.entry().EditMode.at(kPersons), road.mode);
        program.type(kPersons, kName, "Sidsel");
        program.boxes.clear();
        key(Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty() && !isTimerArmed(TimerSlot::SearchStep); }));
        EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"S\xF8g og erstat er kun muligt under Korrektur"});
        EXPECT_EQ(program.storedColumn("K1801.vdb", kPersons, kStoredName), stored);
        EXPECT_EQ(program.entry().EditMode.at(kPersons), road.mode);
        EXPECT_EQ(line(kName)->text(), "Sidsel");
        // the typing is left as it was: the user takes it back
        program.boxes.answer(BoxAnswer::No);
        program.clickFrame(dlg101::Tilbage);
    }
}

// 30 persons "Person k" with the table view's range marks on rows 10 ("Fra") and 20 ("Til"),
// set by clicks as the user sets them.
class SearchMarkedRange : public SearchEntry {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startWithPersons(30));
        ASSERT_TRUE(program.runMessageLoop());
        program.clickFrame(dlg101::TabelVisning);
        DialogRecord& table = program.shell().dialogs.tableView;
        auto* list = qobject_cast<QTableView*>(dialogControl(table, dlg139::TableList));
        ASSERT_NE(list, nullptr);
        for (const auto& [row, mark] : {std::pair{10, dlg139::Fra}, std::pair{20, dlg139::Til}}) {
            const QModelIndex index = list->model()->index(row - 1, 1);
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
            QTest::mouseClick(dialogControl(table, mark), Qt::LeftButton);
        }
        ASSERT_EQ(tableViewState().RangeFrom, 10);
        ASSERT_EQ(tableViewState().RangeTo, 20);
        QTest::mouseClick(dialogControl(table, dlg139::Tilbage), Qt::LeftButton);
        ASSERT_EQ(program.entry().currentGroup, kPersons);
        program.boxes.clear();
    }
    // Ctrl+F in the name field of record `from`, the text searched in that field, forwards or
    // backwards as the dialog's radio button is clicked.
    void searchFrom(int from, const QString& text, bool backward) {
        showRecord(from);
        line(kName)->setFocus();
        answerNextModal([=](QWidget* dialog) {
            retype(dialog, dlg233::SearchText, text);
            clickControl(dialog, backward ? dlg233::OpTilbage : dlg233::NedFrem);
            clickControl(dialog, dlg233::FindNaeste);
        });
        key(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return pendingModalAnswers() == 0 && !isTimerArmed(TimerSlot::SearchStep) &&
                                           !searchCommandRunning(); }));
    }
};

// The range's nearest end is searched like any other record when the user does not stand on
// it (the step used to pass it by, said "Jeg kan ikke finde" and then showed it); where the
// user stands on it, it is where the step ends, not searched again.
TEST_F(SearchMarkedRange, ASearchBegunOutsideTheRangeLooksAtItsNearestEndToo) {
    struct Case {
        const char* name;
        int from;
        const char* text;
        bool backward;
        int found;  // the record shown with the text selected; 0: "Jeg kan ikke finde"
    };
    const Case cases[] = {
        {"forwards from before the range", 1, "Person 10", false, 10},
        {"backwards from after it", 25, "Person 20", true, 20},
        {"forwards from after it", 25, "Person 20", false, 20},
        {"forwards from after it, to its first record", 25, "Person 10", false, 10},
        {"outside the range: never found", 1, "Person 25", false, 0},
        {"standing on its first record", 10, "Person 10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.boxes.clear();
        searchFrom(c.from, c.text, c.backward);
        if (c.found > 0) {
            EXPECT_TRUE(program.boxes.texts().empty()) << program.boxes.texts().front();
            EXPECT_EQ(shownRecord(), c.found);
            EXPECT_EQ(line(kName)->selectedText(), c.text);
        } else {
            ASSERT_EQ(program.boxes.texts().size(), 1u);
            EXPECT_EQ(program.boxes.texts()[0].rfind("Jeg kan ikke finde \"" + std::string(c.text) + "\"", 0), 0u);
        }
    }
}

TEST_F(SearchMarkedRange, AReplaceAllBegunBeforeTheRangeReplacesInItsFirstRecordToo) {
    showRecord(1);
    program.entry().EditMode.at(kPersons) = RecordMode::proofBrowse;
    line(kName)->setFocus();
    answerDialog("person", dlg234::ErstatAlle, "P.", kName + 1);
    key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !program.boxes.texts().empty(); }));
    EXPECT_EQ(program.boxes.texts(),
              std::vector<std::string>{"Jeg kan ikke finde flere \"person\"\ri feltet: Navn\r11 v\xE6rdier er \xE6ndret"});
    std::vector<std::string> names;
    for (int k = 1; k <= 30; ++k) names.push_back((k >= 10 && k <= 20 ? "P. " : "Person ") + std::to_string(k));
    EXPECT_EQ(program.storedColumn("K1801.vdb", kPersons, kStoredName), names);
}

// 1,000 persons "Person k" (appended to the file without the program), searched and replaced in
// the name field while proof-reading.
class SearchThousand : public SearchEntry {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startWithPersons(kCount));
        ASSERT_TRUE(program.runMessageLoop());
        program.pressFrame(dlg101::First);  // the first person
        ASSERT_EQ(shownRecord(), 1);
        program.entry().EditMode.at(kPersons) = RecordMode::proofBrowse;
        tableViewState().RangeFrom = 0;  // the whole group, whatever an earlier run left
        tableViewState().RangeTo = 0;
        line(kName)->setFocus();
    }
    std::vector<std::string> storedNames() { return program.storedColumn("K1801.vdb", kPersons, kStoredName); }
    // Ctrl+H with "&Erstat alle" of "person" by "P." in the name field, and the report it ends with.
    std::string replaceAll() {
        answerDialog("person", dlg234::ErstatAlle, "P.", kName + 1);
        key(Qt::Key_H, Qt::ControlModifier);
        if (!waitUntil([&] { return !program.boxes.texts().empty(); }, 60000)) return "(no end)";
        return program.boxes.texts().back();
    }
    // The stored names after a replace-all of "person" by "P." that ended at record `last`:
    // persons 2 to `last` replaced (1 is where it began, replaced at the end), the rest as they were.
    static std::vector<std::string> namesReplacedUpTo(int last) {
        std::vector<std::string> names;
        for (int k = 1; k <= kCount; ++k) names.push_back((k > 1 && k <= last ? "P. " : "Person ") + std::to_string(k));
        return names;
    }
    void expectEveryPersonReplaced() {
        std::vector<std::string> names = namesReplacedUpTo(kCount);
        names.front() = "P. 1";
        EXPECT_EQ(storedNames(), names);
    }
    static constexpr const char* kEveryPersonReport = "Jeg kan ikke finde flere \"person\"\ri feltet: Navn\r1000 v\xE6rdier er \xE6ndret";
    static constexpr int kCount = 1000;
};

TEST_F(SearchThousand, ReplaceAllChangesEveryPersonTheOneItBeganAtLastAndTellsHowMany) {
    EXPECT_EQ(replaceAll(), kEveryPersonReport);
    expectEveryPersonReplaced();
    EXPECT_EQ(shownRecord(), 1);
    EXPECT_EQ(line(kName)->text(), "P. 1");
    EXPECT_EQ(progressLevels(), 0);
    EXPECT_FALSE(installed<InputState>().SearchActive);
}

// The walk lets the event loop run; a click on another tab meanwhile must not take the group
// from under it (it used to end the walk early with a false "Jeg kan ikke finde flere").
TEST_F(SearchThousand, AClickOnAnotherTabDuringAReplaceAllChangesNothingUnderTheWalk) {
    auto* tabs = qobject_cast<QTabBar*>(dialogControl(program.shell().dialogs.tabHost, dlg141::TabBar));
    ASSERT_NE(tabs, nullptr);
    bool clicked = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!installed<InputState>().search.walking || shownRecord() < 100) return;
        user.stop();
        clicked = true;
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QTest::keyClick(line(kName), Qt::Key_L, Qt::AltModifier);  // "Tabe&l visning" by its hotkey
    });
    user.start(0);
    EXPECT_EQ(replaceAll(), kEveryPersonReport);
    EXPECT_TRUE(clicked);
    expectEveryPersonReplaced();
    EXPECT_EQ(program.entry().currentGroup, kPersons);
    EXPECT_EQ(tabs->currentIndex(), program.shell().formWindows.tabs.TabOfGroup.at(kPersons) - 1);
}

TEST_F(SearchThousand, EscStopsAReplaceAllOnTheRecordItHasReachedAndLeavesTheRecordsAfterItUnchanged) {
    // Esc pressed as the user does once the walk has passed record 300 and shows its progress
    bool progressSeen = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (progressLevels() > 0) progressSeen = true;
        if (shownRecord() >= 300 && installed<InputState>().search.walking) {
            user.stop();
            key(Qt::Key_Escape);
        }
    });
    user.start(0);
    const std::string report = replaceAll();
    const int stoppedAt = shownRecord();
    ASSERT_GE(stoppedAt, 300);
    ASSERT_LT(stoppedAt, kCount);
    const std::vector<std::string> names = storedNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kCount));
    int changed = 0;
    for (int k = 1; k <= kCount; ++k) {
        if (names[k - 1] == "P. " + std::to_string(k)) ++changed;
        if (k > stoppedAt) {
            EXPECT_EQ(names[k - 1], "Person " + std::to_string(k)) << k;
        }
    }
    EXPECT_EQ(changed, stoppedAt - 1);  // 2 .. the record it stopped on
    EXPECT_EQ(report, "S\xF8gningen er afbrudt i post " + std::to_string(stoppedAt) + "\r" + std::to_string(changed) +
                          " v\xE6rdier er \xE6ndret");
    EXPECT_TRUE(progressSeen);
    EXPECT_EQ(progressLevels(), 0);
    EXPECT_FALSE(installed<InputState>().SearchActive);
    EXPECT_FALSE(installed<InputState>().search.walking);
}

// The program's own message boxes: the Qt prompter's QMessageBox, which the test answers as a
// user does, with the mouse on its button or with Enter. Each text is kept with whether the
// frame was still on the screen when the box came.
class ProgramBoxes : public Prompter {
public:
    struct Shown {
        std::string text;
        bool frameShown;
    };
    ProgramBoxes() : previous_(setPrompter(this)) {}
    ~ProgramBoxes() override { setPrompter(previous_); }
    ProgramBoxes(const ProgramBoxes&) = delete;
    ProgramBoxes& operator=(const ProgramBoxes&) = delete;
    BoxAnswer show(BoxKind kind, const std::string& text) override {
        const ShellState& shell = installed<ShellState>();
        shown.push_back({text, !shell.quitPosted && isWindowVisible(shell.FrameWindow)});
        return real_.show(kind, text);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Shown& box : shown) out.push_back(box.text);
        return out;
    }
    std::vector<Shown> shown;

private:
    Prompter* previous_;
    QtPrompter real_;
};

void clickNextBox(QMessageBox::StandardButton button) {
    answerNextModal([button](QWidget* box) { clickBoxButton(box, button); });
}

// The record number a stopped walk reports ("Søgningen er afbrudt i post 137..."); 0: none.
int reportedStop(const std::string& report) {
    const std::string lead = "S\xF8gningen er afbrudt i post ";
    return report.rfind(lead, 0) == 0 ? std::atoi(report.c_str() + lead.size()) : 0;
}

// What the user does while a walk runs where the exit is one step away: the frame's close box,
// "Afslut programmet" (pressed as its click does; the start page lies hidden under the entry
// window), or Esc, which the frame takes for its close box at other times.
struct WalkInterruption {
    const char* name;
    bool replaceAll;  // a replace-all walk, else a search that finds nothing
    void (*interrupt)(EntryProgram&);
    bool exits;  // the program ends; Esc only stops the walk and the user leaves afterwards
    bool told;   // the stop is reported; a search the exit stopped changed nothing and says nothing
};

void PrintTo(const WalkInterruption& road, std::ostream* out) { *out << road.name; }

void closeBox(EntryProgram& program) { widgetOf(program.shell().FrameWindow)->close(); }
void afslutProgrammet(EntryProgram& program) { program.press(program.startPage(), dlg142::AfslutProgrammet); }
void escape(EntryProgram& program) {
    QTest::keyClick(widgetOf(program.shell().formWindows.input.at(kPersons).at(kName)), Qt::Key_Escape);
}

class ExitDuringWalk : public SearchThousand, public ::testing::WithParamInterface<WalkInterruption> {};

// Watches the frame go off the screen: whether a search still ran then.
class FrameGoneWatch : public QObject {
public:
    explicit FrameGoneWatch(QWidget* frame) { frame->installEventFilter(this); }
    bool gone = false;
    bool searchRanWhenGone = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !gone) {
            gone = true;
            searchRanWhenGone = searchCommandRunning();
        }
        return false;
    }
};

// The exit asked for during a walk used to run in the middle of it: the backup was made at the
// record the walk had reached, the window closed, and the walk went on changing the file (a
// search said "Jeg kan ikke finde" with no window left). Now the walk stops first, the report of
// a replace-all comes while the window is there, and the exit follows: its backup is the file as
// it stays. A search the close box stopped changed nothing: no "Søgningen er afbrudt" comes as
// the window goes. The program runs its own message loop here, which the exit ends.
TEST_P(ExitDuringWalk, TheWalkStopsFirstAndTheBackupAtExitHoldsTheFileAsTheProgramLeavesIt) {
    const WalkInterruption& road = GetParam();
    const std::filesystem::path folder = program.startFolderPath();
    ProgramBoxes boxes;
    FrameGoneWatch frame(widgetOf(program.shell().FrameWindow));
    const SearchState& search = installed<InputState>().search;
    if (road.replaceAll) {
        answerDialog("person", dlg234::ErstatAlle, "P.", kName + 1);
    } else {
        answerDialog("xyz", dlg233::FindNaeste);
    }
    if (road.told) clickNextBox(QMessageBox::Ok);  // the report of the stopped walk
    bool interrupted = false;
    bool leftAfterwards = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!interrupted && search.walking && search.walkedRecords >= 100) {
            interrupted = true;
            road.interrupt(program);
        } else if (interrupted && !road.exits && !leftAfterwards && !searchCommandRunning() && pendingModalAnswers() == 0) {
            leftAfterwards = true;
            afslutProgrammet(program);
        }
    });
    user.start(0);
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [] {
        ADD_FAILURE() << "the program did not end";
        QCoreApplication::exit(1);
    });
    hang.start(60000);
    key(road.replaceAll ? Qt::Key_H : Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(program.messageLoop(), 0);
    user.stop();
    hang.stop();
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(leftAfterwards, !road.exits);
    EXPECT_TRUE(frame.gone);
    EXPECT_FALSE(frame.searchRanWhenGone);
    program.shutDown();

    EXPECT_TRUE(readFile(folder / "K1801.vd1") == readFile(folder / "K1801.vdb"))
        << "the newest backup is not the file as the program left it";
    if (!road.told) {
        EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.texts());
        EXPECT_EQ(storedNames(), namesReplacedUpTo(1));
        return;
    }
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.texts());
    EXPECT_TRUE(boxes.shown[0].frameShown);
    const int stoppedAt = reportedStop(boxes.shown[0].text);
    EXPECT_GT(stoppedAt, 1) << boxes.shown[0].text;
    EXPECT_LT(stoppedAt, kCount);
    EXPECT_EQ(storedNames(), namesReplacedUpTo(road.replaceAll ? stoppedAt : 1));
}

INSTANTIATE_TEST_SUITE_P(Roads, ExitDuringWalk,
                         ::testing::Values(WalkInterruption{"CloseBoxDuringAReplaceAll", true, closeBox, true, true},
                                           WalkInterruption{"AfslutProgrammetDuringAReplaceAll", true, afslutProgrammet, true, true},
                                           WalkInterruption{"EscDuringAReplaceAll", true, escape, false, true},
                                           WalkInterruption{"CloseBoxDuringASearch", false, closeBox, true, false},
                                           WalkInterruption{"EscDuringASearch", false, escape, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The open database file as a failing disk leaves it: the post of one person cannot be read, or
// every write fails once the switch is on.
class TroubledFile : public ForwardingBlockFile {
public:
    TroubledFile(std::unique_ptr<BlockFile> inner, std::int32_t unreadable, const bool& writesFail)
        : ForwardingBlockFile(std::move(inner)), unreadable_(unreadable), writesFail_(writesFail) {}
    Status readBlock(std::int32_t n, BlockBytes& bytes) override {
        return n == unreadable_ ? Status::ioError(5, "bad sector") : ForwardingBlockFile::readBlock(n, bytes);
    }
    Status writeBlock(std::int32_t n, const BlockBytes& bytes) override {
        return writesFail_ ? Status::ioError(28, "No space left on device") : ForwardingBlockFile::writeBlock(n, bytes);
    }

private:
    std::int32_t unreadable_;
    const bool& writesFail_;
};

// A box the program shows inside a walk, and how the user answers it.
struct BoxDuringWalk {
    const char* name;
    bool failingSave;  // the replace-all's saves fail from the 300th record on; else person 500 is unreadable
    bool byMouse;      // a click on the box's button; else Enter
};

void PrintTo(const BoxDuringWalk& box, std::ostream* out) { *out << box.name; }

class BoxInsideWalk : public SearchThousand, public ::testing::WithParamInterface<BoxDuringWalk> {};

// The walk holds the user's clicks and keys but Esc; a box it showed used to get none of them,
// so neither a click on its button nor Enter answered it and the program looked hung.
TEST_P(BoxInsideWalk, TakesTheUsersClickOrEnterAndTheWalkEnds) {
    const BoxDuringWalk& trouble = GetParam();
    constexpr int kUnreadable = 500;
    ProgramBoxes boxes;
    const SearchState& search = installed<InputState>().search;
    bool writesFail = false;
    OpenDatabase& db = program.store().database;
    const std::int32_t unreadableBlock = trouble.failingSave ? 0 : db.index.at(kPersons).posts.at(kUnreadable - 1);
    db.file = std::make_unique<TroubledFile>(std::move(db.file), unreadableBlock, writesFail);
    std::vector<bool> walkingWhenShown;
    const auto answer = [&](QWidget* box) {
        walkingWhenShown.push_back(search.walking);
        if (trouble.byMouse) {
            clickBoxButton(box, QMessageBox::Ok);
        } else {
            QTest::keyClick(box, Qt::Key_Return);
        }
    };
    QTimer disk;
    QObject::connect(&disk, &QTimer::timeout, [&] { writesFail = writesFail || search.walkedRecords >= 300; });
    if (trouble.failingSave) {
        answerDialog("person", dlg234::ErstatAlle, "P.", kName + 1);
        answerNextModal(answer);                                           // the failed save, inside the walk
        answerNextModal([](QWidget* dialog) { clickControl(dialog, 2); });  // the dialog again for the hit left unsaved
        disk.start(0);
    } else {
        answerDialog("xyz", dlg233::FindNaeste);
        answerNextModal(answer);  // the read error, inside the walk
        answerNextModal(answer);  // the record it met, inside the walk
        answerNextModal(answer);  // the search's report after it
    }
    key(trouble.failingSave ? Qt::Key_H : Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return pendingModalAnswers() == 0 && !searchCommandRunning(); }, 60000))
        << ::testing::PrintToString(boxes.texts());
    disk.stop();
    EXPECT_TRUE(isWindowVisible(program.shell().FrameWindow));
    EXPECT_FALSE(installed<InputState>().SearchActive);
    EXPECT_EQ(progressLevels(), 0);
    const std::vector<std::string> texts = boxes.texts();
    if (trouble.failingSave) {
        EXPECT_EQ(walkingWhenShown, std::vector<bool>{true});
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "Jeg kan ikke gemme i " + programPath(program.startFolderPath() / "K1801.vdb") +
                                ": disken er fuld.\rPosten er ikke gemt.");
        // the persons saved before the disk failed are replaced, the rest are as they were
        const std::vector<std::string> names = storedNames();
        int replaced = 1;
        while (replaced < static_cast<int>(names.size()) && names[replaced] == "P. " + std::to_string(replaced + 1)) ++replaced;
        EXPECT_GE(replaced, 300);
        EXPECT_EQ(names, namesReplacedUpTo(replaced));
    } else {
        EXPECT_EQ(walkingWhenShown, (std::vector<bool>{true, true, false}));
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], "File 3 - IOSTAT error #5 in Read_Data");
        EXPECT_EQ(texts[1], "Error reading data from sequence number:        500");
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxInsideWalk,
                         ::testing::Values(BoxDuringWalk{"UnreadableRecordClicked", false, true},
                                           BoxDuringWalk{"UnreadableRecordEnter", false, false},
                                           BoxDuringWalk{"FailedSaveClicked", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The search walk reads the records it passes without drawing them; only the record it ends
// on is shown. The same searches, run once so and once on the road where every record passed
// is drawn in the form and each field text read from its window, end alike after every step:
// the record and field shown, the selection, every window's text, the messages, the edit mode
// and the file. The persons of 1801 hold a computed "Auto" number (field 1), the previous
// person's name (12, "Kopi: prev"), a window no record changes (13), an image reference (15)
// and a multi-line remark (16).
class SearchWalks : public ::testing::Test {
protected:
    static constexpr int kOccupation = 11, kPreviousName = 12, kKeptWindow = 13, kRemark = 16;

    // The store's shower as the form-reading walk had it: every record read is drawn.
    class DrawingShower : public RecordShower {
    public:
        explicit DrawingShower(RecordShower* link) : link_(link) {}
        bool showRecord(StoreState& store, int group, FieldValues& values, const ShownRecordLayout& layout) override {
            return link_->showRecord(store, group, values, layout);
        }
        void readDataEnded(int group) override { link_->readDataEnded(group); }

    private:
        RecordShower* link_;
    };

    struct Step {
        const char* name;
        std::function<void(EntryProgram&)> run;
    };

    static QLineEdit* line(EntryProgram& program, int f) {
        return qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(kPersons).at(f)));
    }
    static void key(EntryProgram& program, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(line(program, kName), k, modifiers);
    }
    // The search or replace dialog answered: the text, the replacement, the field chosen (0: all
    // fields), then the button.
    static void dialog(const QString& text, int button, int fieldChoice, const QString& replacement = {}) {
        answerNextModal([=](QWidget* w) {
            // the dialog offers the last search text: the user clears it first
            for (const char* edit : {"c1199", "c1200"}) {
                if (auto* box = w->findChild<QLineEdit*>(edit)) box->clear();
            }
            typeIntoControl(w, dlg233::SearchText, text);
            if (!replacement.isEmpty()) typeIntoControl(w, dlg234::Replacement, replacement);
            w->findChild<QComboBox*>("c1201")->setCurrentIndex(fieldChoice);
            clickControl(w, button);
        });
    }

    static std::vector<Step> steps() {
        const auto search = [](const char* text, int field) {
            return [=](EntryProgram& p) {
                dialog(text, dlg233::FindNaeste, field);
                key(p, Qt::Key_F, Qt::ControlModifier);
            };
        };
        const auto f3 = [](EntryProgram& p) { key(p, Qt::Key_F3); };
        const auto shiftF3 = [](EntryProgram& p) { key(p, Qt::Key_F3, Qt::ShiftModifier); };
        return {
            {"all fields, forwards", search("hans", 0)},
            {"F3 on", f3},
            {"F3 on again", f3},
            {"F3 round the end", f3},
            {"backwards", shiftF3},
            {"backwards again", shiftF3},
            {"one field, a computed value", search("hans", kPreviousName)},
            {"F3 in it", f3},
            {"one field, a window no record changes", search("ribe", kKeptWindow)},
            {"a multi-line field", search("hansted", kRemark)},
            {"no hit anywhere", search("xyz", 0)},
            {"capitals", search("HANS", kName)},
            {"one field, backwards", shiftF3},
            {"the end of a remark past its post's first block", search("slutord", kRemark)},
            {"all fields, into the inserted record", search("indsat", 0)},
            {"fill the empty occupations",
             [](EntryProgram& p) {
                 p.entry().EditMode.at(kPersons) = RecordMode::proofBrowse;
                 dialog("", dlg234::Erstat, kOccupation, "ukendt");
                 key(p, Qt::Key_H, Qt::ControlModifier);
             }},
            {"replace all in the name",
             [](EntryProgram& p) {
                 p.entry().EditMode.at(kPersons) = RecordMode::proofBrowse;
                 dialog("hans", dlg234::ErstatAlle, kName, "Jens");
                 key(p, Qt::Key_H, Qt::ControlModifier);
             }},
            {"a list changed on the disk under the open file's index",
             [search](EntryProgram& p) {
                 skipFifthPerson(p);
                 search("karen", kName)(p);
             }},
            {"backwards over the changed link", shiftF3},
        };
    }

    // The fourth person's next link made to skip the fifth, written to the file behind the
    // program's back by a program that takes no hold on it: the program's index of the part no
    // longer agrees with the links.
    static void skipFifthPerson(EntryProgram& program) {
        const std::vector<std::int32_t>& posts = program.store().database.index.at(kPersons).posts;
        ASSERT_GE(posts.size(), 6u);
        std::fstream file(program.startFolderPath() / "K1801.vdb", std::ios::in | std::ios::out | std::ios::binary);
        const std::streamoff at = static_cast<std::streamoff>(posts[3] - 1) * kBlockSize;
        BlockBytes bytes;
        ASSERT_TRUE(file.seekg(at).read(reinterpret_cast<char*>(bytes.data()), kBlockSize));
        RecordBlock fourth = decodeBlock(bytes);
        fourth.next() = posts[5];
        bytes = encodeBlock(fourth);
        ASSERT_TRUE(file.seekp(at).write(reinterpret_cast<const char*>(bytes.data()), kBlockSize).flush());
    }

    // Everything a step leaves that a user sees or the file keeps.
    static std::string observed(EntryProgram& program, int dialogsAgain) {
        std::ostringstream out;
        const SearchState& search = installed<InputState>().search;
        out << "record " << program.store().cursors.at(kPersons).seq << ", key field "
            << installed<InputState>().KeyField << ", found " << search.found << ", selection " << search.selectionStart
            << ", mode " << letterOf(program.entry().EditMode.at(kPersons)) << ", dialogs again " << dialogsAgain
            << "\n";
        const auto [group, field] = focusedField();
        out << "focus " << group << "/" << field;
        if (QLineEdit* focused = group == kPersons && field > 0 ? line(program, field) : nullptr) {
            out << " selected \"" << fromQString(focused->selectedText()) << "\"";
        }
        out << "\n";
        for (int f = 1; f <= fieldCountOf(kPersons); ++f) out << f << ": " << program.text(kPersons, f) << "\n";
        for (const std::string& box : program.boxes.texts()) out << "message: " << box << "\n";
        for (const std::string& name : program.storedColumn("K1801.vdb", kPersons, kStoredName)) out << "stored: " << name << "\n";
        for (const std::string& occupation : program.storedColumn("K1801.vdb", kPersons, kOccupation - 1)) {
            out << "stored occupation: " << occupation << "\n";
        }
        return out.str();
    }

    // The steps on a fresh transcription; what each left.
    static std::vector<std::string> runSteps(bool drawEveryRecord) {
        EntryProgram program;
        EXPECT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons));
        const std::vector<std::vector<std::pair<int, std::string>>> persons = {
            {{kName, "Ane"}, {kRemark, "gift med Hans"}},
            {{kName, "Hans Jensen"}, {kOccupation, "Smed"}},
            {{kPlace, "Vejle"}, {kName, "Maren Hansdatter"}},
            {{kName, "Soeren Hansen"}, {kRemark, "foedt i Hansted"}},
            {{kName, "Ole"}, {kOccupation, "Hans' dreng"}},
            {{kPlace, "Kolding"}, {kName, "Karen"}},
            {{kName, "Bo"}, {kRemark, std::string(470, 'x') + " slutord"}},
        };
        for (const auto& person : persons) {
            std::vector<std::pair<int, std::string>> fields = {{2, "1801"}, {kPlace, "Ribe"}, {4, "1"}, {8, "30"}};
            fields.insert(fields.end(), person.begin(), person.end());
            program.saveRecord(fields);
        }
        program.boxes.answer(BoxAnswer::No);  // "Skal den nye post gemmes?": the next person, begun
        program.pressFrame(dlg101::First);
        // a person inserted before the third: its post lies apart from its neighbours'
        program.pressFrame(dlg101::Next);
        program.pressFrame(dlg101::Next);
        program.pressFrame(dlg101::Indsaet);
        for (const auto& [field, text] : std::vector<std::pair<int, std::string>>{
                 {2, "1801"}, {kPlace, "Ribe"}, {4, "1"}, {kName, "Niels Hansen"}, {8, "30"}, {kOccupation, "Indsat"}}) {
            program.type(kPersons, field, text);
        }
        program.pressFrame(dlg101::Gem);
        program.boxes.answer(BoxAnswer::No);
        program.pressFrame(dlg101::First);
        program.boxes.clear();
        EXPECT_TRUE(program.runMessageLoop());
        tableViewState().RangeFrom = 0;
        tableViewState().RangeTo = 0;
        RecordShower* const link = program.store().shower;
        DrawingShower drawing(link);
        if (drawEveryRecord) program.store().shower = &drawing;
        // A dialog the step brings up again (a replacement that found more) is closed.
        int dialogsAgain = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && pendingModalAnswers() == 0 && modal->findChild<QWidget*>("c1199") != nullptr) {
                ++dialogsAgain;
                clickControl(modal, 2);
            }
        });
        closer.start(5);
        std::vector<std::string> left;
        for (const Step& step : steps()) {
            dialogsAgain = 0;
            line(program, kName)->setFocus();
            step.run(program);
            const bool ended = waitUntil([&] {
                return !isTimerArmed(TimerSlot::SearchStep) && pendingModalAnswers() == 0 &&
                       !installed<InputState>().SearchActive && QApplication::activeModalWidget() == nullptr;
            });
            left.push_back(std::string(step.name) + (ended ? "\n" : " (no end)\n") + observed(program, dialogsAgain));
        }
        program.store().shower = link;
        return left;
    }
};

TEST_F(SearchWalks, ReadingWithoutDrawingEndsEveryStepAsDrawingEachRecordDid) {
    const std::vector<std::string> drawn = runSteps(true);
    const std::vector<std::string> quiet = runSteps(false);
    ASSERT_EQ(quiet.size(), drawn.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) EXPECT_EQ(quiet[k], drawn[k]);
    // the table exercises what it names: hits, a miss, the fill and the replacements
    EXPECT_NE(drawn.back().find("stored: Jens Jensen"), std::string::npos) << drawn.back();
    EXPECT_NE(drawn.back().find("Jeg kan ikke finde \"xyz\""), std::string::npos);
    EXPECT_NE(drawn.back().find("stored occupation: ukendt"), std::string::npos) << drawn.back();
    EXPECT_NE(drawn.back().find("stored occupation: Indsat"), std::string::npos) << drawn.back();
}

}  // namespace
}  // namespace vurn::test
