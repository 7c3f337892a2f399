// The tool's main window on real widgets, driven as a user drives it: started on a file or
// without one, a block opened by a double click in the listing, words and text typed over and
// written back, the base pass, the chain dump, the links followed, the print setup and the
// print of the listing (to a PDF file where the machine has no printer queue), the window closed.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text.h"
#include "dialogs/d301.h"
#include "dialogs/d356.h"
#include "lens/database_listing.h"
#include "lens/lens_program.h"
#include "lens/lens_window.h"
#include "platform/qt_text.h"
#include "print/print_progress_window.h"
#include "store/block_file.h"
#include "store/store_fixture.h"
#include "support/escape_on_progress.h"
#include "support/modal_answer.h"
#include "support/pdf_text.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"
#include "support/this_program.h"

namespace vurn::test {
namespace {

using namespace std::string_literals;

class LensWindowTest : public ::testing::Test {
protected:
    LensWindowTest() {
        file.list(1, {4, 5}, {postText({"Han|sen", "Jens\x01"}) + "after the end", postText({"Ane\n\t\r\x7F\x81"})});
        file.list(2, {6}, {});
    }
    std::filesystem::path database() const { return folder / "12345678.vdb"; }
    void start(std::vector<std::string> arguments) {
        run = std::make_unique<LensRun>(std::move(arguments));
        ASSERT_TRUE(run->start());
    }
    void startOnFile() {
        writeFile(database(), file.bytes());
        start({programPath(database())});
    }
    QDialog* window() { return dialogWidget(run->state().main); }
    template <typename Widget>
    Widget* control(int id) {
        return qobject_cast<Widget*>(dialogControl(run->state().main, id));
    }
    QString text(int id) {
        if (auto* edit = control<QLineEdit>(id)) return edit->text();
        if (auto* label = control<QLabel>(id)) return label->text();
        if (auto* combo = control<QComboBox>(id)) return combo->currentText();
        return {};
    }
    // The rows of the listing as the list shows them.
    QStringList listed() {
        QListView* list = control<QListView>(dlg301::Listing);
        QStringList lines;
        for (int i = 0; i < list->model()->rowCount(); ++i) lines << list->model()->index(i, 0).data().toString();
        return lines;
    }
    // A double click on a row of the listing: the first click, then the second one.
    void doubleClickRow(int row) {
        QListView* list = control<QListView>(dlg301::Listing);
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Double-clicks the listing line of block b, as the user picks a block.
    void doubleClickBlock(std::int32_t b) {
        const QString start = QString::number(b).rightJustified(6) + "  ";
        const QStringList lines = listed();
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith(start)) continue;
            doubleClickRow(i);
            return;
        }
        ADD_FAILURE() << "block " << b << " is not listed";
    }
    // Types over a field: everything selected, then the new text.
    void typeOver(int id, const QString& typed) {
        QLineEdit* edit = control<QLineEdit>(id);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (typed.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, typed);
        }
    }
    // "Print setup" pressed, and the dialog answered.
    void pressPrintSetup(std::function<void(QWidget*)> answer) {
        answerNextModal(std::move(answer));
        clickControl(window(), dlg301::PrintSetup);
        EXPECT_EQ(pendingModalAnswers(), 0);
    }
    bool visible(int id) { return dialogControl(run->state().main, id)->isVisible(); }
    std::string fileBytes() { return readFile(database()); }

    TempFolder folder;
    ScriptedPrompter boxes;
    StoreFileBuilder file{2};
    std::unique_ptr<LensRun> run;
};

