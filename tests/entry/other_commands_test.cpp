// The entry window's other commands on the shipped census definition: the log viewer, the stop
// setup (kept over a restart), the remark editor, the statistics and the two overviews.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d138.h"
#include "dialogs/d141.h"
#include "dialogs/d132.h"
#include "dialogs/d142.h"
#include "dialogs/d157.h"
#include "dialogs/d197.h"
#include "dialogs/d228.h"
#include "support/temp_folder.h"
#include "entry/entry_partner.h"
#include "entry/stop_setup.h"
#include "app/form_windows/form_fonts.h"
#include "entry/log_viewer.h"
#include "entry/project_setup.h"
#include "entry_program.h"
#include "platform/layer_dialog.h"
#include "platform/qt_text.h"
#include "platform/timers.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

constexpr int kPersons1801 = 2;  // CEN-1801: one record per person, not linked
constexpr int kRemarks = 16;     // "Bemærkninger", a text field of 500 characters

// Gives the texts of the list named c1057, which the log viewer, the statistics and the overviews
// all use. The null test sits in the loop condition, so a dialog without such a list gives an
// empty result and the caller's size check fails instead of the run crashing.
QStringList listLines(QWidget* dialog) {
    QStringList lines;
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("c1057"));
    for (int i = 0; list != nullptr && i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// Controls are found by the object name "c" followed by their number. The casts are tried in turn,
// and qobject_cast accepts null, so a missing control or one of another kind gives an empty string
// and shows up as a failed comparison in the caller.
QString controlText(QWidget* dialog, int id) {
    QWidget* w = dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(id));
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    return {};
}

class OtherCommands : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a program
    // that did not start.
    void SetUp() override { ASSERT_TRUE(program.start()); }

    // K1801 of CEN-1801 with the given number of persons, back on the start page.
    void transcriptionWithPersons(int persons) {
        // The persons are saved from the tab of their own group, so the transcription must be
        // opened and the tab selected before the loop.
        program.createUserAndDocumentation("k1801", "CEN-1801");
        program.openForEntry();
        program.selectTab(kPersons1801);
        for (int i = 1; i <= persons; ++i) {
            // Field 8 tells the persons apart: the first gets 21, the second 22. The proof-reading
            // test relies on the stored 21.
            program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Hans"}, {8, std::to_string(20 + i)}});
        }
        program.pressFrame(dlg101::Tilbage);
        program.pressFrame(dlg101::Tilbage);
        // Drops what was shown while the data was made, so a test that checks the boxes sees its
        // own alone.
        program.boxes.clear();
    }

    EntryProgram program;
};

TEST_F(OtherCommands, TheLogViewerListsTheFirstHundredLinesAndAllOnRequest) {
    LogFile& log = program.shell().log;
    for (int i = 1; i <= 150; ++i) log.writeLine("linje " + std::to_string(i));
    // Counted from the file and not taken as 150, because the log already holds lines from the
    // program's start; its first line is checked at the end of the test.
    const int total = static_cast<int>(readLogLines(log.path()).size());
    ASSERT_GE(total, 150);
    // Both answers are queued before the button is pressed, because the press does not return
    // until the modal dialogs are closed. "Vis alle" ends the first viewer and brings up a second
    // one, which the next answer handles.
    answerNextModal([&](QWidget* viewer) {
        EXPECT_EQ(listLines(viewer).size(), 100);
        EXPECT_EQ(controlText(viewer, dlg157::ListedCount), QStringLiteral("100"));
        EXPECT_EQ(controlText(viewer, dlg157::TotalCount), QString::number(total));
        clickControl(viewer, dlg157::VisAlle);
    });
    answerNextModal([&](QWidget* viewer) {
        // The full list must match the file's line count and end with the line written last, so
        // the lines stand in file order with the newest at the bottom.
        EXPECT_EQ(listLines(viewer).size(), total);
        EXPECT_EQ(listLines(viewer).last(), QStringLiteral("linje 150"));
        clickControl(viewer, 2);
    });
    program.press(program.startPage(), dlg142::VisLogfilen);
    // Zero shows that both viewers really opened. Without this check a viewer that never came up
    // would leave its expectations unrun and the test would still pass.
    EXPECT_EQ(pendingModalAnswers(), 0);
    // The log goes on where it was: viewing it moved nothing.
    log.writeLine("efter visning");
    const std::vector<std::string> after = readLogLines(log.path());
    // Exactly one line more than before: the viewer added none of its own, and the new line went
    // to the end. The first line is compared too, since a write from the top of the file would
    // keep the new text but destroy the start.
    ASSERT_EQ(static_cast<int>(after.size()), total + 1);
    EXPECT_EQ(after.front().substr(0, 9), "VURN_cenA");
    EXPECT_EQ(after.back(), "efter visning");
}

