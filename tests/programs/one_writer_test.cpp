// One writer per database, between the real programs: VURNlens opened on the transcription
// VURN_cenA has open for entry says at once that it only shows it and which program holds it,
// does not rewrite a block of it, and rewrites it once that program has ended.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <filesystem>

#include "dialogs/d301.h"
#include "driver/driven_program.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;

const SourceDocumentation kRibe1845{"k1845", "CEN-1845-Personer", "Ribe", "FT-1845 Ribe 12", "AMB", ""};

QString lensControl(int id) { return QStringLiteral("c%1").arg(id); }

// VURNlens shows block 1, the header, and presses "Repair the record" with its words unchanged.
bool rewriteFirstBlock(DrivenProgram& lens) {
    return lens.click(lensControl(dlg301::RecordNumber)) && lens.key("Ctrl+A") && lens.type("1\n") &&
           lens.waitFor([&] { return lens.read(lensControl(dlg301::RepairRecord))["ok"].toBool(); }) &&
           lens.text(lensControl(dlg301::Text)).startsWith("K1845") &&
           lens.click(lensControl(dlg301::RepairRecord));
}

TEST(OneWriter, VURNlensRewritesNoBlockOfATranscriptionTheProgramHasOpenAndSaysWhichProgramHoldsIt) {
    TempFolder folder;
    TempFolder settings;
    TempFolder lensSettings;
    DrivenProgram program({.program = VURN_PROGRAM, .arguments = {},
                           .folder = QString::fromStdString(folder.path().string()),
                           .configHome = QString::fromStdString(settings.path().string())});
    ASSERT_TRUE(program.start()) << program.lastError().toStdString();
    TranscriberSteps steps(program);
    ASSERT_TRUE(steps.waitForStartPage()) << steps.why().toStdString();
    ASSERT_TRUE(steps.createUser("amb", "Anna Marie Berg Holm")) << steps.why().toStdString();
    ASSERT_TRUE(steps.documentTranscription(kRibe1845)) << steps.why().toStdString();
    ASSERT_TRUE(steps.openForEntry(kHouseholds)) << steps.why().toStdString();
    ASSERT_TRUE(steps.typeRecord(kHouseholds, {{4, "1845"}, {5, "Ribe"}, {6, "1"}})) << steps.why().toStdString();

    const std::filesystem::path database = folder.path() / "K1845.vdb";
    const std::string before = readFile(database);
    DrivenProgram lens({.program = VURNLENS_PROGRAM, .arguments = {QString::fromStdString(database.string())},
                        .folder = QString::fromStdString(folder.path().string()),
                        .configHome = QString::fromStdString(lensSettings.path().string())});
    ASSERT_TRUE(lens.start()) << lens.lastError().toStdString();
    // The file is listed, and the tool says in front of its window that it only shows it.
    const QString heldBy = "^Databasen " + QRegularExpression::escape(QString::fromStdString(database.string())) +
                           " er i brug af et andet program \\(VURN_cenA, proces \\d+\\)\\.[\\r\\n]";
    QJsonObject told;
    ASSERT_TRUE(lens.waitFor([&] { return !(told = lens.box()).isEmpty(); }));
    const QRegularExpression shownOnly(heldBy + "Jeg viser den kun: ingen blok kan skrives eller repareres, f\u00F8r "
                                                "det andet program har lukket den\\.$");
    EXPECT_TRUE(shownOnly.match(told["text"].toString()).hasMatch()) << told["text"].toString().toStdString();
    ASSERT_TRUE(lens.key("Return"));
    ASSERT_TRUE(lens.waitFor([&] { return lens.box().isEmpty(); }));
    ASSERT_TRUE(lens.waitForWindow("d301")) << lens.output().toStdString();
    ASSERT_TRUE(lens.waitFor([&] { return !lens.read(lensControl(dlg301::Listing))["items"].toArray().isEmpty(); }));

    ASSERT_TRUE(rewriteFirstBlock(lens)) << lens.lastError().toStdString();
    ASSERT_TRUE(lens.waitFor([&] { return !(told = lens.box()).isEmpty(); }));
    const QRegularExpression inUse(heldBy + "Blokken skrives ikke, f\u00F8r det andet program har lukket den\\.$");
    EXPECT_TRUE(inUse.match(told["text"].toString()).hasMatch()) << told["text"].toString().toStdString();
    ASSERT_TRUE(lens.key("Return"));
    ASSERT_TRUE(lens.waitFor([&] { return lens.box().isEmpty(); }));
    EXPECT_EQ(readFile(database), before);

    // The program ends: the tool may write now.
    ASSERT_TRUE(steps.leaveNewRecord() && steps.backToStartPage() && steps.exitProgram()) << steps.why().toStdString();
    ASSERT_TRUE(rewriteFirstBlock(lens)) << lens.lastError().toStdString();
    ASSERT_TRUE(lens.waitFor([&] { return lens.read(lensControl(dlg301::Listing))["items"].toArray().size() > 1; }));
    EXPECT_TRUE(lens.box().isEmpty()) << lens.box()["text"].toString().toStdString();

    ASSERT_TRUE(lens.key("Escape"));
    ASSERT_TRUE(lens.finished());
    EXPECT_EQ(lens.exitCode(), 0);
}

}  // namespace
}  // namespace vurn::test