TEST_F(LensWindowTest, EveryControlIsInTheTemplateWithItsKind) {
    startOnFile();
    const std::pair<int, const char*> controls[] = {{dlg301::Database, "QPushButton"},
                                                    {dlg301::Exit, "QPushButton"},
                                                    {dlg301::Cancel, "QPushButton"},
                                                    {dlg301::Path, "QLineEdit"},
                                                    {dlg301::FontName, "QComboBox"},
                                                    {dlg301::FontSize, "QComboBox"},
                                                    {dlg301::Listing, "QListView"},
                                                    {dlg301::FirstHundredOnly, "QCheckBox"},
                                                    {dlg301::LeftMargin, "QLabel"},
                                                    {dlg301::RightMargin, "QLabel"},
                                                    {dlg301::TopMargin, "QLabel"},
                                                    {dlg301::BottomMargin, "QLabel"},
                                                    {dlg301::Print, "QPushButton"},
                                                    {dlg301::PrintSetup, "QPushButton"},
                                                    {dlg301::RepairBase, "QPushButton"},
                                                    {dlg301::DumpChain, "QPushButton"},
                                                    {dlg301::RecordNumber, "QSpinBox"},
                                                    {dlg301::Next, "QLineEdit"},
                                                    {dlg301::Previous, "QLineEdit"},
                                                    {dlg301::Datalink, "QLineEdit"},
                                                    {dlg301::Sequence, "QLineEdit"},
                                                    {dlg301::LinkToX, "QLineEdit"},
                                                    {dlg301::NrX, "QLineEdit"},
                                                    {dlg301::Text, "QLineEdit"},
                                                    {dlg301::TextLength, "QLabel"},
                                                    {dlg301::FollowNext, "QPushButton"},
                                                    {dlg301::FollowPrevious, "QPushButton"},
                                                    {dlg301::FollowXLink, "QPushButton"},
                                                    {dlg301::RepairRecord, "QPushButton"}};
    for (const auto& [id, kind] : controls) {
        QWidget* w = dialogControl(run->state().main, id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_STREQ(w->metaObject()->className(), kind) << id;
    }
    EXPECT_TRUE(control<QLineEdit>(dlg301::Path)->isReadOnly());
    EXPECT_FALSE(control<QSpinBox>(dlg301::RecordNumber)->keyboardTracking());
}

TEST_F(LensWindowTest, StartedOnAFileListsItAtOnce) {
    startOnFile();
    EXPECT_EQ(window()->windowTitle(), "VURN Database Viewer / Editor - Version: 2.51 (1. oktober 2012)");
    EXPECT_FALSE(window()->windowIcon().isNull());  // the programs' icon
    EXPECT_EQ(listed().first(), "...... Header record ......");
    EXPECT_EQ(listed().size(), static_cast<qsizetype>(run->state().listing.lines.size()));
    EXPECT_EQ(text(dlg301::Path).toStdString(), database().string());
    EXPECT_EQ(QStringList({text(dlg301::LeftMargin), text(dlg301::RightMargin), text(dlg301::TopMargin),
                           text(dlg301::BottomMargin)}),
              QStringList({"2.0", "1.0", "2.0", "1.0"}));
    EXPECT_EQ(text(dlg301::FontName), "Courier New");
    EXPECT_EQ(text(dlg301::FontSize), "10");
    EXPECT_FALSE(visible(dlg301::RepairBase));
    EXPECT_FALSE(visible(dlg301::RepairRecord));
    EXPECT_TRUE(boxes.texts().empty());
}

// A listing line wider than the list is read to its end: it is never cut with "...", and the
// list scrolls sideways as far as its longest line reaches (a post of 150 characters).
TEST_F(LensWindowTest, ALineWiderThanTheListCanBeScrolledToItsEnd) {
    StoreFileBuilder wide(1);
    wide.list(1, {3}, {postText({std::string(150, 'x'), "end"})});
    writeFile(database(), wide.bytes());
    start({programPath(database())});
    QListView* list = control<QListView>(dlg301::Listing);
    QTest::qWait(20);  // the list lays its lines out from the loop
    int longest = 0;
    for (const QString& line : listed()) longest = std::max(longest, list->fontMetrics().horizontalAdvance(line));
    ASSERT_GT(longest, list->viewport()->width());
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), longest);
}

TEST_F(LensWindowTest, StartedWithoutAFileAsksAtOnceAndCancelLeavesAnEmptyWindow) {
    answerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    start({});
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_TRUE(text(dlg301::Path).isEmpty());
    EXPECT_TRUE(listed().isEmpty());

    writeFile(database(), file.bytes());
    const QString path = QString::fromStdString(database().string());
    answerNextModal([path](QWidget* w) { chooseFile(w, path); });
    clickControl(window(), dlg301::Database);
    EXPECT_EQ(text(dlg301::Path), path);
    EXPECT_FALSE(listed().isEmpty());
}

