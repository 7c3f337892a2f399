// The tool's main window on real widgets, driven as a user drives it: started on a file or
// without one, a block opened by a double click in the listing, words and text typed over and
// written back, the base pass, the chain dump, the links followed, the window closed.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text.h"
#include "dialogs/d301.h"
#include "lens/database_listing.h"
#include "lens/lens_program.h"
#include "lens/lens_window.h"
#include "platform/qt_text.h"
#include "store/store_fixture.h"
#include "support/modal_answer.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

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
        start({database().string()});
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
    QStringList listed() {
        QStringList lines;
        for (int i = 0; i < control<QListWidget>(dlg301::Listing)->count(); ++i)
            lines << control<QListWidget>(dlg301::Listing)->item(i)->text();
        return lines;
    }
    // A double click on a row of the listing: the first click, then the second one.
    void doubleClickRow(int row) {
        QListWidget* list = control<QListWidget>(dlg301::Listing);
        list->scrollToItem(list->item(row));
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Double-clicks the listing line of block b, as the user picks a block.
    void doubleClickBlock(std::int32_t b) {
        QListWidget* list = control<QListWidget>(dlg301::Listing);
        const QString start = QString::number(b).rightJustified(6) + "  ";
        for (int i = 0; i < list->count(); ++i) {
            if (!list->item(i)->text().startsWith(start)) continue;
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
                                                    {dlg301::Listing, "QListWidget"},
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
    const std::string missing = (folder / "nowhere.vdb").string();
    start({missing});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Can't open base"});
    EXPECT_EQ(text(dlg301::Path).toStdString(), missing);
}

TEST_F(LensWindowTest, AFileShorterThanOneBlockIsSaid) {
    writeFile(database(), std::string(100, 'x'));
    start({database().string()});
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

TEST_F(LensWindowTest, TheShownChainIsDumpedBesideTheFile) {
    file.head(1).setText("ABC - Navn|Alder"s + '\0');
    startOnFile();
    doubleClickBlock(5);
    clickControl(window(), dlg301::DumpChain);
    const std::filesystem::path csv = folder / "12345678_vdb_ABC.csv";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Chain dumped to: " + csv.string()});
    EXPECT_EQ(readFile(csv), ";ABC - Navn;Alder;\r\n;Han;sen;Jens\x01;;\r\n;\"Ane\n\t\r\x7F\x81\";;\r\n");
}

TEST_F(LensWindowTest, FirstHundredOnlyListsAgainAndPrintSaysItIsNotYetThere) {
    file.list(2, {101}, {});
    startOnFile();
    EXPECT_FALSE(listed().contains(QString::fromLatin1(kOmittedLine)));
    clickControl(window(), dlg301::FirstHundredOnly);
    EXPECT_TRUE(listed().contains(QString::fromLatin1(kOmittedLine)));
    clickControl(window(), dlg301::Print);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"\"Print\" er endnu ikke tilg\xE6ngelig i denne version"});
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
