// The entry aids on the running program: the names file of the current transcription (a new
// transcription's file, learned names after a restart, unreadable, damaged and unwritable
// files), the sex lookup with the definition's word lists, and the parish look-up answered in
// the selection list (dialog 223) on real widgets.
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>

#include "app/shell/shell_state.h"
#include "app/shell/start_up.h"
#include "core/installed_state.h"
#include "dialogs/d142.h"
#include "entry/entry_state.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "platform/qt_text.h"
#include "support/modal_answer.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::answerNextModal;
using test::clickControl;

const std::string kDataDir = VURN_DATA_DIR;

// VURN_cenA installed in a program folder of its own, started in-process from an empty start
// folder, with the current transcription K1234 in a data folder of its own.
class InputWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"VURN_cenAdef.csv", "VURN_cenAhlp.csv", "cenA_sogne.csv"}) {
            test::writeFile(programFolder / file, test::readFile(kDataDir + "/" + file));
        }
        ASSERT_TRUE(start());
    }
    void TearDown() override {
        if (run) run->shutDown();
    }

    bool start() {
        run = std::make_unique<ProgramRun>(StartRequest{test::programPath(programFolder / "VURN_cenA"), 1, nullptr});
        if (!run->start()) return false;
        boxes.clear();  // what the first start in an empty folder tells
        entry().DataFolder = test::programPath(dataFolder.path()) + "/";
        entry().TranscriptionNumber = fixedWidth("K1234", 8);
        entry().ParishListPath = fixedWidth(test::programPath(kDataDir + "/cenA_sogne.csv"), 260);
        return true;
    }
    // "Afslut programmet" on the start page, and the end of the run.
    void exitProgram() {
        clickControl(dialogWidget(installed<ShellState>().dialogs.startPage), dlg142::AfslutProgrammet);
        run->shutDown();
        run.reset();
    }

    static EntryState& entry() { return installed<EntryState>(); }
    static InputState& input() { return installed<InputState>(); }
    std::filesystem::path namesFile() const { return dataFolder / "K1234.nam"; }

    test::TempFolder programFolder;
    test::TempFolder startFolder;
    test::TempFolder dataFolder;
    test::WorkingFolder startedIn{startFolder.path()};
    test::ScriptedPrompter boxes;
    std::unique_ptr<ProgramRun> run;
};

char sexOf(const char* firstNames) {
    char sex = '?';
    FIND_SEX(sex, firstNames);
    return sex;
}

TEST_F(InputWindowsTest, ANewTranscriptionKeepsWhatItLearnsInItsOwnFile) {
    LOAD_NAMESLIST();
    EXPECT_EQ(input().NamesFileOwner, fixedWidth("K1234", 8));  // owned, though it has no file yet
    SET_SEX("Frode Christian", 'M');  // names the definition's lists do not hold
    EXPECT_TRUE(input().NamesChanged);
    exitProgram();
    EXPECT_TRUE(std::filesystem::exists(namesFile()));
    EXPECT_FALSE(std::filesystem::exists(dataFolder / ".nam"));

    ASSERT_TRUE(start());
    EXPECT_EQ(sexOf("Frode"), ' ');  // nothing is known before the names file is read
    LOAD_NAMESLIST();
    EXPECT_EQ(sexOf("Frode"), 'M');
    EXPECT_EQ(sexOf("Frode Christian"), 'M');
    EXPECT_FALSE(input().NamesChanged);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(InputWindowsTest, TheDefinitionsWordListsComeFirst) {
    installed<ShellState>().definition.SexWordsM = fixedWidth(" Ole Peter", 100);
    installed<ShellState>().definition.SexWordsK = fixedWidth(" Ane Maren", 100);
    LOAD_NAMESLIST();
    EXPECT_EQ(sexOf("Ole"), 'M');  // a short text counts as blank-padded
    EXPECT_EQ(sexOf("Hans Maren"), 'K');
    SET_SEX("Hans Peter", 'M');  // a list name in the names: nothing to learn
    EXPECT_FALSE(input().NamesChanged);
    SET_SEX("Hans Peter", ' ');
    SET_SEX("Hans", 'M');
    EXPECT_TRUE(input().NamesChanged);
    EXPECT_EQ(sexOf("Hans"), 'M');
}

TEST_F(InputWindowsTest, ANamesFileThatCannotBeReadIsNeverWrittenOver) {
    std::filesystem::create_directory(namesFile());
    test::writeFile(namesFile() / "kept", "kept");
    LOAD_NAMESLIST();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Navnefilen " + test::programPath(namesFile()) +
                                                      " kan ikke l\xE6ses.\nNavne og huskelister, der l\xE6res nu, "
                                                      "gemmes ikke, s\xE5 filen ikke overskrives."});
    EXPECT_TRUE(isBlank(input().NamesFileOwner));
    SET_SEX("Jens", 'M');
    SAVE_NAMESLIST();
    exitProgram();
    EXPECT_EQ(test::readFile(namesFile() / "kept"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dataFolder / ".nam"));
}

TEST_F(InputWindowsTest, ADamagedNamesFileIsToldAndReadAsFarAsItCanBe) {
    test::writeFile(namesFile(), fixedWidth("Jens", 30) + "M\r\n" + std::string(3000, 'x') + "\r\n" +
                                     fixedWidth("Ane", 30) + "K\r\n");
    LOAD_NAMESLIST();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Navnefilen " + test::programPath(namesFile()) +
                                    " er beskadiget:\nlinie 2: linien er for lang; kun de f\xF8rste 1000 tegn er "
                                    "l\xE6st\nDet, der kunne l\xE6ses, er hentet.");
    EXPECT_EQ(sexOf("Ane"), 'K');
    EXPECT_EQ(input().NamesFileOwner, fixedWidth("K1234", 8));
    SAVE_NAMESLIST();  // written again from what was read
    LOAD_NAMESLIST();
    EXPECT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(sexOf("Jens"), 'M');
}

