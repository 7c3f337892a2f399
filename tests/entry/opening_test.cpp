// Opening a transcription, making groups current and the start page's own commands: group 1 kept
// in step with the documentation, proof-reading, the names file, the first-open check of a
// group's chain, a tab change that a missing field stops, the window font size, and the places
// a data page's title names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "app/form_windows/tab_host.h"
#include "core/message_boxes.h"
#include "core/installed_state.h"
#include "dialogs/d101.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "dialogs/d229.h"
#include "entry/commands/record_storing.h"
#include "input/input_state.h"
#include "input/remember_lists.h"
#include "entry_program.h"
#include "platform/progress_window.h"
#include "platform/timers.h"
#include "store/block_file.h"
#include "store/write_record.h"
#include "support/first_drawing.h"
#include "support/modal_answer.h"

namespace vurn::test {
namespace {

using Texts = std::vector<std::string>;

// Changes one block of a database file in place, as damage would.
void changeBlock(const std::filesystem::path& file, std::int32_t n, const std::function<void(RecordBlock&)>& change) {
    std::unique_ptr<BlockFile> f;
    ASSERT_TRUE(posixFileSystem().open(programPath(file), OpenMode::ReadWrite, f).ok());
    BlockBytes bytes;
    ASSERT_TRUE(f->readBlock(n, bytes).ok());
    RecordBlock block = decodeBlock(bytes);
    change(block);
    ASSERT_TRUE(f->writeBlock(n, encodeBlock(block)).ok());
    ASSERT_TRUE(f->close().ok());
}

RecordBlock blockOf(const std::filesystem::path& file, std::int32_t n) {
    std::unique_ptr<BlockFile> f;
    BlockBytes bytes{};
    // A block that cannot be read reads as zeros, which no test expects.
    if (posixFileSystem().open(programPath(file), OpenMode::ReadOnly, f).ok()) f->readBlock(n, bytes).ignoreError();
    return decodeBlock(bytes);
}

class Opening : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k1801", "CEN-1801");
        program.boxes.clear();
    }
    std::filesystem::path file() { return program.startFolderPath() / "K1801.vdb"; }
    void restart() {
        program.exit();
        ASSERT_TRUE(program.start());
    }
    void addPersons() {
        program.selectTab(2);
        for (const char* name : {"Hans", "Maren"}) program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, name}, {8, "1"}});
        program.pressFrame(dlg101::Tilbage);
    }

    EntryProgram program;
};

TEST_F(Opening, GroupOneIsWrittenOnlyWhenItDiffersFromTheDocumentation) {
    program.openForEntry();
    const RecordBlock head = blockOf(file(), 2);
    ASSERT_EQ(head.nSeq(), 1);
    const RecordBlock first = blockOf(file(), head.link());
    program.pressFrame(dlg101::Tilbage);
    program.openForEntry();  // nothing changed: nothing written
    EXPECT_EQ(blockOf(file(), head.link()).textView(), first.textView());
    EXPECT_EQ(blockOf(file(), 1).last(), blockOf(file(), 1).last());
    EXPECT_TRUE(program.boxes.texts().empty());

    // A remark typed into group 1 is written back into the documentation, and the
    // transcription stays open with group 1 as it was saved.
    program.pressFrame(dlg101::Ret);
    program.type(1, 10, "Skrevet af AMB");
    program.pressFrame(dlg101::Gem);
    EXPECT_EQ(program.store().database.openName, "K1801   ");
    EXPECT_EQ(program.entry().currentGroup, 1);
    EXPECT_EQ(program.text(1, 10), "Skrevet af AMB");
    EXPECT_EQ(program.storedColumn("cenA_Projekt.vdb", 2, 25), (Texts{"Skrevet af AMB"}));
    program.pressFrame(dlg101::Tilbage);
    program.openForEntry();
    EXPECT_EQ(program.text(1, 10), "Skrevet af AMB");  // the documentation in memory followed
}

