// The start page's "Eksport" on the shipped census edition: the export menu as the user answers
// it, the package it writes, the export time written back and the start page's status line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <algorithm>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d196.h"
#include "entry_program.h"
#include "interchange/package_input.h"
#include "store/block_file.h"
#include "platform/qt_text.h"
#include "support/bad_sector.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

constexpr int kPersons1801 = 2;          // CEN-1801: one record per person, not linked
constexpr int kGroupOneExportTime = 11;  // "Eksporteret" of "Hovedvinduet"

QString buttonText(QWidget* dialog, int id) {
    auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("c%1").arg(id));
    return button != nullptr ? button->text() : QString();
}

std::vector<std::string> memberNames(const std::filesystem::path& zip) {
    ZipPackage package;
    std::vector<std::string> names;
    if (!package.open(programPath(zip)).ok()) return names;
    for (const ZipEntry& entry : package.entries()) names.push_back(entry.name);
    return names;
}

class ExportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k1801", "CEN-1801");
        program.openForEntry();
        program.selectTab(kPersons1801);
        program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Hans \"Store\" Jensen"}, {8, "21"}});
        program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Maren"}, {8, "19"}});
        program.pressFrame(dlg101::Tilbage);
        program.pressFrame(dlg101::Tilbage);
        program.boxes.clear();
    }

    // Presses "Eksport" and answers the menu with the button given, then the save dialog (when
    // one is given) with that path.
    void exportWith(int button, const std::filesystem::path& saveAs = {}) {
        answerNextModal([this, button](QWidget* menu) {
            caption = menu->windowTitle();
            defaultText = buttonText(menu, 4);
            clickControl(menu, button);
        });
        if (!saveAs.empty()) answerNextModal([saveAs](QWidget* dialog) { chooseFile(dialog, toQString(programPath(saveAs))); });
        program.press(program.startPage(), dlg142::Eksport);
        EXPECT_EQ(pendingModalAnswers(), 0);
    }

    std::string statusLine() { return program.caption(program.startPage(), dlg142::StatusLine); }

    EntryProgram program;
    QString caption;
    QString defaultText;
};

TEST_F(ExportCommand, TheDefaultExportWritesTheZipAndStampsTheTranscription) {
    exportWith(4);
    const std::filesystem::path zip = program.startFolderPath() / "K1801.zip";
    EXPECT_EQ(caption, QStringLiteral("Eksport af K1801 - Ribe"));
    // the button wraps its caption at blanks to its width: a long data folder goes on a line of
    // its own, and one with blanks in its name may wrap at them too
    const QString defaultStart = QStringLiteral("Eksportér indtastningen som K1801.zip\n\ntil datamappen:");
    EXPECT_TRUE(defaultText.startsWith(defaultStart)) << defaultText.toStdString();
    const QString shownFolder = defaultText.mid(defaultStart.size()).trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_EQ(shownFolder.toStdString(), toQString(program.entry().DataFolder).toStdString());
    EXPECT_EQ(memberNames(zip), (std::vector<std::string>{"K1801dok.csv", "K1801.csv"}));
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_EQ(statusLine(), "Indtastningen K1801 er eksporteret til " + programPath(zip));
    EXPECT_FALSE(isBlank(program.entry().Doc.Eksporttidspunkt));
    const std::vector<std::string> stamped = program.storedColumn("K1801.vdb", 1, kGroupOneExportTime);
    ASSERT_EQ(stamped.size(), 1u);
    EXPECT_EQ(stamped[0], std::string(trimRight(program.entry().Doc.Eksporttidspunkt)));
    EXPECT_FALSE(program.entry().ExportRunning);

    ZipPackage package;
    ASSERT_TRUE(package.open(programPath(zip)).ok());
    MemberBuffer data;
    ASSERT_TRUE(package.load("K1801.csv", data).ok());
    EXPECT_NE(data.bytes.find(";\"Hans \"\"Store\"\" Jensen\";"), std::string::npos);
    EXPECT_NE(data.bytes.find("\r\n\" ---------\";"), std::string::npos);
}

TEST_F(ExportCommand, AfbrydWritesNothing) {
    exportWith(2);
    EXPECT_TRUE(memberNames(program.startFolderPath() / "K1801.zip").empty());
    EXPECT_FALSE(program.entry().ExportRunning);
    EXPECT_TRUE(isBlank(program.entry().Doc.Eksporttidspunkt));
}

