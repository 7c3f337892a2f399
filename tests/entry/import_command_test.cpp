// The start page's "Import" on the shipped census edition: a transcription of households and
// their persons exported and imported again as the user does it, and packages that must be
// refused without leaving anything behind.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <fstream>

#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d196.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/open_window.h"
#include "entry/user_profiles.h"
#include "interchange/package_input.h"
#include "entry_program.h"
#include "platform/qt_text.h"
#include "store/block_file.h"
#include "support/modal_answer.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"
#include "support/this_program.h"

namespace vurn::test {
namespace {

constexpr int kHouseholds = 3;
constexpr int kPersons = 4;
constexpr int kImportBem = 23;  // "Importbemærkning" of the documentation

std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.startEntryInGroup("k1845", "CEN-1845-Personer", kHouseholds));
        program.typeHouseholdsWithPersons(
            kHouseholds, kPersons,
            {{{{4, "1845"}, {5, "Ribe"}, {6, "41"}, {9, "Skole; \"gammel\"\\nord"}},
              {{{6, "Hans \"Store\" Jensen"}, {8, "40"}, {14, "3 feb 1805"}}, {{6, "Maren"}, {8, "38"}}}},
             {{}, {{{6, "Ole"}, {8, "50"}}}}});  // household 42
        program.pressFrame(dlg101::Tilbage);
        program.boxes.clear();
    }

    std::filesystem::path exportPackage() {
        answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::DefaultEksport); });
        program.press(program.startPage(), dlg142::Eksport);
        program.boxes.clear();
        return program.startFolderPath() / "K1845.zip";
    }

    // "Import", Yes to the question of the program's own data, and the package chosen in the
    // file dialog; then the answers given to the boxes that follow.
    void importPackage(const std::filesystem::path& package, std::vector<BoxAnswer> answers = {}) {
        program.boxes.answer(BoxAnswer::Yes);
        for (BoxAnswer answer : answers) program.boxes.answer(answer);
        answerNextModal([package](QWidget* dialog) { chooseFile(dialog, toQString(programPath(package))); });
        clickImport();
        EXPECT_EQ(pendingModalAnswers(), 0);
    }

    // A click on the start page's "Import" through the program's message loop and its filters.
    void clickImport() {
        ASSERT_TRUE(program.runMessageLoop());
        QWidget* button = dialogControl(program.startPage(), dlg142::Import);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
    }

    bool shown(const std::string& text) {
        const std::vector<std::string> texts = program.boxes.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The stored values a package carries: a person's first two stored values are copies of its
    // household's year and place, which the program computes when it reads the person.
    static std::vector<std::string> exchanged(int part, std::vector<std::string> values) {
        if (part == kPersons && values.size() >= 2) values.erase(values.begin(), values.begin() + 2);
        return values;
    }


    EntryProgram program;
};

