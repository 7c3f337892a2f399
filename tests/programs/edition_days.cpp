/*
 * Runs one program repeatedly on the same two folders, so a later start finds the files an earlier
 * one left.
 */
#include "edition_days.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace vurn::test {

bool EditionDays::start() {
    // The steps were built on the old program, so they go first; the assignment below then
    // destroys that program before its successor is started.
    steps_.reset();
    program_ = std::make_unique<driver::DrivenProgram>(driver::DrivenProgramSetup{
        .program = programPath_, .folder = QString::fromStdString(folder_.path().string()),
        .configHome = QString::fromStdString(settings_.path().string())});
    steps_ = std::make_unique<TranscriberSteps>(*program_);
    if (!program_->start()) return steps_->fail("the program did not start");
    return steps_->waitForStartPage();
}

std::string EditionDays::why() const { return steps_ ? steps_->why().toStdString() : std::string("not started"); }

QString editionBeside(const QString& program, const QString& edition) { return QFileInfo(program).dir().filePath(edition); }

}  // namespace vurn::test