TEST_F(OtherCommands, TheLogIsSavedBesideTheTranscriptionAndStaysInUse) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    LogFile& log = program.shell().log;
    log.writeLine("gemt linje");
    const std::filesystem::path copy = program.startFolderPath() / "K1801.log";
    // A file with other content already has the target name, so the comparison below can hold only
    // if the copy replaces it; appending to it or leaving it alone would both fail.
    writeFile(copy, "en gammel kopi");
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);
    answerNextModal([](QWidget* viewer) { clickControl(viewer, dlg157::GemLogfilen); });
    program.press(program.startPage(), dlg142::VisLogfilen);
    ASSERT_EQ(program.boxes.texts().size(), 1u);
    EXPECT_TRUE(startsWith(program.boxes.texts()[0], "Logfilen gemmes som "));
    // Compared before the next line is written, since the log in use grows after that and the copy
    // does not.
    EXPECT_EQ(readLogLines(programPath(copy)), readLogLines(log.path()));
    log.writeLine("bagefter");
    EXPECT_EQ(readLogLines(log.path()).back(), "bagefter");
}

TEST_F(OtherCommands, TheStopSetupChangesWhereTheCursorStopsAndSurvivesARestart) {
    const GroupDefinition& group = program.form().group(kPersons1801);
    // The first field the user types into that is neither mandatory nor the last one.
    int free = 0;
    int last = 0;
    int mandatory = 0;
    // Finds three different fields, skipping the automatic ones. The first match is kept for free
    // and mandatory, while last is overwritten until the loop ends. With fields 2 and 3 mandatory
    // and 4 and 5 not, the result is mandatory 2, free 4, last 5. The asserts below stop the test
    // if the definition has no such three.
    for (int f = 1; f <= group.fieldCount; ++f) {
        if (isAutoField(group.fields.at(f))) continue;
        last = f;
        const bool obligatory = sameText(group.fields.at(f).obligatory, "Ja");
        if (free == 0 && !obligatory) free = f;
        if (mandatory == 0 && obligatory) mandatory = f;
    }
    ASSERT_GT(free, 0);
    ASSERT_GT(mandatory, 0);
    ASSERT_LT(mandatory, last);
    ASSERT_LT(free, last);
    // Fields are numbered from 1 and list rows from 0. Moving to a row is itself the choice that
    // switches the stop, so no click follows.
    const auto chooseField = [](QWidget* setup, int line) {
        setup->findChild<QListWidget*>(QStringLiteral("c1086"))->setCurrentRow(line - 1);
    };
    answerNextModal([&](QWidget* setup) {
        // The window is chosen first, because the field list shows the fields of the chosen group.
        setup->findChild<QListWidget*>(QStringLiteral("c1087"))->setCurrentRow(kPersons1801 - 1);
        auto* fields = setup->findChild<QListWidget*>(QStringLiteral("c1086"));
        // ASSERT in a lambda leaves the lambda and not the test, so on failure the remaining steps
        // here, including the click that closes the dialog, are not run.
        ASSERT_EQ(fields->count(), group.fieldCount);
        EXPECT_TRUE(fields->item(free - 1)->text().startsWith(QStringLiteral("stop  \t")));
        EXPECT_TRUE(fields->item(last - 1)->text().startsWith(QStringLiteral("sidste\t")));
        chooseField(setup, free);
        // The free field loses its stop at once, while the mandatory one keeps its "stop *" both
        // before and after it is chosen. The two refusals, for the mandatory and the last field,
        // are checked as boxes after the dialog has closed.
        EXPECT_TRUE(fields->item(free - 1)->text().startsWith(QStringLiteral(" -    \t")));
        EXPECT_TRUE(fields->item(mandatory - 1)->text().startsWith(QStringLiteral("stop *\t")));
        chooseField(setup, mandatory);
        EXPECT_TRUE(fields->item(mandatory - 1)->text().startsWith(QStringLiteral("stop *\t")));
        chooseField(setup, last);
        clickControl(setup, 1);
    });
    program.pressFrame(dlg101::StopKontrol);
    // The whole list is compared, so the order of the two refusals counts, and a box for the free
    // field would fail the test.
    EXPECT_EQ(program.boxes.texts(), (std::vector<std::string>{"Obligatorisk felt - tvungen stop",
                                                               "Sidste indtastningsfelt - altid stop"}));
    // NoStop is true for a field the cursor passes by, so a refused choice must leave it false.
    EXPECT_FALSE(program.shell().NoStop.at(kPersons1801).at(mandatory));
    EXPECT_TRUE(program.shell().NoStop.at(kPersons1801).at(free));
    EXPECT_FALSE(program.shell().NoStop.at(kPersons1801).at(last));

    program.exit();
    ASSERT_TRUE(program.start());
    // The setting is read after a full exit and start, so it must come from what was stored and
    // not from the run that made it.
    EXPECT_TRUE(program.shell().NoStop.at(kPersons1801).at(free));
    // The form is asked for again after the restart instead of using the reference taken from the
    // earlier run.
    const GroupDefinition& restarted = program.form().group(kPersons1801);
    // The window list opens at the group chosen last.
    answerNextModal([&](QWidget* setup) {
        EXPECT_EQ(setup->findChild<QListWidget*>(QStringLiteral("c1087"))->currentRow(), kPersons1801 - 1);
        EXPECT_EQ(setup->findChild<QListWidget*>(QStringLiteral("c1086"))->count(), restarted.fieldCount);
        clickControl(setup, dlg228::StopPaaAlleFelter);  // "Stop på alle felter" of the chosen group
        // The dialog is left with control 2 and not with 1, the button that closed it above, yet
        // the stop is back afterwards: "Stop på alle felter" takes effect when clicked.
        clickControl(setup, 2);
    });
    // Sets the group the new run is to open the dialog at; the answer queued above expects row 1
    // for group 2.
    program.entry().StopSetupGroup = kPersons1801;
    program.pressFrame(dlg101::StopKontrol);
    EXPECT_FALSE(program.shell().NoStop.at(kPersons1801).at(free));
}