TEST_F(LensWindowTest, APathThatCannotBeOpenedIsSaidAndKept) {
    const std::string missing = programPath(folder / "nowhere.vdb");
    start({missing});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Can't open base"});
    EXPECT_EQ(text(dlg301::Path), toQString(missing));
}

TEST_F(LensWindowTest, AFileShorterThanOneBlockIsSaid) {
    writeFile(database(), std::string(100, 'x'));
    start({programPath(database())});
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("too short"), std::string::npos) << boxes.texts()[0];
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(LensWindowTest, DoubleClickedLineShowsItsBlockAndOtherLinesDoNothing) {
    startOnFile();
    doubleClickBlock(4);
    EXPECT_EQ(control<QSpinBox>(dlg301::RecordNumber)->value(), 4);
    EXPECT_EQ(text(dlg301::Next), "5");
    EXPECT_EQ(text(dlg301::Previous), "-2");
    EXPECT_EQ(text(dlg301::Sequence), "1");
    EXPECT_EQ(fromQString(text(dlg301::Text)), "Han|sen|Jens\x01||");
    EXPECT_EQ(text(dlg301::TextLength), "15");
    for (int button :
         {dlg301::RepairRecord, dlg301::FollowNext, dlg301::FollowPrevious, dlg301::FollowXLink, dlg301::DumpChain}) {
        EXPECT_TRUE(visible(button)) << button;
    }

    doubleClickRow(0);
    EXPECT_EQ(control<QSpinBox>(dlg301::RecordNumber)->value(), 4);
    EXPECT_TRUE(boxes.texts().empty());
}

// The listing is walked with the keys as any list: the current line moves, and it is the one
// line selected.
TEST_F(LensWindowTest, TheKeysMoveTheSelectedLineThroughTheListing) {
    startOnFile();
    QListView* list = control<QListView>(dlg301::Listing);
    list->setFocus();
    const int last = static_cast<int>(listed().size()) - 1;
    const std::pair<Qt::Key, int> steps[] = {
        {Qt::Key_Home, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_End, last}, {Qt::Key_Up, last - 1}};
    for (const auto& [key, row] : steps) {
        QTest::keyClick(list, key);
        EXPECT_EQ(list->currentIndex().row(), row) << key;
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1) << key;
        EXPECT_EQ(selected[0].row(), row) << key;
    }
    EXPECT_TRUE(boxes.texts().empty());
}