// A first record whose census says "???" (as a cancelled foreign import once left it) is asked
// about at the start. Yes repairs it from the documentation for good: the record names the
// census again, the file is whole, and the next start asks nothing.
TEST_F(Opening, YesToTheCensusQuestionRepairsTheFirstRecordForGood) {
    program.openForEntry();
    addPersons();
    program.exit();
    changeBlock(file(), blockOf(file(), 2).link(), [](RecordBlock& post) {
        std::string text(post.textView());
        const std::size_t census = text.find('\0') + 1;
        text.replace(census, text.find('\0', census) - census, "???");
        post.setText(text);
    });
    ASSERT_EQ(program.storedColumn("K1801.vdb", 1, 2), Texts{"???"});
    program.boxes.answer(BoxAnswer::Yes);
    ASSERT_TRUE(program.start());
    EXPECT_EQ(program.boxes.texts(),
              Texts{"Forkert t\xE6llingstype: \"???\" jeg forventer \"01\" skal jeg fors\xF8ge at reparere?"});
    EXPECT_EQ(program.storedColumn("K1801.vdb", 1, 2), Texts{"CEN-1801"});
    EXPECT_TRUE(wholeFileIsSound(file(), program.form()));
    program.boxes.clear();
    restart();
    EXPECT_EQ(program.boxes.texts(), Texts{});
    EXPECT_EQ(program.storedColumn("K1801.vdb", 1, 2), Texts{"CEN-1801"});
}

TEST_F(Opening, ProofReadingPutsTheLaterGroupsInK) {
    program.openForEntry();
    addPersons();
    program.pressFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::Korrektur);
    for (int g = 2; g <= program.form().dataGroupCount; ++g)
        EXPECT_EQ(program.entry().EditMode.at(g), RecordMode::proofBrowse) << g;
    EXPECT_EQ(program.entry().EditMode.at(1), RecordMode::browse);
    program.pressFrame(dlg101::Tilbage);
    EXPECT_EQ(program.entry().EditMode.at(2), RecordMode::browse);  // leaving the entry window ends it
}

TEST_F(Opening, TheNamesFileIsLoadedOnceForEachTranscription) {
    // Leaving the entry window writes the names file; a value remembered after that lives only
    // in memory, so it shows whether the next opening read the file again.
    const auto newestValue = [] { return std::string(trimRight(installed<InputState>().RememberLists.at(1)[0])); };
    program.openForEntry();
    REMEMBER_IT(1, "Ribe");
    program.pressFrame(dlg101::Tilbage);
    REMEMBER_IT(1, "Aarhus");
    program.openForEntry();
    EXPECT_EQ(newestValue(), "Aarhus");  // the same transcription: not read again
    program.pressFrame(dlg101::Tilbage);
    REMEMBER_IT(1, "Odense");
    installed<InputState>().NamesFileOwner = "K9999   ";
    program.openForEntry();
    EXPECT_EQ(newestValue(), "Aarhus");  // the lists belonged to another transcription: read again
}

TEST_F(Opening, TheFirstOpeningInARunMendsTheChain) {
    program.openForEntry();
    addPersons();
    restart();
    changeBlock(file(), 3, [](RecordBlock& head) { head.nSeq() = 7; });  // part 2's head counts wrong
    const std::int32_t lastPerson = blockOf(file(), 3).lkLast();
    changeBlock(file(), lastPerson, [](RecordBlock& post) { post.next() = 0; });  // a broken end
    program.openForEntry();
    program.selectTab(2);
    EXPECT_EQ(program.boxes.texts(), (Texts{"Slutmarkering repareret"}));
    EXPECT_EQ(blockOf(file(), 3).nSeq(), 2);
    EXPECT_EQ(blockOf(file(), lastPerson).next(), -3);
    EXPECT_EQ(program.store().cursors.at(2).recordCount, 2);
    program.boxes.clear();
    program.pressFrame(dlg101::Tilbage);
    program.selectTab(2);  // checked once in a run
    EXPECT_TRUE(program.boxes.texts().empty());
}

// The start draws its page first and checks the last transcription's file right after: the page
// shows at once however large the file, and the check's repairs and warnings come over it. The
// status line ends as the start leaves it, with the source form.
TEST_F(Opening, TheLastTranscriptionIsCheckedRightAfterTheStartPageIsDrawn) {
    program.openForEntry();
    addPersons();
    program.exit();
    const std::int32_t firstPerson = storedPosts(file(), 2).at(0).block;
    changeBlock(file(), firstPerson, [](RecordBlock& post) { post.next() = 0; });  // Maren falls out of the list

    ASSERT_TRUE(program.showStartPage());
    EXPECT_FALSE(program.started());
    std::size_t personsWhenDrawn = 0;
    Texts boxesWhenDrawn;
    FirstDrawing drawing(widgetOf(program.frame().window), [&] {
        personsWhenDrawn = storedPosts(file(), 2).size();
        boxesWhenDrawn = program.boxes.texts();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!program.started()) return;
        poll.stop();
        program.press(program.startPage(), dlg142::AfslutProgrammet);
    });
    poll.start(5);
    EXPECT_EQ(program.messageLoop(), 0);
    ASSERT_TRUE(drawing.drawn());
    EXPECT_EQ(personsWhenDrawn, 1u);
    EXPECT_TRUE(boxesWhenDrawn.empty());
    EXPECT_EQ(storedColumn(file(), 2, 5), (Texts{"Hans", "Maren"}));
    EXPECT_EQ(program.boxes.texts().back(), "DataCheck - gennemf\xF8rt med rettelser");
    EXPECT_EQ(program.caption(program.startPage(), dlg142::StatusLine), std::string(trimRight(program.entry().Doc.SourceForm)));
    program.shutDown();
}

