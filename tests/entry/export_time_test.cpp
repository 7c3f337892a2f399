// The time of a transcription's last export, in every edition: "Eksport" by its key writes it into
// group 1's "Eksporteret", and it stays there, on the screen and in the file, through the exit,
// the next start and the opening by Alt+I, which writes nothing into the file. The register
// editions' documentation keeps no export time; their group 1 is the only place it is kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <filesystem>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d196.h"
#include "entry_program.h"
#include "platform/dialog_layer.h"
#include "platform/window_handles.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

constexpr int kGroupOneExportTime = 11;  // "Eksporteret" of "Hovedvinduet"

struct Edition {
    const char* program;
    bool census;
    const char* number;  // the transcription, and its file in the start folder
};

std::string editionName(const ::testing::TestParamInfo<Edition>& info) { return info.param.program; }

class ExportTime : public ::testing::TestWithParam<Edition> {
protected:
    // A user, the documentation and one record of the edition's first data group, typed through
    // the pages; the start page shown with the message loop running.
    void SetUp() override {
        ASSERT_TRUE(program.start());
        if (GetParam().census) {
            program.createUserAndDocumentation(GetParam().number, "CEN-1801");
            program.openForEntry();
            program.selectTab(2);
            program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Hans Jensen"}, {8, "21"}});
        } else {
            program.createUserAndRegister(GetParam().number);
            program.openForEntry();
            program.selectTab(2);
            program.saveRecord({{2, "3 maj 1850"}, {3, "Hans"}, {5, "Jens Hansen og Maren Olsdatter"}});
        }
        program.pressFrame(dlg101::Tilbage);
        program.pressFrame(dlg101::Tilbage);
        ASSERT_EQ(program.storedColumn(file(), 2, 2).size(), 1u) << ::testing::PrintToString(program.boxes.texts());
        program.boxes.clear();
        ASSERT_TRUE(program.runMessageLoop());
    }

    std::filesystem::path file() const {
        std::string name(GetParam().number);
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return program.startFolderPath() / (name + ".vdb");
    }
    std::vector<std::string> storedExportTime() { return program.storedColumn(file(), 1, kGroupOneExportTime); }

    // A key on the start page as the user presses it (Alt+E "&Eksport", Alt+I "&Indtastning").
    void pressOnStartPage(Qt::Key key) {
        QWidget* page = dialogWidget(program.startPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        // after a modal window the offscreen platform activates no window, as a desktop would
        QApplication::setActiveWindow(page->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
        QTest::keyClick(page, key, Qt::AltModifier);
    }
    // "Afslut programmet", and a new start in the same folders with the message loop running.
    void exitAndStartAgain() {
        program.shell().loop.reset();
        program.exit();
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.runMessageLoop());
    }

    EntryProgram program{GetParam().program};
};

TEST_P(ExportTime, TheExportTimeStaysInGroupOneThroughTheExitTheStartAndTheOpening) {
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::DefaultEksport); });
    pressOnStartPage(Qt::Key_E);
    EXPECT_EQ(pendingModalAnswers(), 0);
    ASSERT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
    const std::vector<std::string> stamped = storedExportTime();
    ASSERT_EQ(stamped.size(), 1u);
    const std::string stamp = stamped[0];
    ASSERT_FALSE(stamp.empty());

    exitAndStartAgain();
    const std::string before = readFile(file());
    pressOnStartPage(Qt::Key_I);
    ASSERT_EQ(program.entry().currentGroup, 1);
    EXPECT_EQ(program.text(1, kGroupOneExportTime), stamp);
    program.pressFrame(dlg101::Tilbage);
    EXPECT_EQ(storedExportTime(), std::vector<std::string>{stamp});
    EXPECT_TRUE(readFile(file()) == before) << "the opening wrote into " << file();
    EXPECT_TRUE(program.boxes.texts().empty()) << ::testing::PrintToString(program.boxes.texts());
}

INSTANTIATE_TEST_SUITE_P(EveryEdition, ExportTime,
                         ::testing::Values(Edition{"VURN_cenA", true, "k1801"}, Edition{"VURN_cenB", true, "k1801"},
                                           Edition{"VURN_reg", false, "r1850"}, Edition{"VURN_regA", false, "r1850"},
                                           Edition{"VURN_regB", false, "r1850"}),
                         editionName);

}  // namespace
}  // namespace vurn::test