TEST_F(ImportCommand, ARoundTripGivesASoundDatabaseWithTheSameValuesAndLinks) {
    const std::filesystem::path zip = exportPackage();
    ASSERT_TRUE(std::filesystem::exists(zip));
    // K1845 exists: No keeps it, and the package goes in as K1845a.
    importPackage(zip, {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok});
    EXPECT_TRUE(shown("K1845 importeres som K1845a")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(shown("Import gennemf\xF8rt"));
    EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());
    const std::filesystem::path original = program.startFolderPath() / "K1845.vdb";
    const std::filesystem::path imported = program.startFolderPath() / "K1845a.vdb";
    ASSERT_TRUE(std::filesystem::exists(imported));
    EXPECT_FALSE(std::filesystem::exists(program.startFolderPath() / "K1845a.import.vdb"));
    EXPECT_TRUE(wholeFileIsSound(imported, program.form()));
    EXPECT_EQ(std::string(trim(program.entry().TranscriptionNumber)), "K1845a");
    EXPECT_EQ(program.caption(program.startPage(), dlg142::Eksport), "&Eksport: K1845a");
    EXPECT_EQ(program.caption(program.startPage(), dlg142::StatusText),
              "Nu kan du indtaste data til K1845a\r eller v\xE6lge en anden indtastning ved tryk p\xE5 Dokumentation");

    for (int part : {kHouseholds, kPersons}) {
        const auto before = storedPosts(original, part);
        const auto after = storedPosts(imported, part);
        ASSERT_EQ(after.size(), before.size()) << part;
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(exchanged(part, after[k].values), exchanged(part, before[k].values)) << part << " " << k;
            EXPECT_EQ(after[k].nrX, before[k].nrX) << part << " " << k;
        }
    }
    // Each person names the household of the same place, and each household its first person.
    const auto households = storedPosts(imported, kHouseholds);
    const auto persons = storedPosts(imported, kPersons);
    const auto householdsBefore = storedPosts(original, kHouseholds);
    const auto personsBefore = storedPosts(original, kPersons);
    auto indexOf = [](const std::vector<StoredPost>& posts, std::int32_t block) {
        for (std::size_t k = 0; k < posts.size(); ++k) {
            if (posts[k].block == block) return static_cast<int>(k);
        }
        return -1;
    };
    for (std::size_t k = 0; k < persons.size(); ++k) {
        EXPECT_EQ(indexOf(households, persons[k].lkX), indexOf(householdsBefore, personsBefore[k].lkX)) << k;
    }
    for (std::size_t k = 0; k < households.size(); ++k) {
        EXPECT_EQ(indexOf(persons, households[k].lkX), indexOf(personsBefore, householdsBefore[k].lkX)) << k;
    }
    // The linking of the persons to their households is logged as the progress window shows it.
    const std::string linking = "Nu krydslinkes til " + std::string(trim(program.form().group(kPersons).groupTitle)) +
                                " fra: " + std::string(trim(program.form().group(kHouseholds).groupTitle));
    EXPECT_NE(program.logText().find(linking), std::string::npos) << program.logText();
    EXPECT_FALSE(shown("Sekvensfejl ved skrivning af databasepost"));
    // The documentation of K1845a tells where it came from.
    ASSERT_TRUE(LOOKUPDOC("K1845a"));
    EXPECT_NE(program.store().values.current.at(kImportBem).find("Import log:"), std::string::npos);
    EXPECT_NE(program.store().values.current.at(kImportBem).find("3 CEN-1845-Personer"), std::string::npos)
        << program.store().values.current.at(kImportBem);
}

// A package carries its users' data, not their ids: a user known here with the same data comes
// back under the id the user has, also where that id is not the initials of the name.
TEST_F(ImportCommand, AKnownUserComesBackUnderTheIdTheUserHas) {
    const int u = program.form().userGroup;
    const int d = program.form().docGroup;
    constexpr int kTranscriber = 13;
    program.press(program.startPage(), dlg142::Brugerdata);
    program.pressFrame(dlg101::Ny);
    program.type(u, 1, "MLA");
    program.type(u, 2, "Mette Lund");
    program.pressFrame(dlg101::Gem);
    program.press(program.startPage(), dlg142::DokumentationAfIndtastning);
    ASSERT_TRUE(LOOKUPDOC("K1845"));
    program.type(d, kTranscriber, "MLA");
    program.pressFrame(dlg101::Gem);
    ASSERT_TRUE(LOOKUPDOC("K1845"));
    ASSERT_EQ(std::string(trim(program.store().values.current.at(kTranscriber))), "MLA");
    ASSERT_TRUE(isWindowVisible(program.startPage().window));
    program.boxes.clear();

    importPackage(exportPackage(), {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok});
    EXPECT_TRUE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());
    ASSERT_TRUE(LOOKUPDOC("K1845a"));
    EXPECT_EQ(std::string(trim(program.store().values.current.at(kTranscriber))), "MLA");
    std::vector<std::string> ids;
    for (const std::string& id : storedUserIds(program.store())) ids.emplace_back(trim(id));
    EXPECT_EQ(ids, (std::vector<std::string>{"AMB", "MLA"}));
}