// A block number typed into the record number and Enter: the block is shown, and the path
// stays; Enter does not press "Database" (no file dialog opens).
TEST_F(LensWindowTest, ABlockNumberTypedAndEnterShowsTheBlock) {
    startOnFile();
    auto* box = control<QSpinBox>(dlg301::RecordNumber);
    for (const char* typed : {"4", "4"}) {  // the same number again shows it again
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
        typeOver(dlg301::Next, "");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(text(dlg301::Next), "5") << typed;
    }
    EXPECT_EQ(text(dlg301::Path).toStdString(), database().string());
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(LensWindowTest, LinksAreFollowedWithTheButtonsAndTheArrows) {
    startOnFile();
    doubleClickBlock(4);
    clickControl(window(), dlg301::FollowNext);
    EXPECT_EQ(control<QSpinBox>(dlg301::RecordNumber)->value(), 5);
    clickControl(window(), dlg301::FollowPrevious);
    EXPECT_EQ(control<QSpinBox>(dlg301::RecordNumber)->value(), 4);
    clickControl(window(), dlg301::FollowPrevious);  // -2: the head; nothing happens
    EXPECT_EQ(control<QSpinBox>(dlg301::RecordNumber)->value(), 4);

    control<QSpinBox>(dlg301::RecordNumber)->setFocus();
    QTest::keyClick(control<QSpinBox>(dlg301::RecordNumber), Qt::Key_Up);
    EXPECT_EQ(text(dlg301::Next), "-2");  // block 5, the last post of part 1
    QTest::keyClick(control<QSpinBox>(dlg301::RecordNumber), Qt::Key_Down);
    QTest::keyClick(control<QSpinBox>(dlg301::RecordNumber), Qt::Key_Down);
    QTest::keyClick(control<QSpinBox>(dlg301::RecordNumber), Qt::Key_Down);
    QTest::keyClick(control<QSpinBox>(dlg301::RecordNumber), Qt::Key_Down);
    EXPECT_EQ(text(dlg301::Next), "2");  // block 1, the header: nParts
    QTest::keyClick(control<QSpinBox>(dlg301::RecordNumber), Qt::Key_Down);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Point out a record"});
}

TEST_F(LensWindowTest, RepairWithUnchangedFieldsLeavesTheFileByteIdentical) {
    startOnFile();
    const std::string before = fileBytes();
    doubleClickBlock(4);
    clickControl(window(), dlg301::RepairRecord);
    EXPECT_EQ(fileBytes(), before);
    doubleClickBlock(5);  // control bytes in the text survive the edit field
    clickControl(window(), dlg301::RepairRecord);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_FALSE(visible(dlg301::RepairRecord));  // the listing that follows hides it
}

TEST_F(LensWindowTest, AnEditedNextIsWrittenAndTheListingFollowsIt) {
    startOnFile();
    doubleClickBlock(5);
    typeOver(dlg301::Next, "6");  // part 1's last post now leads into part 2's post
    clickControl(window(), dlg301::RepairRecord);
    const RecordBlock written = decodeFile(fileBytes())[4];
    EXPECT_EQ(written.next(), 6);
    const QStringList lines = listed();
    const qsizetype post5 = lines.indexOf(QRegularExpression("^     5 .*"));
    ASSERT_GE(post5, 0);
    EXPECT_TRUE(lines[post5 + 1].startsWith("     6  ")) << lines[post5 + 1].toStdString();
}

TEST_F(LensWindowTest, AnEditedTextIsWrittenAsShownAfterTheWarningIsAnswered) {
    startOnFile();
    doubleClickBlock(4);
    typeOver(dlg301::Text, "Hansen|Jens||");
    boxes.answer(BoxAnswer::Cancel);  // the stored text has a "|" of its own: first time, cancel
    clickControl(window(), dlg301::RepairRecord);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, BoxKind::WarnCancel);
    EXPECT_EQ(fileBytes(), file.bytes());

    boxes.answer(BoxAnswer::Ok);
    clickControl(window(), dlg301::RepairRecord);
    const RecordBlock written = decodeFile(fileBytes())[3];
    EXPECT_EQ(std::string(written.textView()), fixedWidth(postText({"Hansen", "Jens"}), kBlockTextSize));
}

TEST_F(LensWindowTest, AWordThatIsNoNumberIsNamedAndNothingIsWritten) {
    startOnFile();
    doubleClickBlock(4);
    typeOver(dlg301::Sequence, "1x");
    clickControl(window(), dlg301::RepairRecord);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Sequence #: \"1x\" is not a number"});
    EXPECT_EQ(fileBytes(), file.bytes());
}

TEST_F(LensWindowTest, DamagedHeaderOffersTheBasePassWhichKeepsEveryByte) {
    file.header().word(6) = 1;
    startOnFile();
    EXPECT_EQ(listed().last(), "Databasen kan repareres");
    ASSERT_TRUE(visible(dlg301::RepairBase));
    clickControl(window(), dlg301::RepairBase);
    EXPECT_EQ(fileBytes(), file.bytes());
    EXPECT_EQ(listed().size(), 1 + 3 * 6);
    EXPECT_FALSE(visible(dlg301::RepairBase));
    EXPECT_TRUE(visible(dlg301::RepairRecord));
    EXPECT_TRUE(boxes.texts().empty());
}

