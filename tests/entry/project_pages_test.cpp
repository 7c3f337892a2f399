// The user page and the documentation page: each check of a documentation record with its
// message, the user list, and two transcriptions in one project base. Each check of a profile
// and the documentation look-up are tested on the command fakes (census_project_pages_test.cpp).
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include "core/message_boxes.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d223.h"
#include "entry/entry_partner.h"
#include "entry/user_profiles.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"
#include "entry_program.h"

namespace vurn::test {
namespace {

using Texts = std::vector<std::string>;
constexpr int kDocumentationUserId = 13;  // "Indtaster"
constexpr int kUserPart = 1;
constexpr int kDocumentationPart = 2;
const std::string kProjectBase = "cenA_Projekt.vdb";

class ProjectPages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program.start()); }
    Texts storedIds(int part) { return program.storedColumn(kProjectBase, part, 1); }
    int userGroup() { return program.form().userGroup; }
    int documentationGroup() { return program.form().docGroup; }

    EntryProgram program;
};

TEST_F(ProjectPages, EachCheckOfADocumentationRecord) {
    program.createUserAndDocumentation("k1234", "CEN-1801");
    ASSERT_EQ(storedIds(kDocumentationPart), (Texts{"K1234"}));
    const int d = documentationGroup();
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> typed;
        Texts messages;
        Texts numbers;  // the stored numbers afterwards
    };
    const std::vector<std::pair<int, std::string>> filled = {{2, "CEN-1801"}, {3, "Ribe"}, {11, "C 1"}, {13, "AMB"}};
    auto with = [&filled](std::vector<std::pair<int, std::string>> typed) {
        typed.insert(typed.end(), filled.begin(), filled.end());
        return typed;
    };
    const Case cases[] = {
        {"a page with only its versions", {}, {"Manglende obligatoriske data - felt nr.  1 - Indtastningsnr."}, {"K1234"}},
        {"the number's first character is upper-cased", with({{1, "k77"}}), {"Databasen er tom og klar til indtastning"},
         {"K1234", "K77"}},
        {"a number that names another folder", with({{1, "../x"}}),
         {"Indtastningsnummeret ../x kan ikke bruges som navn p\xE5 en fil i datamappen"}, {"K1234", "K77"}},
        {"a drive letter", with({{1, "C:x"}}),
         {"Indtastningsnummeret C:x kan ikke bruges som navn p\xE5 en fil i datamappen"}, {"K1234", "K77"}},
        {"a number that is documented already", with({{1, "K77"}}),
         {"Der findes allerede en dokumentation for K77"}, {"K1234", "K77"}},
        {"no parish", {{1, "K9"}, {2, "CEN-1801"}, {11, "C 1"}, {13, "AMB"}},
         {"Manglende obligatoriske data - felt nr.  3 - Sogn|Gade|Sogn|Gade"}, {"K1234", "K77"}},
        {"an over-long period is cut", with({{1, "K10"}, {10, "1801-1802-1803"}}),
         {"Teksten er for lang - alt efter * droppes\r......\r1801-1802 * -1803", "Databasen er tom og klar til indtastning"},
         {"K1234", "K77", "K10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.boxes.clear();
        if (program.entry().currentGroup != d) program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
        program.pressFrame(dlg101::Ny);
        for (const auto& [field, text] : c.typed) program.type(d, field, text);
        program.pressFrame(dlg101::Gem);
        EXPECT_EQ(program.boxes.texts(), c.messages);
        EXPECT_EQ(storedIds(kDocumentationPart), c.numbers);
    }
    EXPECT_EQ(program.storedColumn(kProjectBase, kDocumentationPart, 10).back(), "1801-1802");
}

// The id field's text area in pixels: the edit's contents less the margin it keeps each side.
int textRoom(const QLineEdit* edit) {
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit).width() - 2 * 2;
}

