// A names file that cannot be written (a read-only data folder, a full disk; here its temporary
// file's place taken by a folder), on the real VURN_cenA driven by keys: "Af&bryd" only drops the
// record being typed and writes nothing; "Til&bage" and "Afslut programmet" each say once that
// the file could not be saved and do what they say.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <filesystem>

#include "dialogs/d142.h"
#include "driver/driven_program.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

const SourceDocumentation kRibe1845{"k1845", "CEN-1845-Personer", "Ribe", "FT-1845 Ribe 12", "AMB", ""};

// The message boxes shown within a second of a key, each answered with Enter.
QStringList boxesAfter(driver::DrivenProgram& program, TranscriberSteps& steps, const QString& key) {
    QStringList told;
    if (!steps.pressKey(key)) return {"<" + key + " not pressed>"};
    for (;;) {
        QJsonObject box;
        if (!program.waitFor([&] { return !(box = program.box()).isEmpty(); }, 1000)) return told;
        told << box["text"].toString();
        if (!program.key("Return")) return told;
        program.waitFor([&] { return program.box()["text"] != box["text"]; }, 1000);
    }
}

TEST(NamesFileTrouble, EachPressTellsOnceAndDoesWhatItSays) {
    TempFolder folder;
    TempFolder settings;
    driver::DrivenProgram program({.program = VURN_PROGRAM, .arguments = {},
                                   .folder = QString::fromStdString(folder.path().string()),
                                   .configHome = QString::fromStdString(settings.path().string())});
    ASSERT_TRUE(program.start()) << program.lastError().toStdString();
    TranscriberSteps steps(program);
    ASSERT_TRUE(steps.firstTranscriptionOpened(kRibe1845, kHouseholds)) << steps.why().toStdString();
    // the place typed is remembered: the names file has something to keep
    ASSERT_TRUE(steps.typeRecord(kHouseholds, {{4, "1845"}, {5, "Kolding"}, {6, "1"}})) << steps.why().toStdString();
    const std::filesystem::path blocker = folder.path() / "K1845.nam.tmp";
    std::filesystem::create_directory(blocker);
    const QString notSaved = QString::fromStdString("Navnefilen " + (folder.path() / "K1845.nam").string() +
                                                    " kunne ikke gemmes (");
    const auto onlyNotSaved = [&notSaved](const QStringList& told) {
        return told.size() == 1 && told[0].startsWith(notSaved);
    };
    const auto startPageShown = [&program] {
        return program.read(QStringLiteral("c%1").arg(dlg142::Brugerdata)).value("ok").toBool();
    };

    const QStringList dropped = boxesAfter(program, steps, "Alt+B");
    EXPECT_TRUE(dropped.isEmpty()) << "Af&bryd: " << dropped.join(" | ").toStdString();
    EXPECT_EQ(steps.shownRecordNumber(), "1");
    EXPECT_FALSE(startPageShown());

    const QStringList back = boxesAfter(program, steps, "Alt+B");
    EXPECT_TRUE(onlyNotSaved(back)) << back.join(" | ").toStdString();
    EXPECT_TRUE(program.waitFor(startPageShown)) << "Til&bage";

    ASSERT_TRUE(program.click(QStringLiteral("c%1").arg(dlg142::AfslutProgrammet)));
    QJsonObject box;
    ASSERT_TRUE(program.waitFor([&] { return !(box = program.box()).isEmpty(); }));
    EXPECT_TRUE(box["text"].toString().startsWith(notSaved)) << box["text"].toString().toStdString();
    ASSERT_TRUE(program.key("Return"));
    EXPECT_TRUE(program.finished()) << "Afslut programmet";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "K1845.nam"));
    std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace vurn::test