// A program that holds the file for writing (the data-entry program with the transcription
// open) keeps the tool from writing to it: the tool says which program holds it and writes
// nothing, and writes once that program has closed the file.
class LensBesideAWriter : public LensWindowTest {
protected:
    void holdTheFile() { ASSERT_TRUE(posixFileSystem().open(programPath(database()), OpenMode::ReadWrite, writer).ok()); }
    // "Databasen <path> er i brug af et andet program (<this test program>, proces <pid>).\r<then>"
    std::string inUse(const std::string& then) const {
        return "Databasen " + programPath(database()) + " er i brug af et andet program (" + thisProgramAsHolder() +
               ").\r" + then +
               ", f\xF8r det andet program har lukket den.";
    }
    std::unique_ptr<BlockFile> writer;
};

TEST_F(LensBesideAWriter, ARewriteWaitsUntilTheProgramThatHoldsTheFileHasClosedIt) {
    startOnFile();
    ASSERT_NO_FATAL_FAILURE(holdTheFile());
    doubleClickBlock(5);
    typeOver(dlg301::Next, "6");
    clickControl(window(), dlg301::RepairRecord);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{inUse("Blokken skrives ikke")});
    EXPECT_EQ(fileBytes(), file.bytes());

    ASSERT_TRUE(writer->close().ok());
    boxes.clear();
    doubleClickBlock(5);
    typeOver(dlg301::Next, "6");
    clickControl(window(), dlg301::RepairRecord);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(decodeFile(fileBytes())[4].next(), 6);
}

// Opened on a file another program holds, the tool says at once that it only shows it, naming
// that program; a block whose write is refused keeps its edited words and its "Repair the record"
// button, and the same click writes it once the program has closed the file.
TEST_F(LensBesideAWriter, AHeldFileIsSaidToBeShownOnlyAsItOpensAndARefusedBlockKeepsItsButton) {
    writeFile(database(), file.bytes());
    ASSERT_NO_FATAL_FAILURE(holdTheFile());
    start({programPath(database())});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Databasen " + programPath(database()) +
                                                      " er i brug af et andet program (" + thisProgramAsHolder() +
                                                      ").\rJeg viser den kun: ingen blok kan skrives eller repareres, "
                                                      "f\xF8r det andet program har lukket den."});
    EXPECT_EQ(listed().first(), "...... Header record ......");

    boxes.clear();
    doubleClickBlock(5);
    typeOver(dlg301::Next, "6");
    clickControl(window(), dlg301::RepairRecord);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{inUse("Blokken skrives ikke")});
    EXPECT_TRUE(visible(dlg301::RepairRecord));
    EXPECT_EQ(text(dlg301::Next), "6");
    EXPECT_EQ(fileBytes(), file.bytes());

    ASSERT_TRUE(writer->close().ok());
    boxes.clear();
    clickControl(window(), dlg301::RepairRecord);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(decodeFile(fileBytes())[4].next(), 6);
}

TEST_F(LensBesideAWriter, TheBasePassWaitsUntilTheProgramThatHoldsTheFileHasClosedIt) {
    file.header().word(6) = 1;
    startOnFile();
    ASSERT_NO_FATAL_FAILURE(holdTheFile());
    clickControl(window(), dlg301::RepairBase);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{inUse("Databasen repareres ikke")});
    EXPECT_EQ(listed().last(), "Databasen kan repareres");  // the listing and the offer stay
    EXPECT_TRUE(visible(dlg301::RepairBase));

    ASSERT_TRUE(writer->close().ok());
    boxes.clear();
    clickControl(window(), dlg301::RepairBase);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(listed().size(), 1 + 3 * 6);
    EXPECT_EQ(fileBytes(), file.bytes());
}

TEST_F(LensWindowTest, TheShownChainIsDumpedBesideTheFile) {
    file.head(1).setText("ABC - Navn|Alder"s + '\0');
    startOnFile();
    doubleClickBlock(5);
    clickControl(window(), dlg301::DumpChain);
    const std::filesystem::path csv = folder / "12345678_vdb_ABC.csv";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Chain dumped to: " + programPath(csv)});
    EXPECT_EQ(readFile(csv), ";ABC - Navn;Alder;\r\n;Han;sen;Jens\x01;;\r\n;\"Ane\n\t\r\x7F\x81\";;\r\n");
}