TEST_F(InputWindowsTest, AFailedSaveIsToldAndKeepsTheChange) {
    entry().DataFolder = test::programPath(dataFolder / "missing") + "/";
    LOAD_NAMESLIST();
    SET_SEX("Jens", 'M');
    SAVE_NAMESLIST();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_TRUE(startsWith(boxes.texts()[0], "Navnefilen " + test::programPath(dataFolder / "missing" / "K1234.nam") +
                                                 " kunne ikke gemmes ("));
    EXPECT_TRUE(input().NamesChanged);
}

std::vector<std::string> listLines(QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("c1057"));
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) lines.push_back(fromQString(list->item(i)->text()));
    return lines;
}

QListWidget* listOf(QWidget* dialog) { return dialog->findChild<QListWidget*>(QStringLiteral("c1057")); }

TEST_F(InputWindowsTest, SeveralMatchesAreChosenInTheSelectionList) {
    std::vector<std::string> shown;
    bool userButtonsHidden = false;
    answerNextModal([&](QWidget* w) {
        shown = listLines(w);
        userButtonsHidden = w->findChild<QWidget*>(QStringLiteral("c4"))->isHidden() &&
                            w->findChild<QWidget*>(QStringLiteral("c30016"))->isHidden();
        listOf(w)->setCurrentRow(1);
        clickControl(w, 1);
    });
    std::vector<ParishAnswer> answers;
    ASSERT_TRUE(LOOKUPSOGN("vor frue", 6, answers, false));
    EXPECT_EQ(shown, (std::vector<std::string>{"K\xF8" "benhavn Vor Frue\t00001\t\tK\xF8" "benhavn\tK\xF8" "bstad",
                                               "Roskilde Vor Frue\t01075\tS\xF8mme\tK\xF8" "benhavns\tLand"}));
    EXPECT_TRUE(userButtonsHidden);
    ASSERT_EQ(answers.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Sogn", "Roskilde Vor Frue"}, {"Sognekode", "01075"}, {"Herred", "S\xF8mme"},
        {"Amt", "K\xF8" "benhavns"},   {"Type", "Land"},       {"Sogneliste 1.0 - 202", ""}};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(answers[k].name, expected[k].first);
        EXPECT_EQ(answers[k].value, expected[k].second);
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(InputWindowsTest, ARowTheCodeConfirmsIsTakenQuietlyAndShownAloneWhenAsked) {
    input().parishCode = fixedWidth("19001", 6);
    std::vector<ParishAnswer> answers;
    ASSERT_TRUE(LOOKUPSOGN("ribe", 6, answers, true));  // no dialog
    EXPECT_EQ(answers[0].value, "Ribe");
    EXPECT_EQ(answers[1].value, "19001");

    std::vector<std::string> shown;
    answerNextModal([&](QWidget* w) {
        shown = listLines(w);
        listOf(w)->setCurrentRow(-1);  // a list of one line takes it even when it is not selected
        clickControl(w, 1);
    });
    ASSERT_TRUE(LOOKUPSOGN("ribe", 6, answers, false));
    EXPECT_EQ(shown, std::vector<std::string>{"Ribe\t19001\t\tRibe\tK\xF8" "bstad"});
    EXPECT_EQ(answers[0].value, "Ribe");
    EXPECT_EQ(test::pendingModalAnswers(), 0);
}

TEST_F(InputWindowsTest, NoChoiceAsksAgainADoubleClickChoosesCancelGivesNothing) {
    answerNextModal([](QWidget* w) {
        listOf(w)->setCurrentRow(-1);
        clickControl(w, 1);
    });
    answerNextModal([](QWidget* w) {
        QListWidget* list = listOf(w);
        const QPoint line2 = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line2);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line2);
    });
    std::vector<ParishAnswer> answers;
    ASSERT_TRUE(LOOKUPSOGN("vor frue", 6, answers, false));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Du skal v\xE6lge en linie"});
    EXPECT_EQ(answers[0].value, "Roskilde Vor Frue");

    answerNextModal([](QWidget* w) { clickControl(w, 2); });
    EXPECT_FALSE(LOOKUPSOGN("vor frue", 6, answers, false));
    EXPECT_EQ(answers[0].name, "Sogn");  // the column names stay, the values are blank
    EXPECT_EQ(answers[0].value, "");
    EXPECT_EQ(test::pendingModalAnswers(), 0);
}

TEST_F(InputWindowsTest, AMissingOrBrokenListIsToldOnceAndNothingFoundIsSilent) {
    std::vector<ParishAnswer> answers;
    EXPECT_FALSE(LOOKUPSOGN("xyzzy", 6, answers, true));
    EXPECT_TRUE(boxes.texts().empty());

    const std::filesystem::path list = dataFolder / "cenA_sogne.csv";
    entry().ParishListPath = fixedWidth(test::programPath(list), 260);
    EXPECT_FALSE(LOOKUPSOGN("Ribe", 6, answers, true));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Jeg kan ikke \xE5" "bne sognelisten: " + test::programPath(list)});

    boxes.clear();
    test::writeFile(list, "Navn;Nummer\r\nRibe;19001\r\n");
    EXPECT_FALSE(LOOKUPSOGN("Ribe", 6, answers, true));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Jeg savner feltet \"Sognekode\" i sognelisten\n"
                                                      "Jeg savner feltet \"Type\" i sognelisten"});
    EXPECT_EQ(answers[1].name, "Nummer");
    EXPECT_EQ(answers[1].value, "");
}

}  // namespace
}  // namespace vurn