// A user id of six wide letters, typed and left with Tab on the user page and on the
// documentation page: both boxes show it whole (they showed "\xD8RGEN", scrolled to its end).
TEST_F(ProjectPages, ASixLetterUserIdShowsWholeInBrugerIdAndIndtaster) {
    program.press(program.startPage(), dlg142::Brugerdata);
    ASSERT_TRUE(program.runMessageLoop());
    program.typeAndLeave(userGroup(), 1, "J\xD8RGEN");
    program.typeAndLeave(userGroup(), 2, "J\xF8rgen Hansen");
    auto* id = qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(userGroup()).at(1)));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->text(), QString::fromUtf8("J\u00D8RGEN"));
    EXPECT_LE(id->fontMetrics().horizontalAdvance(id->text()), textRoom(id));
    program.pressFrame(dlg101::Gem);
    EXPECT_EQ(storedIds(kUserPart), Texts{"J\xD8RGEN"});

    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    program.typeAndLeave(documentationGroup(), 1, "k1234");
    program.typeAndLeave(documentationGroup(), kDocumentationUserId, "J\xD8RGEN");
    auto* indtaster =
        qobject_cast<QLineEdit*>(widgetOf(program.shell().formWindows.input.at(documentationGroup()).at(kDocumentationUserId)));
    ASSERT_NE(indtaster, nullptr);
    EXPECT_EQ(indtaster->text(), QString::fromUtf8("J\u00D8RGEN"));
    EXPECT_LE(indtaster->fontMetrics().horizontalAdvance(indtaster->text()), textRoom(indtaster));
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

TEST_F(ProjectPages, ANewDocumentationRecordShowsTheVersions) {
    program.createUserAndDocumentation("k1234", "CEN-1801");
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    EXPECT_EQ(program.text(documentationGroup(), 1), "K1234");
    program.pressFrame(dlg101::Ny);
    EXPECT_EQ(program.text(documentationGroup(), 1), "");
    EXPECT_EQ(program.text(documentationGroup(), 20), "Definition 1.0");
    EXPECT_EQ(program.text(documentationGroup(), 21), "Version: 3.12");
    EXPECT_EQ(program.entry().TranscriptionNumber, "        ");
    EXPECT_TRUE(program.entry().NewDocumentation);
}

TEST_F(ProjectPages, TheParishLabelReadsSognBeforeAndAfterTheCensusWithPersonsIsChosen) {
    program.press(program.startPage(), dlg142::Brugerdata);
    program.type(userGroup(), 2, "Anna Berg");
    program.pressFrame(dlg101::Gem);
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_TRUE(program.runMessageLoop());
    const int d = documentationGroup();
    auto label = [&] { return windowText(program.shell().formWindows.label.at(d).at(3)); };
    EXPECT_EQ(label(), "Sogn");  // no census chosen yet

    QStringList offered;
    answerNextModal([&](QWidget* choice) {
        for (QAbstractButton* button : choice->findChildren<QAbstractButton*>()) {
            offered << button->text();
            if (button->text() == QStringLiteral("CEN-1845-Personer")) button->click();
        }
        clickControl(choice, 1);
    });
    QWidget* choose = widgetOf(program.shell().formWindows.button.at(d).at(2));
    ASSERT_NE(choose, nullptr);
    QTest::mouseClick(choose, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(offered.contains(QStringLiteral("CEN-1845-Personer")));
    EXPECT_EQ(program.text(d, 2), "CEN-1845 CEN-1845-Personer");
    EXPECT_EQ(label(), "Sogn");

    // the help of the census field names the choice that brings the persons
    EXPECT_NE(program.shell().help.entry(2, d).text.find("CEN-1845-Personer (husstandene og deres personer)"),
              std::string::npos);
}

TEST_F(ProjectPages, AUserIsPickedFromTheUserList) {
    program.createUserAndDocumentation("k1234", "CEN-1801");
    program.press(program.startPage(), dlg142::Brugerdata);
    program.pressFrame(dlg101::Ny);
    program.type(userGroup(), 1, "BO");
    program.type(userGroup(), 2, "Bo Dam");
    program.pressFrame(dlg101::Gem);
    program.press(program.startPage(), dlg142::Brugerdata);
    answerNextModal([](QWidget* list) {
        auto* lines = list->findChild<QListWidget*>(QStringLiteral("c1057"));
        ASSERT_EQ(lines->count(), 2);
        EXPECT_TRUE(lines->item(1)->text().startsWith(QStringLiteral("BO\tBo Dam")));
        lines->setCurrentRow(1);
        clickControl(list, 1);
    });
    program.entry().UserId = fixedWidth("", 6);
    EXPECT_TRUE(
        selectUser(program.store(), program.entry().UserId, program.shell().dialogs.selectionList, dlg223::List));
    EXPECT_EQ(program.entry().UserId, "BO    ");
    answerNextModal([](QWidget* list) { clickControl(list, dlg223::AnonymImport); });
    program.entry().UserId = fixedWidth("", 6);
    EXPECT_TRUE(
        selectUser(program.store(), program.entry().UserId, program.shell().dialogs.selectionList, dlg223::List));
    EXPECT_EQ(program.entry().UserId, "Import");
    EXPECT_TRUE(program.entry().AnonymousImport);
}

// "Ny bruger" in the user list is not provided: it says so, shows the empty transcriber
// form, and leaves the user id as it was; it is no "Anonym Import", which would accept every
// unknown id for the rest of the run.
TEST_F(ProjectPages, NewUserInTheUserListSaysItIsNotProvidedAndChoosesNoOne) {
    program.createUserAndDocumentation("k1234", "CEN-1801");
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_TRUE(program.runMessageLoop());
    program.clickFrame(dlg101::Ret);
    program.boxes.clear();
    bool transcriberFormShown = false;
    answerNextModal([](QWidget* list) { QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("c4")), Qt::LeftButton); });
    answerNextModal([&](QWidget* transcriber) {
        transcriberFormShown = transcriber->findChild<QWidget*>(QStringLiteral("c1234")) != nullptr;
        pressKey(transcriber, Qt::Key_Escape);
    });
    program.typeAndLeave(documentationGroup(), kDocumentationUserId, "XYZ");
    EXPECT_TRUE(transcriberFormShown);
    EXPECT_EQ(program.boxes.texts(), (Texts{"Er endnu ikke f\xE6rdigprogrammeret - desv\xE6rre"}));
    EXPECT_NE(program.entry().UserId, "Import");
    EXPECT_FALSE(program.entry().AnonymousImport);

    bool listedAgain = false;  // the next unknown id is not taken as an anonymous import
    answerNextModal([&](QWidget* list) {
        listedAgain = true;
        clickControl(list, 2);
    });
    program.typeAndLeave(documentationGroup(), kDocumentationUserId, "QQQ");
    EXPECT_TRUE(listedAgain);
    EXPECT_EQ(pendingModalAnswers(), 0);
}