TEST_F(ImportCommand, YesReplacesTheTranscriptionAndKeepsABackupOfTheOldDatabase) {
    const std::filesystem::path zip = exportPackage();
    const std::filesystem::path database = program.startFolderPath() / "K1845.vdb";
    const std::vector<StoredPost> before = storedPosts(database, kPersons);
    ASSERT_EQ(before.size(), 3u);
    importPackage(zip, {BoxAnswer::Yes, BoxAnswer::Ok});
    EXPECT_TRUE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(wholeFileIsSound(database, program.form()));
    const std::vector<StoredPost> after = storedPosts(database, kPersons);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(exchanged(kPersons, after[k].values), exchanged(kPersons, before[k].values)) << k;
    EXPECT_TRUE(std::filesystem::exists(program.startFolderPath() / "K1845.vd1"));
    ASSERT_TRUE(LOOKUPDOC("K1845"));
    EXPECT_FALSE(std::filesystem::exists(program.startFolderPath() / "K1845a.vdb"));
}

TEST_F(ImportCommand, YesDoesNotReplaceATranscriptionAnotherProgramWrites) {
    const std::filesystem::path zip = exportPackage();
    const std::filesystem::path database = program.startFolderPath() / "K1845.vdb";
    program.press(program.startPage(), dlg142::Brugerdata);  // the project base in the transcription's place
    program.pressFrame(dlg101::Tilbage);
    std::unique_ptr<BlockFile> otherProgram;
    ASSERT_TRUE(posixFileSystem().open(programPath(database), OpenMode::ReadWrite, otherProgram).ok());
    const std::string before = readFile(database);
    importPackage(zip, {BoxAnswer::Yes, BoxAnswer::Ok});
    EXPECT_TRUE(shown("Databasen " + programPath(database) + " er i brug af et andet program (" + thisProgramAsHolder() +
                      ").\rDen kan ikke erstattes af den importerede database, f\xF8r det andet program har lukket "
                      "den."))
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_FALSE(shown("Import gennemf\xF8rt"));
    EXPECT_EQ(readFile(database), before);
    EXPECT_TRUE(LOOKUPDOC("K1845"));  // its documentation stays
}

// The transcription a package would replace cannot be kept as its backup copy (a folder stands
// where the copy is made): it is not replaced, its documentation stays, and the user is told why.
TEST_F(ImportCommand, YesDoesNotReplaceATranscriptionThatCannotBeBackedUp) {
    const std::filesystem::path zip = exportPackage();
    const std::filesystem::path database = program.startFolderPath() / "K1845.vdb";
    ASSERT_FALSE(std::filesystem::exists(program.startFolderPath() / "K1845.vd1"));
    std::filesystem::create_directories(program.startFolderPath() / "K1845.vd1.tmp" / "in the way");
    const std::string before = readFile(database);
    importPackage(zip, {BoxAnswer::Yes, BoxAnswer::Ok});
    const std::vector<std::string> texts = program.boxes.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return startsWith(text, "Problemer med sikkerhedskopien - LastError= ") &&
               text.find("\rUden sikkerhedskopi erstatter jeg ikke " + programPath(database) + " - intet er importeret") !=
                   std::string::npos;
    })) << ::testing::PrintToString(texts);
    EXPECT_FALSE(shown("Import gennemf\xF8rt"));
    EXPECT_EQ(readFile(database), before);
    EXPECT_TRUE(LOOKUPDOC("K1845"));  // its documentation stays
    EXPECT_FALSE(std::filesystem::exists(program.startFolderPath() / "K1845.import.vdb"));
}

