// One writer per database, between the real programs: VURNlens opened on the transcription
// VURN_cenA has open for entry says at once that it only shows it and which program holds it,
// does not rewrite a block of it, and rewrites it once that program has ended. A second edition
// that opens a transcription VURN_cenA holds only shows it, and leaves its names file alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <filesystem>

#include "dialogs/d101.h"
#include "dialogs/d142.h"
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
    ASSERT_TRUE(steps.firstTranscriptionOpened(kRibe1845, kHouseholds)) << steps.why().toStdString();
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

// The program started on `folder` with settings of its own.
std::unique_ptr<DrivenProgram> startedIn(const QString& program, const TempFolder& folder, const TempFolder& settings) {
    auto started = std::make_unique<DrivenProgram>(driver::DrivenProgramSetup{
        .program = program, .arguments = {}, .folder = QString::fromStdString(folder.path().string()),
        .configHome = QString::fromStdString(settings.path().string())});
    return started->start() ? std::move(started) : nullptr;
}

// The second census edition, beside the first as the build makes it.
QString secondCensusEdition() { return QFileInfo(QStringLiteral(VURN_PROGRAM)).dir().filePath(QStringLiteral("VURN_cenB")); }

// The backup copies of K1845 in `folder`, each with its bytes, from .vd1 on up to the first missing.
std::vector<std::string> backupCopiesOf(const TempFolder& folder) {
    std::vector<std::string> copies;
    for (int k = 1; k <= 9 && std::filesystem::exists(folder / ("K1845.vd" + std::to_string(k))); ++k) {
        copies.push_back(readFile(folder / ("K1845.vd" + std::to_string(k))));
    }
    return copies;
}

// Every box in front answered with Enter until none comes for a while; their texts.
QStringList boxesAnswered(DrivenProgram& program) {
    QStringList texts;
    QJsonObject box;
    while (program.waitFor([&] { return !(box = program.box()).isEmpty(); }, 2000)) {
        texts << box["text"].toString();
        if (!program.key("Return") || !program.waitFor([&] { return program.box() != box; })) break;
    }
    return texts;
}

// VURN_cenA holds K1845 for entry with a household typed (its place, "Aholdersted", in a
// remember list) when VURN_cenB, beside it in the same folder with K1845 documented in its own
// way, opens it; the holder then types another ("Alatersted"). The copy that only shows the file says so once, writes nothing into it at its
// opening (its documentation differs from what group 1 holds), offers no command that writes,
// and never writes the names file beside it, however much it learned from what was typed into
// its form, whichever program ends first: the file belongs to the program that holds the
// database. Nor does its exit make a backup copy of the file: one taken while the holder may be
// writing, and one of the holder's nine generations used up. Run with the holder ending first
// and with the copy ending first.
class ShownOnlyCopy : public ::testing::TestWithParam<bool> {};