TEST_F(ProjectPages, TwoTranscriptionsInOneProjectBaseKeepOneFileOpenAtATime) {
    program.createUserAndDocumentation("k1", "CEN-1801");
    program.addDocumentation("k2", "CEN-1801");
    EXPECT_EQ(storedIds(kDocumentationPart), (Texts{"K1", "K2"}));
    EXPECT_EQ(program.entry().TranscriptionNumber, "K2      ");
    EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), programPath(program.startFolderPath() / "K2.vdb"))
        << "the start page names the file of the transcription just documented";

    program.openForEntry();
    program.selectTab(2);
    program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Anders"}, {8, "50"}});
    EXPECT_EQ(program.store().database.openName, "K2      ");
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    EXPECT_EQ(program.entry().currentGroup, 0);

    // The documentation page shows K2; its record before is K1, which becomes the current one.
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    EXPECT_TRUE(program.store().database.isOpen);
    EXPECT_EQ(program.store().database.openName, program.entry().ProjectBaseName);
    program.pressFrame(dlg101::First);
    EXPECT_EQ(program.entry().TranscriptionNumber, "K1      ");
    program.pressFrame(dlg101::Tilbage);
    EXPECT_EQ(program.caption(program.startPage(), dlg142::IndtastningEtc), "&Indtastning: K1\rRibe\r");
    program.openForEntry();
    EXPECT_EQ(program.store().database.openName, "K1      ");
    program.selectTab(2);
    program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Bodil"}, {8, "20"}});
    EXPECT_EQ(program.storedColumn("K1.vdb", 2, 5), (Texts{"Bodil"}));
    EXPECT_EQ(program.storedColumn("K2.vdb", 2, 5), (Texts{"Anders"}));
    EXPECT_EQ(program.store().database.path, programPath(program.startFolderPath() / "K1.vdb"));
}

}  // namespace
}  // namespace vurn::test