TEST_F(LensWindowTest, FirstHundredOnlyListsAgain) {
    file.list(2, {101}, {});
    startOnFile();
    EXPECT_FALSE(listed().contains(QString::fromLatin1(kOmittedLine)));
    clickControl(window(), dlg301::FirstHundredOnly);
    EXPECT_TRUE(listed().contains(QString::fromLatin1(kOmittedLine)));
}

// What a control of a dialog shows.
QString shownIn(QWidget* dialog, int id) {
    QWidget* w = dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(id));
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return QStringLiteral("<no control %1>").arg(id);
}

void typeOverIn(QWidget* dialog, int id, const QString& typed) {
    QWidget* w = dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(id));
    ASSERT_NE(w, nullptr) << id;
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, typed);
}

// The margins, the font size and the font name a dialog shows: the main window or its print
// setup, which name them by the same ids.
void expectPrintSettings(QWidget* dialog, const QStringList& margins, const QString& size, const QString& font) {
    EXPECT_EQ(QStringList({shownIn(dialog, dlg301::LeftMargin), shownIn(dialog, dlg301::RightMargin),
                           shownIn(dialog, dlg301::TopMargin), shownIn(dialog, dlg301::BottomMargin)}),
              margins);
    EXPECT_EQ(shownIn(dialog, dlg301::FontSize), size);
    EXPECT_EQ(shownIn(dialog, dlg301::FontName), font);
}

TEST_F(LensWindowTest, PrintSetupShowsTheToolsFontAndMarginsAndTakesThemOnOkOnly) {
    startOnFile();
    const QStringList taken{"3.5", "1.0", "2.0", "1.1"};
    pressPrintSetup([](QWidget* setup) {
        EXPECT_EQ(setup->windowTitle(), QStringLiteral("VURN - Print ops\u00e6tning"));
        auto* fonts = setup->findChild<QComboBox*>(QStringLiteral("c%1").arg(dlg301::FontName));
        auto* sizes = setup->findChild<QComboBox*>(QStringLiteral("c%1").arg(dlg301::FontSize));
        ASSERT_NE(fonts, nullptr);
        ASSERT_NE(sizes, nullptr);
        EXPECT_GT(fonts->count(), 0);
        EXPECT_EQ(sizes->count(), 12);
        expectPrintSettings(setup, {"2.0", "1.0", "2.0", "1.0"}, "10", "Courier New");
        typeOverIn(setup, dlg301::LeftMargin, QStringLiteral("3.5"));
        auto* bottomSpin = setup->findChild<QSpinBox*>(QStringLiteral("c%1").arg(dlg356::BottomMarginSpin));
        ASSERT_NE(bottomSpin, nullptr);
        bottomSpin->setFocus();
        QTest::keyClick(bottomSpin, Qt::Key_Up);  // from the margin's own position, 10
        EXPECT_EQ(shownIn(setup, dlg301::BottomMargin), QStringLiteral("1.1"));
        typeOverIn(setup, dlg301::FontSize, QStringLiteral("12"));
        typeOverIn(setup, dlg301::FontName, QStringLiteral("Liberation Mono"));
        clickControl(setup, 1);
    });
    expectPrintSettings(window(), taken, "12", "Liberation Mono");

    // The next opening shows what was taken; "Afbryd" leaves it all as it was.
    pressPrintSetup([taken](QWidget* setup) {
        expectPrintSettings(setup, taken, "12", "Liberation Mono");
        typeOverIn(setup, dlg301::TopMargin, QStringLiteral("9"));
        typeOverIn(setup, dlg301::FontSize, QStringLiteral("24"));
        clickControl(setup, 2);
    });
    expectPrintSettings(window(), taken, "12", "Liberation Mono");
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(LensWindowTest, PrintWithAnEmptyListSaysThereIsNothingToPrint) {
    answerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    start({});
    clickControl(window(), dlg301::Print);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Der er intet at printe"});
    EXPECT_EQ(pendingModalAnswers(), 0);  // no print dialog was opened
}

// "Print" where this machine has no printer queue: the program asks for a PDF file, and the
// file read back holds the listing.
class LensPrintTest : public LensWindowTest {
protected:
    void SetUp() override {
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer queue";
    }
    // Prints the listing into the file the PDF question is answered with; the pages of it.
    std::vector<QString> printToPdf() {
        const QString path = QString::fromStdString(pdf().string());
        answerNextModal([path](QWidget* w) { chooseFile(w, path); });
        clickControl(window(), dlg301::Print);
        EXPECT_EQ(pendingModalAnswers(), 0);
        EXPECT_FALSE(boxes.texts().empty());
        if (!boxes.texts().empty()) {
            EXPECT_EQ(boxes.texts().back(), "Udskriften er gemt som PDF-fil i " + programPath(pdf()));
        }
        return pdfPages(pdf());
    }
    std::filesystem::path pdf() const { return folder / "listing.pdf"; }
    // Part 1 lists that many posts, "Person k|xxx...", with `filler` x's each.
    void listPersons(std::int32_t count, std::size_t filler) {
        std::vector<std::int32_t> posts;
        std::vector<std::string> texts;
        for (std::int32_t k = 1; k <= count; ++k) {
            posts.push_back(3 + k);
            texts.push_back(postText({"Person " + std::to_string(k), std::string(filler, 'x')}));
        }
        file.list(1, posts, texts);
    }
};

// The header of a printed page as pdftotext gives it back: its first line ("VURN Database", the
// path where it fits between, "side N") and all its lines up to the first empty one, joined
// without their ends' blanks (a path too long for the first line stands whole under it, wrapped
// where a line is full).
struct PrintedHeader {
    QString firstLine;
    QString text;
};
PrintedHeader printedHeader(const QString& page) {
    const QStringList lines = page.trimmed().split(QLatin1Char('\n'));
    PrintedHeader header{lines.front().trimmed(), {}};
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) break;
        header.text += line.trimmed();
    }
    return header;
}