TEST_P(ShownOnlyCopy, SaysSoOnceOffersNothingThatWritesAndLeavesTheNamesFileToTheHolder) {
    const bool holderEndsFirst = GetParam();
    TempFolder folder;
    TempFolder holderSettings;
    TempFolder copySettings;
    const std::filesystem::path database = folder.path() / "K1845.vdb";
    const std::filesystem::path names = folder.path() / "K1845.nam";

    const auto holder = startedIn(QStringLiteral(VURN_PROGRAM), folder, holderSettings);
    ASSERT_TRUE(holder);
    TranscriberSteps holding(*holder);
    ASSERT_TRUE(holding.waitForStartPage()) << holding.why().toStdString();
    ASSERT_TRUE(holding.createUser("amb", "Anna Marie Berg Holm")) << holding.why().toStdString();
    ASSERT_TRUE(holding.documentTranscription(kRibe1845)) << holding.why().toStdString();

    const auto copy = startedIn(secondCensusEdition(), folder, copySettings);
    ASSERT_TRUE(copy);
    TranscriberSteps showing(*copy);
    ASSERT_TRUE(showing.waitForStartPage()) << showing.why().toStdString();
    ASSERT_TRUE(showing.createUser("amb", "Anna Marie Berg Holm")) << showing.why().toStdString();
    SourceDocumentation ownWay = kRibe1845;
    ownWay.archiveMark = "FT-1845 Ribe 13";
    ASSERT_TRUE(showing.documentTranscription(ownWay)) << showing.why().toStdString();

    ASSERT_TRUE(holding.openForEntry(kHouseholds)) << holding.why().toStdString();
    ASSERT_TRUE(holding.typeRecord(kHouseholds, {{4, "1845"}, {5, "Aholdersted"}, {6, "1"}})) << holding.why().toStdString();
    const std::string databaseHeld = readFile(database);

    ASSERT_TRUE(copy->click(QStringLiteral("c%1").arg(dlg142::IndtastningEtc)));
    const QStringList told = boxesAnswered(*copy);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    const QRegularExpression shownOnly("^Databasen " + QRegularExpression::escape(QString::fromStdString(database.string())) +
                                       " er i brug af et andet program \\(VURN_cenA, proces \\d+\\)\\.[\\r\\n]Jeg viser, "
                                       "hvad den indeholder, men intet kan gemmes i den, f\u00F8r det andet program har "
                                       "lukket den\\.$");
    EXPECT_TRUE(shownOnly.match(told.front()).hasMatch()) << told.front().toStdString();
    ASSERT_TRUE(showing.selectGroup(kHouseholds)) << showing.why().toStdString();
    for (const int id : {dlg101::Ny, dlg101::Ret, dlg101::Slet, dlg101::Indsaet, dlg101::Gem}) {
        EXPECT_FALSE(copy->read(QStringLiteral("c%1").arg(id))["enabled"].toBool()) << id;
    }
    // Typed over the record shown, nothing is saved, and nothing stops the way back.
    ASSERT_TRUE(showing.typeFields(kHouseholds, {{5, "Bshownsted"}}) && showing.pressKey("Tab")) << showing.why().toStdString();
    EXPECT_TRUE(copy->box().isEmpty()) << copy->box()["text"].toString().toStdString();
    EXPECT_EQ(readFile(database), databaseHeld);
    // The holder goes on: its lists now hold what the copy's never saw.
    ASSERT_TRUE(holding.typeRecord(kHouseholds, {{4, "1845"}, {5, "Alatersted"}, {6, "2"}})) << holding.why().toStdString();
    const std::string databaseHeldLater = readFile(database);

    const auto holderEnds = [&] {
        ASSERT_TRUE(holding.leaveNewRecord() && holding.backToStartPage() && holding.exitProgram()) << holding.why().toStdString();
    };
    const auto copyEnds = [&] {
        const std::vector<std::string> copiesBefore = backupCopiesOf(folder);
        ASSERT_TRUE(showing.backToStartPage() && showing.exitProgram()) << showing.why().toStdString();
        EXPECT_EQ(copy->exitCode(), 0);
        EXPECT_EQ(backupCopiesOf(folder).size(), copiesBefore.size());
        EXPECT_TRUE(backupCopiesOf(folder) == copiesBefore);
    };
    if (holderEndsFirst) {
        holderEnds();
        const std::string holdersNames = readFile(names);
        const std::string databaseLeft = readFile(database);
        EXPECT_NE(holdersNames.find("\r\nAlatersted\r\nAholdersted\r\n"), std::string::npos) << holdersNames;
        copyEnds();
        EXPECT_EQ(readFile(names), holdersNames);
        EXPECT_EQ(readFile(database), databaseLeft);
    } else {
        copyEnds();
        EXPECT_FALSE(std::filesystem::exists(names));  // the holder writes it when it leaves the entry
        EXPECT_EQ(readFile(database), databaseHeldLater);
        holderEnds();
        // the holder's exit makes the one generation there is: the file as it left it
        EXPECT_TRUE(backupCopiesOf(folder) == std::vector<std::string>{readFile(database)});
        const std::string holdersNames = readFile(names);
        EXPECT_NE(holdersNames.find("\r\nAlatersted\r\nAholdersted\r\n"), std::string::npos) << holdersNames;
        EXPECT_EQ(holdersNames.find("Bshownsted"), std::string::npos) << holdersNames;
    }
}

INSTANTIATE_TEST_SUITE_P(EndingOrder, ShownOnlyCopy, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("HolderEndsFirst") : std::string("CopyEndsFirst");
                         });

}  // namespace
}  // namespace vurn::test