// Alt+O is the stop setup's OK: no other control of the dialog has that letter.
TEST_F(OtherCommands, AltOClosesTheStopSetup) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    program.openForEntry();
    program.selectTab(kPersons1801);
    program.boxes.clear();
    bool open = false;
    answerNextModal([&open](QWidget* setup) {
        // the window the user types into: the setup, not the part picker that was active before it
        setup->activateWindow();
        // Qt matches an Alt letter against the controls of the active window, so the key is sent
        // after the dialog has become active. The outcome is kept in open and checked outside,
        // which tells a dialog that never became active from a key that did nothing.
        open = waitUntil([setup] { return QApplication::activeWindow() == setup; });
        // The key goes to the control with the focus, as a typed one does, and to the dialog
        // itself when no control has it.
        QTest::keyClick(setup->focusWidget() != nullptr ? setup->focusWidget() : setup, Qt::Key_O, Qt::AltModifier);
    });
    program.pressFrame(dlg101::StopKontrol);
    EXPECT_TRUE(open);
    EXPECT_EQ(pendingModalAnswers(), 0);
    // The handle is cleared when the dialog closes, so this shows that the key and no other answer
    // ended it.
    EXPECT_EQ(program.shell().dialogs.stopSetup.window, kNoWindow) << "Alt+O closed it";
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