// A package beside the transcription it replaces, on a small disk that fills while the new
// database is built, at the backup copy of the old one, or not at all: the transcription is left
// as it was, or replaced whole with its old version as the newest backup copy; nothing is left
// beside it.
TEST_F(ImportCommand, OnADiskThatFillsTheTranscriptionIsTheOldOrTheWholeNewOne) {
    namespace fs = std::filesystem;
    const fs::path zip = exportPackage();
    const fs::path original = program.startFolderPath() / "K1845.vdb";
    const std::size_t persons = storedPosts(original, kPersons).size();
    const fs::path folder = program.startFolderPath() / "disk";
    SmallDisk disk(folder, 4 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path database = folder / "K1845.vdb";
    const std::string old = readFile(original);
    const auto oldBytes = static_cast<std::int64_t>(old.size());
    struct FillCase {
        const char* where;
        std::int64_t free;
        bool replaced;
        bool backupTold;  // the backup copy that could not be made is told
    };
    // The new database is about as large as the old one, and is built before the old one is
    // copied: room for one of them fills at the copy.
    const std::vector<FillCase> cases = {
        {"while the new database is built", oldBytes / 2, false, false},
        {"at the backup copy", oldBytes + 4096, false, true},
        {"not at all", 2 << 20, true, false},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.where);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        fs::copy_file(zip, folder / "K1845.zip");
        writeFile(database, old);
        leaveFree(folder, c.free);
        program.boxes.clear();
        importPackage(folder / "K1845.zip", {BoxAnswer::Yes, BoxAnswer::Ok});
        const std::vector<std::string> texts = program.boxes.texts();
        EXPECT_EQ(shown("Import gennemf\xF8rt"), c.replaced) << ::testing::PrintToString(texts);
        EXPECT_EQ(std::any_of(texts.begin(), texts.end(),
                              [](const std::string& text) { return startsWith(text, "Problemer med sikkerhedskopien"); }),
                  c.backupTold)
            << ::testing::PrintToString(texts);
        EXPECT_TRUE(wholeFileIsSound(database, program.form()));
        if (c.replaced) {
            EXPECT_EQ(storedPosts(database, kPersons).size(), persons);
            EXPECT_EQ(readFile(folder / "K1845.vd1"), old);
        } else {
            EXPECT_EQ(readFile(database), old);
        }
        EXPECT_FALSE(fs::exists(folder / "K1845.import.vdb"));
    }
}

TEST_F(ImportCommand, SingleFilesAreFoundFromAnyOfTheirDataFiles) {
    TempFolder elsewhere;
    answerNextModal([](QWidget* menu) { clickControl(menu, dlg196::EksporterSomEnkeltfiler); });
    answerNextModal([&elsewhere](QWidget* dialog) { chooseFile(dialog, toQString(programPath(elsewhere / "x.csv"))); });
    program.press(program.startPage(), dlg142::Eksport);
    program.boxes.clear();
    std::filesystem::path personsFile;
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "K1845dok.csv" && name != "K1845.csv") personsFile = entry.path();
    }
    ASSERT_FALSE(personsFile.empty());
    importPackage(personsFile, {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok});
    EXPECT_TRUE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(program.boxes.texts());
    const std::filesystem::path imported = elsewhere / "K1845a.vdb";
    EXPECT_TRUE(wholeFileIsSound(imported, program.form()));
    EXPECT_EQ(program.entry().DataFolder, programPath(elsewhere.path()) + "/");
    for (int part : {kHouseholds, kPersons}) {
        const auto before = storedPosts(program.startFolderPath() / "K1845.vdb", part);
        const auto after = storedPosts(imported, part);
        ASSERT_EQ(after.size(), before.size()) << part;
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(exchanged(part, after[k].values), exchanged(part, before[k].values)) << part << " " << k;
        }
    }
}

TEST_F(ImportCommand, CancelChangesNothing) {
    program.boxes.answer(BoxAnswer::Cancel);
    clickImport();
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"Import af VURN-data (ja) eller andre formater (nej)"});
    EXPECT_EQ(program.entry().ImportPhase, 1);
}