// A listed line as pdftotext gives it back: its words in order, the blanks between them free
// (a long line is wrapped at a blank). A start of a line is matched when it ends its last word.
QRegularExpression printedLine(const QString& line, bool wholeLine = true) {
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words) word = QRegularExpression::escape(word);
    return QRegularExpression(QStringLiteral("(^|\\s)") + words.join(QStringLiteral("\\s+")) +
                              (wholeLine ? QStringLiteral("(\\s|$)") : QString()));
}

// The length of a listed line without its trailing blanks, as the print text takes it.
qsizetype printedLength(const QString& line) {
    qsizetype n = line.size();
    while (n > 0 && line[n - 1] == QLatin1Char(' ')) --n;
    return n;
}

TEST_F(LensPrintTest, PrintWritesEveryListedLineOnNumberedPages) {
    std::vector<std::int32_t> posts;
    std::vector<std::string> texts;
    for (std::int32_t k = 1; k <= 90; ++k) {
        posts.push_back(3 + k);
        texts.push_back(postText({"Person " + std::to_string(k), std::to_string(20 + k)}));
    }
    file.list(1, posts, texts);
    file.block(4).lkData() = 200;  // a continuation whose text holds a CR and a form feed
    file.continuation(200, 4, 0, "Anden\rlinie\fny side");
    startOnFile();
    ASSERT_TRUE(listed().contains(QString::fromLatin1("   200       4       0       0       0       0       0  Anden\rlinie\fny side")));

    const std::vector<QString> pages = printToPdf();
    ASSERT_GE(pages.size(), 2u);
    const QString heading = QString::fromStdString((folder / "12345678").string());
    QString all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PrintedHeader header = printedHeader(pages[p]);
        EXPECT_TRUE(header.firstLine.startsWith(QStringLiteral("VURN Database"))) << header.firstLine.toStdString();
        EXPECT_TRUE(header.firstLine.endsWith(QStringLiteral("side %1").arg(p + 1))) << header.firstLine.toStdString();
        EXPECT_TRUE(header.text.contains(heading)) << header.text.toStdString();
        all += pages[p];
    }
    for (const QString& line : listed()) {
        if (line.startsWith(QStringLiteral("   200 "))) continue;
        EXPECT_TRUE(all.contains(printedLine(line))) << line.toStdString();
    }
    for (int k = 1; k <= 90; ++k) EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\bPerson %1\\|").arg(k))), 1) << k;
    EXPECT_EQ(all.count(QStringLiteral("Anden\u00b7linie\u00b7ny side")), 1);  // one line, on no page of its own
}