// The chosen window font is the font of the tab bar and of the frame's bottom row, as of the
// form's fields; each button of the row shows its caption whole, and no control covers the next.
TEST_F(OtherCommands, TheTabBarAndTheBottomRowFollowTheChosenFontSize) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    // The largest size comes first and the smallest last, so the row is checked both after growing
    // and after shrinking.
    const std::pair<int, int> choices[] = {{dlg197::Stor, 12}, {dlg197::Mellem, 10}, {dlg197::Normal, 8}};
    // Listed from left to right. The overlap check compares each control with the one before it in
    // this array, so a control added to the row must be put in at its place.
    const int row[] = {dlg101::Post, dlg101::RecordNumber, dlg101::Af, dlg101::RecordCount, dlg101::First,
                       dlg101::Previous, dlg101::Next, dlg101::Last, dlg101::Indsaet, dlg101::Slet, dlg101::Ny,
                       dlg101::Ret, dlg101::Gem, dlg101::Tilbage, dlg101::TabelVisning, dlg101::VisAO,
                       dlg101::StatusLetter, dlg101::StopKontrol};
    for (const auto& [choice, size] : choices) {
        SCOPED_TRACE(size);
        answerNextModal([choice](QWidget* dialog) {
            // the click lands on the radio's circle, where a click checks it
            auto* radio = dialog->findChild<QAbstractButton*>(QStringLiteral("c%1").arg(choice));
            ASSERT_NE(radio, nullptr);
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            clickControl(dialog, 1);
        });
        program.press(program.startPage(), dlg142::Fontstoerrelse);
        ASSERT_EQ(program.shell().WinFontSize, size);
        // The layout follows from a timer after the font is chosen. Measuring while it is still
        // armed would read the positions belonging to the previous size.
        ASSERT_TRUE(waitUntil([] { return !isTimerArmed(TimerSlot::Relayout); }));
        program.openForEntry();
        program.selectTab(kPersons1801);
        const QFont chosen = formFont(FormFontRole::Normal, size);
        EXPECT_EQ(dialogControl(program.shell().dialogs.tabHost, dlg141::TabBar)->font(), chosen);
        EXPECT_EQ(widgetOf(program.shell().formWindows.input.at(kPersons1801).at(6))->font(), chosen);
        // Right edge of the control before. A control at 10 with width 40 sets it to 50, and the
        // next one must then start at 50 or later. After the loop it holds the end of the whole
        // row.
        int right = 0;
        for (const int id : row) {
            QWidget* control = dialogControl(program.frame(), id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_EQ(control->font(), chosen) << id;
            EXPECT_GE(control->x(), right) << id << " covers the control before it";
            right = control->x() + control->width();
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                // The button must be at least as wide as its caption on one line; a narrower one
                // would wrap or cut the text.
                EXPECT_GE(button->width(), unwrappedCaptionWidth(button)) << id;
            }
        }
        EXPECT_LE(right, dialogWidget(program.frame())->width()) << "the row ends inside the frame";
        // Back to the start page, where the next round presses the font button.
        program.pressFrame(dlg101::Tilbage);
    }
}

TEST_F(OtherCommands, TheRecommendedStopsKeepEveryMandatoryFieldsStop) {
    DialogRecord& setup = program.shell().dialogs.stopSetup;
    const GroupDefinition& group = program.form().group(kPersons1801);
    for (bool sameForAll : {true, false}) {
        SCOPED_TRACE(sameForAll);
        // Every stop is taken away first, so a false value below can come only from the
        // recommended setup and not from the state before it.
        program.shell().NoStop.at(kPersons1801).fill(true);
        program.entry().StopSetupGroup = kPersons1801;
        // The two flags are alternatives and are set opposite to each other, so the handler is run
        // once for all windows alike and once for the chosen window.
        DLGSETFLAG(setup, dlg228::AlleVinduerHarSamme, sameForAll);
        DLGSETFLAG(setup, dlg228::IndividuelOpsaetningVaelgVindue, !sameForAll);
        // The handler is called directly on the dialog's record. No modal dialog runs here, so no
        // answer is queued.
        STOP_SETUP(setup, dlg228::StopPaaAnbefaledeIndex, CLICKED);
        for (int f = 1; f <= group.fieldCount; ++f) {
            const FieldDefinition& field = group.fields.at(f);
            // Automatic fields are left out even when they are marked mandatory, because the user
            // does not type into them.
            if (sameText(field.obligatory, "Ja") && !isAutoField(field)) {
                EXPECT_FALSE(program.shell().NoStop.at(kPersons1801).at(f)) << f;
            }
        }
    }
}

