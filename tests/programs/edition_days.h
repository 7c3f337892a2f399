#pragma once
// An edition's program started in one folder with one settings folder, again after each exit, as
// a user starts it day after day.
//
//   EditionDays days(editionBeside(VURN_PROGRAM, "VURN_regA"));
//   ASSERT_TRUE(days.start()) << days.why();        // the start page is shown
//   ASSERT_TRUE(days.steps().createUser("amb", "Anna Marie Berg Holm")) << days.why();
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "driver/driven_program.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {

class EditionDays {
public:
    explicit EditionDays(QString program) : programPath_(std::move(program)) {}
    // A new copy of the program, at its start page; false (why() says why) when it is not there.
    bool start();
    driver::DrivenProgram& program() { return *program_; }
    TranscriberSteps& steps() { return *steps_; }
    std::string why() const;
    const std::filesystem::path& folder() const { return folder_.path(); }
    const QString& programPath() const { return programPath_; }

private:
    QString programPath_;
    TempFolder folder_;
    TempFolder settings_;
    std::unique_ptr<driver::DrivenProgram> program_;
    std::unique_ptr<TranscriberSteps> steps_;
};

// Another edition beside `program` as the build makes it: ("/bin/VURN_cenA", "VURN_regB") -> "/bin/VURN_regB".
QString editionBeside(const QString& program, const QString& edition);

}  // namespace vurn::test
