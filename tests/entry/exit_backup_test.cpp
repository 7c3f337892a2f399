// A transcriber's exits keep rolling backups of the transcription: the program backs up the
// current database file at every regular exit after a change, newest in .vd1, at most nine.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry_program.h"
#include "dialogs/d101.h"

namespace vurn::test {
namespace {

constexpr int kPersons1801 = 2;
constexpr int kNameField = 6;
constexpr int kAgeField = 8;

TEST(ExitBackups, EveryExitAfterAChangeKeepsACopyAndTheOldestFallOff) {
    EntryProgram program;
    ASSERT_TRUE(program.start());
    program.createUserAndDocumentation("k1801", "CEN-1801");
    for (int day = 1; day <= 11; ++day) {
        if (day > 1) {
            ASSERT_TRUE(program.start());
        }
        program.openForEntry();
        program.selectTab(kPersons1801);
        if (day > 1) program.pressFrame(dlg101::Ny);  // the tab shows the first person; "&Ny" for the next
        program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {kNameField, "Person " + std::to_string(day)}, {kAgeField, "30"}});
        program.exit();
    }
    const std::filesystem::path folder = program.startFolderPath();
    for (int k = 1; k <= 9; ++k) EXPECT_TRUE(std::filesystem::exists(folder / ("K1801.vd" + std::to_string(k)))) << k;
    EXPECT_FALSE(std::filesystem::exists(folder / "K1801.vd0"));
    // The newest copy holds what the file held at the last exit.
    EXPECT_EQ(readFile(folder / "K1801.vd1"), readFile(folder / "K1801.vdb"));
    EXPECT_LT(std::filesystem::file_size(folder / "K1801.vd9"), std::filesystem::file_size(folder / "K1801.vd1"));
}

}  // namespace
}  // namespace vurn::test