TEST_F(OtherCommands, TheRemarkEditorCountsAndNeverCutsSilently) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    program.openForEntry();
    program.selectTab(kPersons1801);
    program.boxes.clear();
    DialogRecord& editor = program.shell().dialogs.remarkEditor;
    const WindowHandle field = program.shell().formWindows.input.at(kPersons1801).at(kRemarks);
    // The editor's widget is there before the editor is opened and serves every opening below, so
    // dialog and box are looked up once.
    QWidget* dialog = dialogWidget(editor);
    auto* box = dialog->findChild<QPlainTextEdit*>(QStringLiteral("c1116"));
    ASSERT_NE(box, nullptr);

    setWindowText(field, "kort");
    // The call returns while the editor is open, unlike the modal dialogs of the other tests, so
    // the steps follow it directly and EditorOpen can be checked in between.
    openRemarkEditor(field, kPersons1801, kRemarks);
    EXPECT_TRUE(program.entry().EditorOpen);
    EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral(" (4 af max 500 tegn)")));
    // The title counts while the user types: "kort" is 4 characters and " mere" adds 5, which
    // gives 9.
    typeIntoControl(dialog, dlg138::Text, QStringLiteral(" mere"));
    EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral(" (9 af max 500 tegn)")));
    // Exactly the limit: 500 characters are taken whole and without a box. The next case goes over
    // it.
    box->setPlainText(QString(500, QLatin1Char('a')));
    clickControl(dialog, 1);
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(windowText(field), std::string(500, 'a'));
    EXPECT_FALSE(program.entry().EditorOpen);

    openRemarkEditor(field, kPersons1801, kRemarks);
    // 490 and 15 make 505 characters, 5 over the limit. The field keeps the first 500, which end
    // in 9, and "VWXYZ" is dropped. The box shows the last 11 characters kept, then the star, then
    // the dropped ones.
    box->setPlainText(QString(490, QLatin1Char('a')) + QStringLiteral("0123456789VWXYZ"));
    clickControl(dialog, 1);
    EXPECT_EQ(program.boxes.texts(),
              std::vector<std::string>{"Teksten er for lang - alt efter * droppes\r......\ra0123456789 * VWXYZ"});
    EXPECT_EQ(windowText(field), std::string(490, 'a') + "0123456789");

    // Line breaks typed in the editor reach the field.
    openRemarkEditor(field, kPersons1801, kRemarks);
    box->setPlainText(QStringLiteral("linje 1\nlinje 2"));
    clickControl(dialog, 1);
    const std::string twoLines = windowText(field);
    // Looks only for the line feed within the field's text; that both lines come back unchanged is
    // checked by opening the editor again.
    EXPECT_NE(twoLines.find('\n'), std::string::npos) << twoLines;
    openRemarkEditor(field, kPersons1801, kRemarks);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("linje 1\nlinje 2"));
    // Gives the field a known text while the editor is open, so the next part can tell an
    // unchanged field from one that took the new text.
    setWindowText(field, std::string(490, 'a') + "0123456789");

    openRemarkEditor(field, kPersons1801, kRemarks);
    box->setPlainText(QStringLiteral("ikke taget"));
    // Leaving with control 2 discards the typed text, and EditorOpen must be cleared on this way
    // out as well.
    clickControl(dialog, 2);
    EXPECT_EQ(windowText(field), std::string(490, 'a') + "0123456789");
    EXPECT_FALSE(program.entry().EditorOpen);
}

TEST_F(OtherCommands, StatisticsShowTheRecordsOfEachPart) {
    transcriptionWithPersons(3);
    answerNextModal([](QWidget* list) {
        const QStringList lines = listLines(list);
        ASSERT_EQ(lines.size(), 1);
        // The count stands right-aligned in six places before the tab, so 3 has five spaces in
        // front of it.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("     3\tCEN-1801")));
        EXPECT_TRUE(list->windowTitle().startsWith(QStringLiteral("Antal poster i indtastningen: K1801 - ")));
        EXPECT_EQ(controlText(list, 1), QStringLiteral("Vis"));
        // Either form is accepted: the dialog may lack this button or have it hidden, as long as
        // the user does not see it.
        EXPECT_TRUE(list->findChild<QWidget*>(QStringLiteral("c3")) == nullptr ||
                    list->findChild<QWidget*>(QStringLiteral("c3"))->isHidden());
        clickControl(list, 2);
    });
    program.press(program.startPage(), dlg142::Statistik);
    EXPECT_EQ(pendingModalAnswers(), 0);
    // The counts stay in the entry state after the dialog has closed, and ANYDATA answers from the
    // same transcription.
    EXPECT_EQ(program.entry().PostCounts.at(kPersons1801), 3);
    EXPECT_TRUE(ANYDATA());
    EXPECT_TRUE(program.boxes.texts().empty());

    // Choosing the part opens it for entry.
    answerNextModal([](QWidget* list) { clickControl(list, 1); });
    program.press(program.startPage(), dlg142::Statistik);
    EXPECT_EQ(program.entry().currentGroup, kPersons1801);
}