TEST_F(LensPrintTest, PrintTakesTheFontTheMainWindowShows) {
    startOnFile();
    QComboBox* fonts = control<QComboBox>(dlg301::FontName);
    fonts->setFocus();
    QTest::keyClick(fonts, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fonts, QStringLiteral("Liberation Sans"));
    printToPdf();
    const std::string used = pdfFonts(pdf());
    EXPECT_NE(used.find("LiberationSans"), std::string::npos) << used;
}

TEST_F(LensPrintTest, AListingBeyondTheLimitIsCutAtALineEndAndTheUserIsTold) {
    listPersons(250, 240);
    startOnFile();
    const QStringList lines = listed();
    const std::vector<QString> pages = printToPdf();
    ASSERT_EQ(boxes.texts().size(), 2u);
    const QRegularExpressionMatch told =
        QRegularExpression(QStringLiteral("kun de f\u00f8rste (\\d+) af (\\d+) linier printes")).match(toQString(boxes.texts()[0]));
    ASSERT_TRUE(told.hasMatch()) << boxes.texts()[0];
    const int printed = told.captured(1).toInt();
    EXPECT_EQ(told.captured(2).toInt(), lines.size());
    ASSERT_LT(printed, lines.size());
    qsizetype characters = 0;
    for (int i = 0; i < printed; ++i) characters += printedLength(lines[i]) + 2;
    EXPECT_LE(characters, 64000);
    EXPECT_GT(characters + printedLength(lines[printed]) + 2, 64000);

    QString all;
    for (const QString& page : pages) all += page;
    const QString lastPrinted = lines[printed - 1].section(QLatin1Char('|'), 0, 0) + "|";
    const QString firstLeftOut = lines[printed].section(QLatin1Char('|'), 0, 0) + "|";
    EXPECT_TRUE(all.contains(printedLine(lastPrinted, false))) << lastPrinted.toStdString();
    EXPECT_FALSE(all.contains(printedLine(firstLeftOut, false))) << firstLeftOut.toStdString();
}

// The print of a long listing shows the progress window after half a second (the clock seam
// moves on 100 ms at every look: at the end of page 5), and Esc there stops the print, not the
// tool: the PDF file holds the 5 pages done, and the user is told so.
TEST_F(LensPrintTest, EscInTheProgressWindowStopsThePrintAndKeepsThePagesDone) {
    listPersons(300, 40);
    startOnFile();
    setPrintProgressClock(steppingClock(std::chrono::milliseconds(100)));
    EscapeOnProgress esc;
    answerNextModal([path = QString::fromStdString(pdf().string())](QWidget* w) { chooseFile(w, path); });
    clickControl(window(), dlg301::Print);
    setPrintProgressClock({});
    ASSERT_TRUE(esc.pressed);
    EXPECT_EQ(esc.message, QStringLiteral("Side 5 er udskrevet"));
    EXPECT_FALSE(run->state().ended);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Udskriften er afbrudt: 5 sider er gemt som PDF-fil i " + programPath(pdf())});
    const std::vector<QString> pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 5u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(printedHeader(pages[p]).firstLine.endsWith(QStringLiteral("side %1").arg(p + 1))) << p;
    }
    EXPECT_FALSE(pages.back().contains(QStringLiteral("Person 300|")));
}

TEST_F(LensWindowTest, EscapeAndExitCloseTheWindow) {
    startOnFile();
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(run->state().ended);

    run.reset();
    startOnFile();
    clickControl(window(), dlg301::Exit);
    EXPECT_TRUE(run->state().ended);
}

}  // namespace
}  // namespace vurn::test