// The file dialog opens in the data folder, where the packages are, and proposes no name: the
// folder's own name is no package.
TEST_F(ImportCommand, ThePackageDialogOpensInTheDataFolderWithNoNameProposed) {
    const std::filesystem::path packages = program.startFolderPath() / "pkg";
    std::filesystem::create_directory(packages);
    program.entry().DataFolder = programPath(packages) + "/";
    QString folder;
    QString name = QStringLiteral("?");
    QStringList filters;
    program.boxes.answer(BoxAnswer::Yes);
    answerNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        folder = dialog->directory().absolutePath();
        if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = nameBox->text();
        filters = dialog->nameFilters();
        dialog->reject();
    });
    clickImport();
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(folder, toQString(programPath(packages)));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Zip-pakke (xxxx.zip) (*.zip)"), QStringLiteral("Dokumentfil (xxxxdoc.csv) (*.csv)")}));
    EXPECT_EQ(program.entry().ImportPhase, 1);
}

// The documentation member of a sound package, and its data member, for hostile variations.
struct SoundMembers {
    std::string documentation;
    std::string households;
    std::string persons;
    std::string personsName;
};

class PackageByHand : public ImportCommand {
protected:
    SoundMembers members() {
        const std::filesystem::path zip = exportPackage();
        SoundMembers m;
        ZipPackage package;
        EXPECT_TRUE(package.open(programPath(zip)).ok());
        MemberBuffer buffer;
        EXPECT_TRUE(package.load("K1845dok.csv", buffer).ok());
        m.documentation = buffer.bytes;
        EXPECT_TRUE(package.load("K1845.csv", buffer).ok());
        m.households = buffer.bytes;
        m.personsName = package.entries().at(2).name;
        EXPECT_TRUE(package.load(m.personsName, buffer).ok());
        m.persons = buffer.bytes;
        return m;
    }

    // Imports the package under the number K1845a and checks that nothing was made of it.
    void refused(const std::filesystem::path& zip, const std::string& expectedText) {
        const std::string numberBefore = program.entry().TranscriptionNumber;
        const std::vector<std::string> before = filesIn(program.startFolderPath());
        importPackage(zip, {BoxAnswer::No, BoxAnswer::Ok});
        const std::vector<std::string> texts = program.boxes.texts();
        EXPECT_FALSE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(texts);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(expectedText) != std::string::npos;
        })) << ::testing::PrintToString(texts);
        std::vector<std::string> after = filesIn(program.startFolderPath());
        after.erase(std::remove(after.begin(), after.end(), "hostile.zip"), after.end());
        std::vector<std::string> expected = before;
        expected.erase(std::remove(expected.begin(), expected.end(), "hostile.zip"), expected.end());
        EXPECT_EQ(after, expected);
        EXPECT_FALSE(LOOKUPDOC("K1845a"));
        EXPECT_EQ(program.entry().TranscriptionNumber, numberBefore);
        EXPECT_EQ(program.entry().DataFolder, programPath(program.startFolderPath()) + "/");
    }

    std::filesystem::path hostile() const { return program.startFolderPath() / "hostile.zip"; }
};

TEST_F(PackageByHand, TheDocumentationMemberIsFoundWhereverItLies) {
    const SoundMembers m = members();
    writeZip(hostile(), {{"K1845.csv", m.households}, {"K1845DOK.csv", m.documentation}, {m.personsName, m.persons}});
    program.boxes.clear();
    importPackage(hostile(), {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok});
    EXPECT_TRUE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(program.boxes.unscriptedCount(), 0);
    EXPECT_EQ(storedPosts(program.startFolderPath() / "K1845a.vdb", kPersons).size(), 3u);
}