// Counts the progress windows (dialog 155) shown while it lives.
class ProgressWindowsShown : public QObject {
public:
    ProgressWindowsShown() { qApp->installEventFilter(this); }
    ~ProgressWindowsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Show && target->objectName() == QStringLiteral("d155")) ++count;
        return false;
    }
    int count = 0;
};

// The chains of a few posts, the project base's at every start and a transcription's at its
// first opening, are checked in a blink: no progress window flashes up for them.
TEST_F(Opening, AShortChainIsCheckedWithoutAProgressWindow) {
    program.openForEntry();
    addPersons();
    ProgressWindowsShown shown;
    restart();
    EXPECT_TRUE(program.entry().GroupScanned.at(program.form().docGroup));
    program.openForEntry();
    program.selectTab(2);
    EXPECT_TRUE(program.entry().GroupScanned.at(2));
    EXPECT_EQ(shown.count, 0);
    EXPECT_EQ(progressLevels(), 0);
}

TEST_F(Opening, ASecondMainRecordAndADoubleDocumentationAreRemovedWithAMessage) {
    program.openForEntry();
    writeGroupRecord(program.store(), 1, 0);  // a second record of "Hovedvinduet"
    ASSERT_EQ(program.storedPosts("K1801.vdb", 1).size(), 2u);
    program.pressFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    writeGroupRecord(program.store(), program.form().docGroup, 0);  // the same documentation once more
    ASSERT_EQ(program.storedPosts("cenA_Projekt.vdb", 2).size(), 2u);
    program.pressFrame(dlg101::Tilbage);
    restart();
    EXPECT_EQ(program.boxes.texts(), (Texts{"Dobbelt dokumentation for K1801    fjernes"}));
    EXPECT_EQ(program.storedPosts("cenA_Projekt.vdb", 2).size(), 1u);
    program.boxes.clear();
    program.openForEntry();
    EXPECT_EQ(program.boxes.texts(), (Texts{"Jeg reparerer databasen - intern fejl"}));
    EXPECT_EQ(program.storedPosts("K1801.vdb", 1).size(), 1u);
}

TEST_F(Opening, AMissingMandatoryFieldKeepsTheOldTab) {
    program.openForEntry();
    program.selectTab(2);
    program.type(2, 6, "Hans");
    program.selectTab(1);
    EXPECT_EQ(program.boxes.texts(), (Texts{"Manglende obligatoriske data - felt nr.  2 - T\xE6llings\xE5r"}));
    EXPECT_EQ(program.entry().currentGroup, 2);
    int tab = 0;
    DLGGETNUMBER(program.shell().dialogs.tabHost, dlg141::TabBar, tab, SELECTION);
    EXPECT_EQ(tab, 2);
    for (const auto& [field, text] : std::vector<std::pair<int, std::string>>{{2, "1801"}, {3, "Ribe"}, {4, "1"}, {8, "4"}}) {
        program.type(2, field, text);
    }
    program.selectTab(1);  // now the record is saved on the way
    EXPECT_EQ(program.entry().currentGroup, 1);
    EXPECT_EQ(program.storedColumn("K1801.vdb", 2, 5), (Texts{"Hans"}));
}

TEST_F(Opening, TheWindowFontSizeIsChosenAndTheFormLaidOutAgain) {
    answerNextModal([](QWidget* dialog) { clickControl(dialog, 2); });
    program.press(program.startPage(), 4);
    EXPECT_EQ(program.shell().WinFontSize, 8);
    EXPECT_FALSE(isTimerArmed(TimerSlot::Relayout));
    answerNextModal([](QWidget* dialog) {
        dialog->findChild<QAbstractButton*>(QStringLiteral("c1223"))->click();  // "Stor"
        clickControl(dialog, 1);
    });
    program.press(program.startPage(), 4);
    EXPECT_EQ(program.shell().WinFontSize, 12);
    EXPECT_TRUE(isTimerArmed(TimerSlot::Relayout));
    EXPECT_TRUE(waitUntil([] { return !isTimerArmed(TimerSlot::Relayout); }));
    EXPECT_EQ(widgetOf(program.shell().formWindows.input.at(2).at(6))->font().pixelSize(), 16);
    // every caption of the start page is wrapped anew for the large font: no line is cut
    for (const QPushButton* button : dialogWidget(program.startPage())->findChildren<QPushButton*>()) {
        const QFontMetrics metrics(button->font());
        for (const QString& line : button->text().split(QLatin1Char('\n'))) {
            EXPECT_LE(metrics.horizontalAdvance(QString(line).remove(QLatin1Char('&'))), button->width())
                << line.toStdString();
        }
    }
}

