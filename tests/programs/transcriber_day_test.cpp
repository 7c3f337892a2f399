#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QThread>

#include "driver/driven_program.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;

TEST(TranscriberDay, Explore) {
    TempFolder folder;
    TempFolder settings;
    DrivenProgram program({.program = VURN_PROGRAM,
                           .folder = QString::fromStdString(folder.path().string()),
                           .configHome = QString::fromStdString(settings.path().string())});
    ASSERT_TRUE(program.start()) << program.lastError().toStdString();
    auto dump = [&](const char* step) {
        QJsonObject s = program.state();
        s.remove("windows");
        printf("== %s: %s\n", step, QJsonDocument(s).toJson(QJsonDocument::Compact).constData());
    };
    TranscriberSteps steps(program);
    ASSERT_TRUE(steps.waitForStartPage()) << steps.why().toStdString();
    ASSERT_TRUE(steps.createUser("amb", "Anna Marie Berg Holm")) << steps.why().toStdString();
    ASSERT_TRUE(steps.documentTranscription({"k1845", "CEN-1845-Personer", "Ribe", "C 123", "AMB", "AMB"})) << steps.why().toStdString();
    ASSERT_TRUE(steps.openForEntry(kHouseholds)) << steps.why().toStdString();
    dump("entry");
    ASSERT_TRUE(steps.typeRecord(kHouseholds, {{4, "1845"}, {5, "Ribe"}, {6, "1"}})) << steps.why().toStdString();
    dump("household");
    ASSERT_TRUE(steps.typeRecord(kHouseholds, {{6, "2"}})) << steps.why().toStdString();
    dump("household2");

    printf("%s\n", program.output().toStdString().c_str());
}

}  // namespace
}  // namespace vurn::test