TEST_F(ExportCommand, AnotherFolderGetsZipAddedToANameWithoutExtension) {
    TempFolder elsewhere;
    exportWith(3, elsewhere / "pakke");
    EXPECT_EQ(memberNames(elsewhere / "pakke.zip"), (std::vector<std::string>{"K1801dok.csv", "K1801.csv"}));
}

TEST_F(ExportCommand, SingleFilesGoIntoTheFolderOfTheChosenName) {
    TempFolder elsewhere;
    exportWith(6, elsewhere / "ignored.csv");
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "K1801dok.csv"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "K1801.csv"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "ignored.csv"));
}

// One part with records: no part list; the question names all its records; "Fortryd" ends it.
TEST_F(ExportCommand, TheExtractOfTheOnlyPartAsksForTheNumberAndFortrydEndsIt) {
    QString question;
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::Ekstrakt); });
    answerNextModal([&question](QWidget* query) {
        auto* label = query->findChild<QLabel*>(QStringLiteral("c1228"));
        if (label != nullptr) question = label->text();
        clickControl(query, 2);
    });
    program.press(program.startPage(), dlg142::Eksport);
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(question.toStdString(), "Alle 2 poster med CEN-1801 i indtastningen K1801 Ribe udtr\u00E6kkes som:");
    EXPECT_TRUE(program.boxes.texts().empty());
    EXPECT_FALSE(program.entry().ExportRunning);
    EXPECT_FALSE(program.entry().ExportFlag);
}

TEST_F(ExportCommand, AReadFailureInTheMiddleLeavesNoPackageNoStampAndNoSuccessText) {
    const std::vector<StoredPost> persons = program.storedPosts("K1801.vdb", kPersons1801);
    ASSERT_EQ(persons.size(), 2u);
    // Once the transcription's file has been opened and then another one (the export counts the
    // records, looks the user up in the project base, and opens the transcription again to read
    // the records), a read of one of its blocks fails.
    bool openedBefore = false;
    bool armed = false;
    BadSectorFileSystem badSector(persons[1].block, [&](const std::string& path) {
        const bool transcription = std::filesystem::path(path).filename() == "K1801.vdb";
        if (!transcription && openedBefore) armed = true;
        if (transcription) openedBefore = true;
        return transcription && armed;
    });
    program.store().fileSystem = &badSector;
    exportWith(4);
    program.store().fileSystem = &posixFileSystem();
    const std::vector<std::string> texts = program.boxes.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Fejl ved l\xE6sning af databasen - eksporten er ukomplet"), texts.end());
    EXPECT_FALSE(std::filesystem::exists(program.startFolderPath() / "K1801.zip"));
    EXPECT_FALSE(std::filesystem::exists(program.startFolderPath() / "K1801.zip.tmp"));
    EXPECT_TRUE(isBlank(program.entry().Doc.Eksporttidspunkt));
    EXPECT_EQ(program.storedColumn("K1801.vdb", 1, kGroupOneExportTime), std::vector<std::string>{""});
    EXPECT_EQ(statusLine().find("er eksporteret"), std::string::npos);
}

// Households and their persons: two census parts in one package, with the cross references.
TEST(ExportCommandLinked, HouseholdsAndPersonsCarryEachOthersNumbers) {
    constexpr int kHouseholds = 3;
    constexpr int kPersons = 4;
    EntryProgram program;
    ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
    program.saveRecord({{4, "1845"}, {5, "Ribe"}, {6, "41"}});
    program.selectTab(kPersons);
    program.saveRecord({{6, "Hans"}, {8, "40"}});
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    program.boxes.clear();
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::DefaultEksport); });
    program.press(program.startPage(), dlg142::Eksport);
    const std::filesystem::path zip = program.startFolderPath() / "K1845.zip";
    const std::string personsMember = "K1845" + std::string(trim(program.shell().formWindows.groupId.at(kPersons))) + ".csv";
    ASSERT_EQ(memberNames(zip), (std::vector<std::string>{"K1845dok.csv", "K1845.csv", personsMember}));
    ZipPackage package;
    ASSERT_TRUE(package.open(programPath(zip)).ok());
    MemberBuffer households;
    MemberBuffer persons;
    ASSERT_TRUE(package.load("K1845.csv", households).ok());
    ASSERT_TRUE(package.load(personsMember, persons).ok());
    EXPECT_NE(households.bytes.find("\r\nK1845;CEN-1845;1;1;1;1845;\"Ribe\";41;"), std::string::npos) << households.bytes;
    EXPECT_NE(persons.bytes.find("\r\nK1845;CEN-1845-Personer;1;1;1;\"Hans\";"), std::string::npos)
        << persons.bytes;
}

}  // namespace
}  // namespace vurn::test