TEST_F(PackageByHand, ADatabaseFileWithoutDocumentationIsNeverReplacedUnasked) {
    const SoundMembers m = members();
    writeZip(hostile(), {{"K1845dok.csv", m.documentation}, {"K1845.csv", m.households}, {m.personsName, m.persons}});
    const std::filesystem::path stray = program.startFolderPath() / "K1845a.vdb";
    { std::ofstream(stray) << "not a transcription of this project"; }
    program.boxes.clear();
    importPackage(hostile(), {BoxAnswer::No, BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok});
    EXPECT_TRUE(shown("Indtastningen K1845a findes allerede i databasen\rM\xE5 den overskrives?"));
    EXPECT_TRUE(shown("K1845 importeres som K1845b")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(readFile(stray), "not a transcription of this project");
    EXPECT_TRUE(wholeFileIsSound(program.startFolderPath() / "K1845b.vdb", program.form()));
}

TEST_F(PackageByHand, DataFilesThePartListDoesNotNameAreToldAbout) {
    const SoundMembers m = members();
    writeZip(hostile(), {{"K1845dok.csv", m.documentation},
                         {"K1845.csv", m.households},
                         {m.personsName, m.persons},
                         {"K1845ekstra.csv", m.persons}});
    program.boxes.clear();
    importPackage(hostile(), {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok, BoxAnswer::Ok});
    const std::vector<std::string> texts = program.boxes.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("ikke er importeret:\rK1845ekstra.csv") != std::string::npos;
    })) << ::testing::PrintToString(texts);
}

TEST_F(PackageByHand, ManyDataFilesNotImportedAreCountedAfterTheFirstFew) {
    const SoundMembers m = members();
    std::vector<std::pair<std::string, std::string>> zip = {
        {"K1845dok.csv", m.documentation}, {"K1845.csv", m.households}, {m.personsName, m.persons}};
    for (int k = 1; k <= 2000; ++k) zip.emplace_back("ekstra" + std::to_string(k) + ".csv", "x\r\n");
    writeZip(hostile(), zip);
    program.boxes.clear();
    importPackage(hostile(), {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok, BoxAnswer::Ok});
    EXPECT_TRUE(shown("Pakken indeholder datafiler, som dokumentationens liste over dele ikke n\xE6vner, og som ikke er "
                      "importeret:\rekstra1.csv\rekstra2.csv\rekstra3.csv\rekstra4.csv\rekstra5.csv\r... og 1995 filer mere"))
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(shown("Import gennemf\xF8rt"));
}

TEST_F(PackageByHand, AMemberNameLeadingOutOfTheFolderIsRefused) {
    const SoundMembers m = members();
    writeZip(hostile(), {{"K1845dok.csv", m.documentation}, {"../K1845.csv", m.households}});
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);
    answerNextModal([this](QWidget* dialog) { chooseFile(dialog, toQString(programPath(hostile()))); });
    clickImport();
    const std::vector<std::string> texts = program.boxes.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_NE(texts[1].find("../K1845.csv"), std::string::npos) << texts[1];
    EXPECT_FALSE(std::filesystem::exists(program.startFolderPath().parent_path() / "K1845.csv"));
    EXPECT_FALSE(shown("Import gennemf\xF8rt"));
}

TEST_F(PackageByHand, RowsWithAWrongControlNumberAreAllLoggedAndNothingIsImported) {
    SoundMembers m = members();
    // Persons 1 and 3 carry a control number that is not their running number.
    const std::string& persons = m.persons;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < persons.size();) {
        const std::size_t end = persons.find("\r\n", at);
        lines.push_back(persons.substr(at, end - at));
        at = end == std::string::npos ? persons.size() : end + 2;
    }
    ASSERT_GE(lines.size(), 4u);
    for (int k : {1, 3}) {
        std::string& record = lines[static_cast<std::size_t>(k)];
        const std::size_t end = record.rfind(";;");
        const std::size_t start = record.rfind(';', end - 1);
        record.replace(start + 1, end - start - 1, "9");
    }
    std::string changed;
    for (const std::string& l : lines) changed += l + "\r\n";
    writeZip(hostile(), {{"K1845dok.csv", m.documentation}, {"K1845.csv", m.households}, {m.personsName, changed}});
    program.boxes.clear();
    refused(hostile(), "Kontrolnummerfejl - fik nr. 9 forventede nr. 1");
    const std::string log = program.logText();
    EXPECT_NE(log.find("Kontrolnummerfejl - fik nr. 9 forventede nr. 1"), std::string::npos);
    EXPECT_NE(log.find("Kontrolnummerfejl - fik nr. 9 forventede nr. 3"), std::string::npos);
    EXPECT_TRUE(shown("Datafilen er ukomplet"));
}