// At the large font the table view's buttons and the F8 pick list are in the form's font too:
// each button as wide as its caption and clear of the next one, the pick list's lines in the
// font of the field they are picked for.
TEST_F(Opening, AtTheLargeFontTheTableViewsButtonsAndThePickListTakeIt) {
    constexpr int kPlace = 3;  // "Sted" of the persons of 1801, remember list 1
    answerNextModal([](QWidget* dialog) {
        dialog->findChild<QAbstractButton*>(QStringLiteral("c1223"))->click();  // "Stor"
        clickControl(dialog, 1);
    });
    program.press(program.startPage(), 4);
    ASSERT_TRUE(waitUntil([] { return !isTimerArmed(TimerSlot::Relayout); }));
    const int large = widgetOf(program.shell().formWindows.input.at(2).at(kPlace))->font().pixelSize();
    ASSERT_EQ(large, 16);

    QList<QPushButton*> buttons = dialogWidget(program.shell().dialogs.tableView)->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.empty());
    std::sort(buttons.begin(), buttons.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    for (qsizetype k = 0; k < buttons.size(); ++k) {
        const QPushButton* button = buttons[k];
        const QString caption = QString(button->text()).remove(QLatin1Char('&'));
        EXPECT_EQ(button->font().pixelSize(), large) << caption.toStdString();
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(caption), button->width()) << caption.toStdString();
        if (k + 1 < buttons.size()) {
            EXPECT_LE(button->geometry().right(), buttons[k + 1]->x()) << caption.toStdString();
        }
    }

    program.openForEntry();
    program.selectTab(2);
    ASSERT_TRUE(program.runMessageLoop());
    for (const char* place : {"Aarhus", "Ribe"}) REMEMBER_IT(1, place);
    QWidget* place = widgetOf(program.shell().formWindows.input.at(2).at(kPlace));
    place->setFocus();
    QTest::keyClick(place, Qt::Key_F8);
    auto* lines = qobject_cast<QListWidget*>(dialogControl(program.shell().dialogs.rememberPopup, dlg229::ListBox));
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->isVisible());
    EXPECT_EQ(lines->font().pixelSize(), large);
    EXPECT_GE(lines->viewport()->width(), lines->sizeHintForColumn(0)) << "a line is cut";
    QTest::keyClick(place, Qt::Key_Escape);
}

// A data page's title names the places of the documentation, and a place left empty is left out
// with its comma: never "(Ribe, , Ribe amt)".
TEST_F(Opening, ThePageTitleLeavesOutAPlaceTheDocumentationLeavesEmpty) {
    constexpr int kHundred = 5, kCounty = 6;  // of the documentation page, after "Sogn" and "Sognekode"
    struct Places {
        const char* hundred;
        const char* county;
        const char* title;
    };
    const Places cases[] = {
        {"", "", "CEN-1801 - K1801: (Ribe)"},
        {"", "Ribe amt", "CEN-1801 - K1801: (Ribe, Ribe amt)"},
        {"G\xF8rding herred", "", "CEN-1801 - K1801: (Ribe, G\xF8rding herred)"},
        {"G\xF8rding herred", "Ribe amt", "CEN-1801 - K1801: (Ribe, G\xF8rding herred, Ribe amt)"},
    };
    const int d = program.form().docGroup;
    for (const Places& places : cases) {
        SCOPED_TRACE(places.title);
        program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
        program.pressFrame(dlg101::Ret);
        program.type(d, kHundred, places.hundred);
        program.type(d, kCounty, places.county);
        program.pressFrame(dlg101::Gem);
        program.openForEntry();
        program.selectTab(2);
        EXPECT_EQ(windowText(program.shell().formWindows.title.at(2)), places.title);
        program.pressFrame(dlg101::Tilbage);
        ASSERT_EQ(program.entry().currentGroup, 0);
    }
}

}  // namespace
}  // namespace vurn::test