TEST_F(OtherCommands, StatisticsOfATranscriptionWithOnlyItsFirstGroupSayItIsEmpty) {
    program.createUserAndDocumentation("k1801", "CEN-1801");
    program.openForEntry();
    program.pressFrame(dlg101::Tilbage);
    program.boxes.clear();
    // No modal answer is queued, since a box takes the place of the list when there is nothing to
    // count. Opening the transcription and going back without a person saved is not enough to
    // count as data.
    program.press(program.startPage(), dlg142::Statistik);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Databasen er tom - der er endnu ikke indtastet data"});
    EXPECT_FALSE(ANYDATA());
}

// The frame's hidden "Setup" (pressed as its click does: it has no key) leaves the entry window
// for the start page with the record row hidden and disabled, and keeps the record being typed.
TEST_F(OtherCommands, TheHiddenSetupLeavesTheEntryViewKeepingTheRecordTyped) {
    transcriptionWithPersons(1);
    // A dialog whose widget does not exist counts as not shown, so the null test must come before
    // the visibility test.
    const auto shown = [&](DialogRecord& dialog) { return dialogWidget(dialog) != nullptr && dialogWidget(dialog)->isVisible(); };
    const auto enterNewPerson = [&] {
        program.openForEntry();
        program.selectTab(kPersons1801);
        program.pressFrame(dlg101::Ny);
        // Cleared last, so that what opening the transcription or starting a new person may show
        // is not taken for a message from "Setup".
        program.boxes.clear();
    };

    // A person typed with every mandatory field is saved on the way out.
    enterNewPerson();
    for (const auto& [field, text] : std::vector<std::pair<int, std::string>>{{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Mette"}, {8, "30"}})
        program.type(kPersons1801, field, text);
    program.pressFrame(dlg101::Setup);
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(program.entry().currentGroup, 0);
    // One person from the preparation and the one just typed make 2. The same number after the
    // next part proves that the untouched person was not saved.
    EXPECT_EQ(program.store().cursors.at(kPersons1801).recordCount, 2);
    EXPECT_TRUE(shown(program.startPage()));
    EXPECT_FALSE(shown(program.shell().dialogs.tabHost));
    for (const int id : {dlg101::First, dlg101::Previous, dlg101::Next, dlg101::Last, dlg101::Indsaet, dlg101::Slet,
                         dlg101::Ny, dlg101::Ret, dlg101::Gem, dlg101::Tilbage, dlg101::StopKontrol}) {
        QWidget* control = dialogControl(program.frame(), id);
        ASSERT_NE(control, nullptr) << id;
        // isHidden tells of the control's own state; isVisible would also be false merely because
        // a parent is hidden. Both conditions are needed, as hiding a control does not disable it.
        EXPECT_TRUE(control->isHidden() && !control->isEnabled()) << id;
    }

    // A new person nobody typed into is dropped without a word.
    enterNewPerson();
    program.pressFrame(dlg101::Setup);
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(program.entry().currentGroup, 0);
    EXPECT_EQ(program.store().cursors.at(kPersons1801).recordCount, 2);

    // A person without its mandatory fields keeps the entry window, and says what is missing.
    enterNewPerson();
    // The program's texts have one byte per character, and F8 is ø. The escape ends at r, which is
    // no hex digit; a letter from a to f right after it would be read as part of the number.
    program.type(kPersons1801, 6, "S\xF8ren");
    program.pressFrame(dlg101::Setup);
    ASSERT_EQ(program.boxes.texts().size(), 1u);
    EXPECT_TRUE(startsWith(program.boxes.texts()[0], "Manglende obligatoriske data - felt nr. "));
    EXPECT_EQ(program.entry().currentGroup, kPersons1801);
    EXPECT_TRUE(shown(program.shell().dialogs.tabHost));
    // The refused exit must leave the typed text in the field, so the user can fill in what is
    // missing.
    EXPECT_EQ(program.text(kPersons1801, 6), "S\xF8ren");
}

TEST_F(OtherCommands, TheOverviewsListTheUsersAndTheDocumentationRecords) {
    transcriptionWithPersons(1);
    program.addDocumentation("k2", "CEN-1801");
    program.boxes.clear();
    answerNextModal([](QWidget* list) {
        const QStringList lines = listLines(list);
        // The heading and the two transcriptions. These are looked up by pattern and not by row,
        // so the test does not depend on their order.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" ZRV-nr\t")));
        EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^K1801\t"))).size() == 1);
        EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^K2\t"))).size() == 1);
        // every column, "Indtaster" and "Periode" the last, lies inside the window's width
        auto* shown = list->findChild<QListWidget*>(QStringLiteral("c1057"));
        EXPECT_EQ(shown->horizontalScrollBar()->maximum(), 0);
        for (int row = 0; row < shown->count(); ++row) {
            EXPECT_LE(shown->visualItemRect(shown->item(row)).right(), shown->viewport()->width()) << row;
        }
        // The row is found from the line's text. The tab in the pattern ends the number, so K2
        // does not match a longer number that begins the same way.
        list->findChild<QListWidget*>(QStringLiteral("c1057"))->setCurrentRow(lines.indexOf(
            lines.filter(QRegularExpression(QStringLiteral("^K2\t"))).first()));
        clickControl(list, dlg132::Vaelg);
    });
    program.press(program.startPage(), dlg142::OversigtDokumentation);
    EXPECT_EQ(pendingModalAnswers(), 0);
    // The number is kept padded with spaces to eight characters: K2 has six after it, and K1801
    // below has three.
    EXPECT_EQ(program.entry().TranscriptionNumber, "K2      ");
    // The first 17 characters reach just past the number. Including the carriage return shows that
    // the number ends there and that the padding is not part of the caption.
    EXPECT_EQ(program.caption(program.startPage(), dlg142::IndtastningEtc).substr(0, 17), "&Indtastning: K2\r");

    // A double-click chooses as "Vælg" does: the documentation page stays closed.
    answerNextModal([](QWidget* list) {
        auto* lines = list->findChild<QListWidget*>(QStringLiteral("c1057"));
        const QList<QListWidgetItem*> found = lines->findItems(QStringLiteral("K1801\t"), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        lines->setCurrentItem(found[0]);
        // The signal is sent directly, without mouse positions, and no button is clicked after it,
        // so the double-click alone has to close the list.
        emit lines->itemDoubleClicked(found[0]);
    });
    program.press(program.startPage(), dlg142::OversigtDokumentation);
    EXPECT_EQ(program.entry().TranscriptionNumber, "K1801   ");
    EXPECT_FALSE(isWindowVisible(program.shell().dialogs.documentationPage.window));

    answerNextModal([](QWidget* list) {
        const QStringList lines = listLines(list);
        // The heading and the one user made by the preparation, who therefore stands in row 1.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral(" ID\tNavn"));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("Anna Marie Berg Holm")));
        list->findChild<QListWidget*>(QStringLiteral("c1057"))->setCurrentRow(1);
        clickControl(list, 1);
    });
    program.press(program.startPage(), dlg142::OversigtBrugere);
    EXPECT_EQ(pendingModalAnswers(), 0);
    // Choosing a user leads to the user's page, so the user group becomes current; leaving the
    // list does not do this, as the next test shows.
    EXPECT_EQ(program.entry().currentGroup, program.form().userGroup);
}

// The overviews read the project base over the start page: no group's page is shown, so none
// becomes current, whether the list is left or a transcription chosen in it.
TEST_F(OtherCommands, TheListsOverTheStartPageLeaveItWithoutACurrentGroup) {
    transcriptionWithPersons(1);
    program.addDocumentation("k2", "CEN-1801");
    program.boxes.clear();
    // The starting point must already be 0, or the checks below would say nothing about the lists.
    ASSERT_EQ(program.entry().currentGroup, 0);
    for (const int list : {dlg142::OversigtDokumentation, dlg142::OversigtBrugere}) {
        SCOPED_TRACE(list);
        // Both lists are left with the same button number, so one answer serves for either of
        // them.
        answerNextModal([](QWidget* shown) { clickControl(shown, dlg132::Fortryd); });
        program.press(program.startPage(), list);
        EXPECT_EQ(pendingModalAnswers(), 0);
        EXPECT_EQ(program.entry().currentGroup, 0);
    }
    answerNextModal([](QWidget* shown) {
        auto* lines = shown->findChild<QListWidget*>(QStringLiteral("c1057"));
        const QList<QListWidgetItem*> found = lines->findItems(QStringLiteral("K2\t"), Qt::MatchStartsWith);
        // Exactly one match is required before found[0] is used, since an empty result has no
        // first element.
        ASSERT_EQ(found.size(), 1);
        lines->setCurrentItem(found[0]);
        clickControl(shown, dlg132::Vaelg);
    });
    program.press(program.startPage(), dlg142::OversigtDokumentation);
    EXPECT_EQ(program.entry().TranscriptionNumber, "K2      ");
    EXPECT_EQ(program.entry().currentGroup, 0);
    EXPECT_TRUE(program.boxes.texts().empty());
}

TEST_F(OtherCommands, TheExitAsksBeforeAPendingRecordIsLost) {
    transcriptionWithPersons(1);
    program.openForEntry();
    program.selectTab(kPersons1801);
    program.pressFrame(dlg101::Ny);  // "&Ny"
    program.type(kPersons1801, 6, "Maren");
    program.type(kPersons1801, 8, "30");
    program.boxes.clear();
    // Cancel must stop the exit: the press returns, the frame stays visible and the typed name is
    // still in its field.
    program.boxes.answer(BoxAnswer::Cancel);
    program.press(program.startPage(), dlg142::AfslutProgrammet);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Skal den nye post gemmes?"});
    EXPECT_TRUE(isWindowVisible(program.frame().window));  // still running, the record still typed
    EXPECT_EQ(program.text(kPersons1801, 6), "Maren");
    program.boxes.answer(BoxAnswer::Yes);
    // The record is still pending, so the exit asks again and this time gets Yes.
    program.exit();
    ASSERT_TRUE(program.start());
    // Read from the file after a restart, so the new person was really written. The name typed in
    // field 6 is column 5 here.
    EXPECT_EQ(program.storedColumn("K1801.vdb", kPersons1801, 5), (std::vector<std::string>{"Hans", "Maren"}));
}

// While proof-reading, the exit asks only about a record that differs from the file: a
// correction typed and left with Tab is asked about; the record as stored is not.
TEST_F(OtherCommands, TheExitWhileProofReadingAsksOnlyAboutACorrection) {
    transcriptionWithPersons(1);
    program.press(program.startPage(), dlg142::Korrektur);  // "Korrektur"
    program.selectTab(kPersons1801);
    ASSERT_TRUE(program.runMessageLoop());
    // The file holds 21 for this person, so 41 is a correction. The field is left as well, since
    // the case is a correction already completed with Tab.
    program.typeAndLeave(kPersons1801, 8, "41");
    program.boxes.answer(BoxAnswer::Cancel);
    program.press(program.startPage(), dlg142::AfslutProgrammet);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Skal rettelsen gemmes?"});
    ASSERT_TRUE(isWindowVisible(program.frame().window));

    // The field has been edited twice but now equals the file again, so the question must depend
    // on the comparison and not on whether something was typed.
    program.typeAndLeave(kPersons1801, 8, "21");  // back to what the file holds
    // Removes the question from the first exit, so the final check covers the second one alone.
    program.boxes.clear();
    // the exit pressed as the other exit tests press it, with the message loop's filter gone:
    // a run that ends with it still installed leaves the next test's run unable to open a
    // transcription
    program.shell().loop.reset();
    program.exit();
    EXPECT_TRUE(program.boxes.texts().empty());
}

}  // namespace
}  // namespace vurn::test