// A person whose household number names no household of the package, or cannot be read at all,
// is imported unlinked, and the log names the person and the number.
struct HouseholdReferenceCase {
    const char* name;
    const char* household;  // the third person's household number in the package (Ole, of household 2)
    const char* logLine;
};

class UnknownHouseholdReference : public PackageByHand,
                                  public ::testing::WithParamInterface<HouseholdReferenceCase> {};

TEST_P(UnknownHouseholdReference, ThePersonIsImportedUnlinkedAndLogged) {
    SoundMembers m = members();
    const std::string ole = "\r\nK1845;CEN-1845-Personer;3;2;1;";
    const std::size_t at = m.persons.find(ole);
    ASSERT_NE(at, std::string::npos) << m.persons;
    m.persons.replace(at + ole.size() - 4, 1, GetParam().household);
    writeZip(hostile(), {{"K1845dok.csv", m.documentation}, {"K1845.csv", m.households}, {m.personsName, m.persons}});
    program.boxes.clear();
    importPackage(hostile(), {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok});
    EXPECT_TRUE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_NE(program.logText().find(GetParam().logLine), std::string::npos) << program.logText();
    const std::filesystem::path imported = program.startFolderPath() / "K1845a.vdb";
    EXPECT_TRUE(wholeFileIsSound(imported, program.form()));
    const std::vector<StoredPost> persons = storedPosts(imported, kPersons);
    ASSERT_EQ(persons.size(), 3u);
    EXPECT_EQ(persons[2].lkX, 0);
    EXPECT_EQ(persons[2].nrX, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, UnknownHouseholdReference,
    ::testing::Values(
        HouseholdReferenceCase{"NoSuchHousehold", "9",
                               "Import: post 3 henviser til post 9, som ikke findes - den er ikke l\xE6nket"},
        HouseholdReferenceCase{"TooLargeToRead", "99999999999999999999",
                               "Import: post 3 henviser til post 99999999999999999999, som ikke findes - den er "
                               "ikke l\xE6nket"}),
    [](const ::testing::TestParamInfo<HouseholdReferenceCase>& info) { return std::string(info.param.name); });

TEST_F(PackageByHand, ATrailerThatDisagreesWithTheColumnsIsRefused) {
    SoundMembers m = members();
    const std::size_t trailer = m.persons.find("\" ---------\";");
    ASSERT_NE(trailer, std::string::npos);
    m.persons.insert(trailer + 12, ";;");
    writeZip(hostile(), {{"K1845dok.csv", m.documentation}, {"K1845.csv", m.households}, {m.personsName, m.persons}});
    program.boxes.clear();
    refused(hostile(), "passer ikke til kolonnerne");
}

TEST_F(PackageByHand, AZipBombIsRefusedBeforeItIsUnpacked) {
    SoundMembers m = members();
    // 257 MB of blanks after the header: far over the cap, a few hundred kB packed.
    std::string bomb = m.households.substr(0, m.households.find("\r\n") + 2);
    bomb.append(257u * 1024 * 1024, ' ');
    writeZip(hostile(), {{"K1845dok.csv", m.documentation}, {"K1845.csv", bomb}, {m.personsName, m.persons}});
    program.boxes.clear();
    refused(hostile(), "mere end");
}

TEST_F(PackageByHand, ANumberThatCannotNameAFileIsRefused) {
    SoundMembers m = members();
    std::string documentation = m.documentation;
    const std::size_t number = documentation.find("\r\n\"K1845\"");
    ASSERT_NE(number, std::string::npos) << documentation;
    documentation.replace(number + 2, 7, "\"..\\K1\"");
    writeZip(hostile(), {{"..K1dok.csv", documentation}});
    program.boxes.clear();
    refused(hostile(), "kan ikke bruges som filnavn");
}

// A package whose part list names the households twice, with a second households file: the
// second file's records follow the first's in the part, so its record 1 is not the part's record
// 1. The user is told so once, and every record of both files is kept.
TEST_F(PackageByHand, APartListedTwiceIsToldAsASequenceFaultAndKeepsEveryRecord) {
    const SoundMembers m = members();
    std::string documentation = m.documentation;
    const std::size_t values = documentation.find("\r\n");
    const std::size_t persons = documentation.find("CEN-1845-Personer", values);
    ASSERT_NE(persons, std::string::npos) << documentation;
    documentation.insert(persons, "CEN-1845 ");
    writeZip(hostile(), {{"K1845dok.csv", documentation},
                         {"K1845.csv", m.households},
                         {"K1845cen.csv", m.households},
                         {m.personsName, m.persons}});
    program.boxes.clear();
    importPackage(hostile(), {BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok});
    const std::vector<std::string> texts = program.boxes.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Sekvensfejl ved skrivning af databasepost"), 1)
        << ::testing::PrintToString(texts);
    EXPECT_TRUE(shown("Import gennemf\xF8rt")) << ::testing::PrintToString(texts);
    const std::filesystem::path imported = program.startFolderPath() / "K1845a.vdb";
    EXPECT_TRUE(wholeFileIsSound(imported, program.form()));
    EXPECT_EQ(storedPosts(imported, kHouseholds).size(), 4u);
    EXPECT_EQ(storedPosts(imported, kPersons).size(), 3u);
}

// A data member whose check sum is wrong is refused for that alone, even where its damaged
// bytes seem to hold a format fault, and the households already written are not left behind.
TEST_F(PackageByHand, ADataMemberWithAWrongCheckSumIsRefusedForThatAlone) {
    SoundMembers m = members();
    const std::size_t trailer = m.persons.find("\" ---------\";");
    ASSERT_NE(trailer, std::string::npos);
    m.persons.insert(trailer, "K9999;x\r\n");
    writeZip(hostile(), {{"K1845dok.csv", m.documentation}, {"K1845.csv", m.households}, {m.personsName, m.persons}});
    std::string zip = readFile(hostile());
    const std::string local = std::string("PK\x03\x04", 4);
    const std::string central = std::string("PK\x01\x02", 4);
    const std::size_t localName = zip.find(local.substr(0, 4), zip.find(m.personsName) - 30);
    const std::size_t centralName = zip.rfind(central, zip.rfind(m.personsName));
    ASSERT_EQ(zip.compare(localName + 30, m.personsName.size(), m.personsName), 0);
    ASSERT_EQ(zip.compare(centralName + 46, m.personsName.size(), m.personsName), 0);
    zip[localName + 14] = static_cast<char>(zip[localName + 14] ^ 0x5A);
    zip[centralName + 16] = static_cast<char>(zip[centralName + 16] ^ 0x5A);
    { std::ofstream(hostile(), std::ios::binary | std::ios::trunc) << zip; }
    program.boxes.clear();
    refused(hostile(), m.personsName + " har en forkert kontrolsum");
    const std::vector<std::string> texts = program.boxes.texts();
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("Formatfejl"), std::string::npos) << text;
        EXPECT_NE(text, "Datafilen er ukomplet");
    }
}

}  // namespace
}  // namespace vurn::test
