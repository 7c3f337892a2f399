// Files that change under the running program: a transcription removed or replaced while it is
// open comes back with everything saved in it, and a database that cannot be written is shown
// as it is, with a message naming it, instead of looking empty.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include "core/message_boxes.h"
#include "core/system_path.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "entry_program.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"
#include "store/block_file.h"
#include "store/block_format.h"
#include "support/modal_answer.h"
#include "support/this_program.h"

namespace vurn::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr int kPersons1801 = 2;
constexpr int kNameField = 6;
constexpr int kAgeField = 8;
constexpr int kStoredName = 5;
constexpr int kUserName = 2;

// The refusals a user who is not the superuser meets: a file without write permission, or a
// new file in a folder without it, is not opened for writing. The superuser writes anyway, so
// a run as root meets them through this file system instead.
class PermissionsOfAUser : public BlockFileSystem {
public:
    Status fileSize(const std::string& path, std::int64_t& bytes) override { return disk_.fileSize(path, bytes); }
    Status pathIdentity(const std::string& path, FileIdentity& id) override { return disk_.pathIdentity(path, id); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        std::error_code error;
        const fs::path onDisk = systemPath(path);
        const fs::path checked = fs::exists(onDisk, error) ? onDisk : onDisk.parent_path();
        const fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if (mode != OpenMode::ReadOnly && (fs::status(checked, error).permissions() & writeBits) == fs::perms::none) {
            return Status::ioError(EACCES, "open: Permission denied");
        }
        return disk_.open(path, mode, file);
    }

private:
    BlockFileSystem& disk_ = posixFileSystem();
};

void makeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

class FileTrouble : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code error;
        for (const char* name : {"K1801.vdb", "cenA_Projekt.vdb"}) {
            fs::permissions(folder() / name, fs::perms::owner_write, fs::perm_options::add, error);
        }
        fs::permissions(folder(), fs::perms::owner_write, fs::perm_options::add, error);
    }
    fs::path folder() const { return program.startFolderPath(); }
    fs::path database() const { return folder() / "K1801.vdb"; }
    // The database as the program names it in its messages and opens it.
    std::string databaseName() const { return programPath(database()); }
    void typePerson(const std::string& name) {
        program.saveRecord({{2, "1801"}, {3, "Ribe"}, {4, "1"}, {kNameField, name}, {kAgeField, "40"}});
    }
    Names storedNames() { return program.storedColumn("K1801.vdb", kPersons1801, kStoredName); }
    // The persons' tab opened for entry on a transcription that cannot be written: the user is
    // told why when it opens, its `count` records are shown (the last, `lastName`, in the form),
    // and a new person's save is refused, saying `why`, the typed record kept to be saved later.
    void expectShownButNotSaved(const std::string& told, int count, const std::string& lastName,
                                const std::string& why = "filen er kun \xE5" "bnet til l\xE6sning") {
        program.boxes.clear();
        program.openForEntry();
        program.selectTab(kPersons1801);
        EXPECT_EQ(program.boxes.texts(), Names{told});
        EXPECT_EQ(program.store().cursors.at(kPersons1801).recordCount, count);
        EXPECT_EQ(program.text(kPersons1801, kNameField), lastName);  // the last record, as always
        expectNoCommandThatWrites();

        // A road past the greyed buttons meets the refusal.
        program.boxes.clear();
        program.pressFrame(dlg101::Ny);
        typePerson("Niels Nielsen");
        EXPECT_EQ(program.boxes.texts(),
                  Names{"Jeg kan ikke gemme i " + databaseName() + ": " + why + ".\rPosten er ikke gemt."});
        EXPECT_EQ(program.text(kPersons1801, kNameField), "Niels Nielsen");  // still there to be saved later
    }
    // A file only shown offers no command that writes: "&Ny", "&Ret", "Slet", "&Indsæt" and
    // "&Gem" are greyed.
    void expectNoCommandThatWrites() {
        for (const int id : {dlg101::Ny, dlg101::Ret, dlg101::Slet, dlg101::Indsaet, dlg101::Gem}) {
            EXPECT_FALSE(program.enabled(program.frame(), id)) << id;
        }
    }
    // Alt and a letter, as the user presses it in the window in front.
    void altKey(Qt::Key letter) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, letter, Qt::AltModifier);
    }
    // The start page's restore list as the dialog shows it, left with "Fortryd".
    std::vector<std::string> restoreList() {
        std::vector<std::string> lines;
        answerNextModal([&](QWidget* w) {
            auto* list = w->findChild<QListWidget*>(QStringLiteral("c1057"));
            for (int row = 0; list != nullptr && row < list->count(); ++row) {
                lines.push_back(fromQString(list->item(row)->text()));
            }
            clickControl(w, 2);
        });
        program.press(program.startPage(), dlg142::Sikkerhedskopier);
        return lines;
    }

    EntryProgram program;
};

// "Databasen <path> er blevet slettet, mens programmet havde den åben. Jeg har lagt den tilbage ..."
std::string removedMessage(const std::string& path) {
    return "Databasen " + path +
           " er blevet slettet, mens programmet havde den \xE5" "ben.\rJeg har lagt den tilbage med alt, hvad der var "
           "gemt i den, s\xE5 intet er tabt.";
}

TEST_F(FileTrouble, ARemovedTranscriptionComesBackAtTheNextSaveAndWhenItIsClosed) {
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    typePerson("Hans Jensen");

    // The next save: the file is put back before the record is written.
    fs::remove(database());
    typePerson("Maren Hansdatter");
    EXPECT_EQ(program.boxes.texts(), Names{removedMessage(databaseName())});
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen", "Maren Hansdatter"}));

    // Back to the start page and on to the users: the transcription is closed, put back first.
    typePerson("Niels Nielsen");
    fs::remove(database());
    program.boxes.clear();
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::Brugerdata);
    EXPECT_EQ(program.boxes.texts(), Names{removedMessage(databaseName())});
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen", "Maren Hansdatter", "Niels Nielsen"}));
}

TEST_F(FileTrouble, ARemovedTranscriptionComesBackAtTheExitAndItsCopiesStayOnTheRestoreList) {
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    typePerson("Hans Jensen");
    fs::remove(database());
    program.exit();
    EXPECT_EQ(program.boxes.texts(), Names{removedMessage(databaseName())});
    EXPECT_EQ(storedNames(), Names{"Hans Jensen"});
    EXPECT_EQ(readFile(folder() / "K1801.vd1"), readFile(database()));

    fs::remove(database());
    ASSERT_TRUE(program.start());
    const std::vector<std::string> lines = restoreList();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Nr\t    Backupfil\t      fra");
    EXPECT_EQ(lines[2].rfind(" 1\t" + programPath(folder() / "K1801.vd1") + "\t", 0), 0u) << lines[2];
}

TEST_F(FileTrouble, AReplacedTranscriptionComesBackAndTheFileInItsPlaceIsKeptAsACopy) {
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    typePerson("Hans Jensen");
    // A sync tool puts its own version in the file's place: the file as it was before the save.
    const std::string older = readFile(database());
    typePerson("Maren Hansdatter");
    writeFile(folder() / "K1801.sync", older);
    fs::rename(folder() / "K1801.sync", database());

    program.pressFrame(dlg101::Ny);
    typePerson("Niels Nielsen");
    EXPECT_EQ(program.boxes.texts(),
              Names{"Databasen " + databaseName() +
                    " er blevet erstattet af en anden fil, mens programmet havde den \xE5" "ben.\rJeg har lagt den "
                    "tilbage med alt, hvad der var gemt i den, s\xE5 intet er tabt.\rDen anden fil er gemt som "
                    "sikkerhedskopi " + programPath(folder() / "K1801.vd1") + "."});
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen", "Maren Hansdatter", "Niels Nielsen"}));
    EXPECT_EQ(readFile(folder() / "K1801.vd1"), older);
}

TEST_F(FileTrouble, AWriteProtectedTranscriptionShowsItsRecordsAndSaysWhyNothingIsSaved) {
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    typePerson("Hans Jensen");
    typePerson("Maren Hansdatter");
    program.exit();
    makeReadOnly(database());
    const std::string before = readFile(database());

    ASSERT_TRUE(program.start());
    PermissionsOfAUser permissions;
    program.store().fileSystem = &permissions;
    expectShownButNotSaved("Jeg kan ikke skrive i " + databaseName() +
                               ": der er ikke skriveadgang til filen eller mappen (skrivebeskyttet).\rJeg viser, hvad "
                               "den indeholder, men intet kan gemmes, f\xF8r filen kan skrives.",
                           2, "Maren Hansdatter");
    EXPECT_EQ(readFile(database()), before);
}

TEST_F(FileTrouble, ATranscriptionAnotherProgramWritesIsShownWithThatProgramNamedAndNothingIsSavedInIt) {
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    typePerson("Hans Jensen");
    program.exit();
    ASSERT_TRUE(program.start());
    const std::string before = readFile(database());

    // Another program holds the transcription for writing: a handle of its own on the file.
    std::unique_ptr<BlockFile> other;
    ASSERT_TRUE(posixFileSystem().open(databaseName(), OpenMode::ReadWrite, other).ok());
    expectShownButNotSaved("Databasen " + databaseName() + " er i brug af et andet program (" + thisProgramAsHolder() +
                               ").\rJeg viser, hvad den indeholder, men intet kan gemmes i den, f\xF8r det andet "
                               "program har lukket den.",
                           1, "Hans Jensen", "filen er i brug af et andet program (" + thisProgramAsHolder() + ")");
    EXPECT_EQ(readFile(database()), before);

    // The other program closes it; the next opening is for writing, and the save lands.
    ASSERT_TRUE(other->close().ok());
    program.pressFrame(dlg101::Tilbage);
    program.pressFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::Brugerdata);  // the project base in its place
    program.pressFrame(dlg101::Tilbage);
    program.boxes.clear();
    program.openForEntry();
    program.selectTab(kPersons1801);
    program.pressFrame(dlg101::Ny);
    typePerson("Niels Nielsen");
    EXPECT_EQ(program.boxes.texts(), Names{});
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen", "Niels Nielsen"}));
}

// Another program renames its own file over the transcription's path and holds it while this
// program has the transcription open: the next save gives way, keeps the program's file aside
// as K1801.vdk and shows that copy for the rest of this opening, offering nothing that writes.
// The next opening ("Til&bage", then Alt+I on the start page) reaches the file the path names:
// shown, and told so, while the other program holds it; for writing once it has let go.
TEST_F(FileTrouble, AfterGivingWayTheNextOpeningReachesTheFileThePathNames) {
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    ASSERT_TRUE(program.runMessageLoop());
    const auto typePersonByKeys = [&](const std::string& name) {
        for (const auto& [field, text] : RecordFields{{2, "1801"}, {3, "Ribe"}, {4, "1"}, {kNameField, name}, {kAgeField, "40"}}) {
            program.typeAndLeave(kPersons1801, field, text);
        }
        altKey(Qt::Key_G);
    };
    typePersonByKeys("Hans Jensen");
    const std::string othersFile = readFile(database());  // the other program's copy: Hans alone
    typePersonByKeys("Maren Hansdatter");
    writeFile(folder() / "K1801.incoming", othersFile);
    fs::rename(folder() / "K1801.incoming", database());
    std::unique_ptr<BlockFile> other;
    ASSERT_TRUE(posixFileSystem().open(databaseName(), OpenMode::ReadWrite, other).ok());

    program.boxes.clear();
    typePersonByKeys("Niels Nielsen");
    const std::string kept = programPath(folder() / "K1801.vdk");
    const std::string holder = "(" + thisProgramAsHolder() + ")";
    ASSERT_EQ(program.boxes.texts().size(), 2u) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_NE(program.boxes.texts()[0].find("er gemt som " + kept + "."), std::string::npos);
    altKey(Qt::Key_B);  // "Af&bryd" of the person not saved
    ASSERT_TRUE(waitUntil([&] { return program.entry().EditMode.at(kPersons1801) == RecordMode::browse; }));
    EXPECT_EQ(program.store().cursors.at(kPersons1801).recordCount, 2);  // the copy kept aside
    expectNoCommandThatWrites();
    EXPECT_EQ(program.storedColumn("K1801.vdk", kPersons1801, kStoredName), (Names{"Hans Jensen", "Maren Hansdatter"}));

    const auto openAgain = [&] {
        program.boxes.clear();
        altKey(Qt::Key_B);  // "Til&bage" to the start page
        ASSERT_TRUE(waitUntil([&] { return program.entry().currentGroup == 0; }));
        altKey(Qt::Key_I);  // "&Indtastning etc."
        ASSERT_TRUE(waitUntil([&] { return program.entry().currentGroup > 0; }));
        program.selectTab(kPersons1801);
    };
    openAgain();
    EXPECT_EQ(program.boxes.texts(),
              Names{"Databasen " + databaseName() + " er i brug af et andet program " + holder +
                    ".\rJeg viser, hvad den indeholder, men intet kan gemmes i den, f\xF8r det andet program har "
                    "lukket den."});
    EXPECT_EQ(program.store().cursors.at(kPersons1801).recordCount, 1);  // the file the path names
    expectNoCommandThatWrites();
    EXPECT_EQ(readFile(database()), othersFile);

    ASSERT_TRUE(other->close().ok());
    openAgain();
    EXPECT_EQ(program.boxes.texts(), Names{});
    EXPECT_EQ(program.store().cursors.at(kPersons1801).recordCount, 1);
    EXPECT_TRUE(program.enabled(program.frame(), dlg101::Ny));
    altKey(Qt::Key_N);
    typePersonByKeys("Niels Nielsen");
    EXPECT_EQ(program.boxes.texts(), Names{});
    EXPECT_EQ(storedNames(), (Names{"Hans Jensen", "Niels Nielsen"}));
    EXPECT_EQ(program.storedColumn("K1801.vdk", kPersons1801, kStoredName), (Names{"Hans Jensen", "Maren Hansdatter"}));
}

// The first opening in a run mends a broken chain end; in a file that cannot be written the
// mend cannot be made, and the user is not told that it was.
TEST_F(FileTrouble, AChainEndThatCannotBeMendedIsNotSaidToBeMended) {
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    typePerson("Hans Jensen");
    program.exit();
    ASSERT_TRUE(program.start());  // its start checks the last transcription whole
    PermissionsOfAUser permissions;
    program.store().fileSystem = &permissions;
    {
        std::unique_ptr<BlockFile> file;
        ASSERT_TRUE(posixFileSystem().open(databaseName(), OpenMode::ReadWrite, file).ok());
        BlockBytes bytes;
        ASSERT_TRUE(file->readBlock(kPersons1801 + 1, bytes).ok());
        const std::int32_t lastPerson = decodeBlock(bytes).lkLast();
        ASSERT_TRUE(file->readBlock(lastPerson, bytes).ok());
        RecordBlock post = decodeBlock(bytes);
        post.next() = 0;  // a broken end
        ASSERT_TRUE(file->writeBlock(lastPerson, encodeBlock(post)).ok());
        ASSERT_TRUE(file->close().ok());
    }
    makeReadOnly(database());
    const std::string before = readFile(database());

    program.boxes.clear();
    program.openForEntry();
    program.selectTab(kPersons1801);
    ASSERT_FALSE(program.boxes.texts().empty());
    EXPECT_EQ(program.boxes.texts().back(), "Reparationen lykkedes ikke");
    EXPECT_EQ(readFile(database()), before);
}

TEST_F(FileTrouble, AWriteProtectedProjectBaseShowsItsUsersAndSaysWhyANewOneIsNotSaved) {
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    const fs::path projectBase = folder() / "cenA_Projekt.vdb";
    makeReadOnly(projectBase);
    const std::string before = readFile(projectBase);
    PermissionsOfAUser permissions;
    program.store().fileSystem = &permissions;

    program.pressFrame(dlg101::Tilbage);
    program.press(program.startPage(), dlg142::Brugerdata);  // "&Brugerdata" reopens the project base
    const int users = program.form().userGroup;
    EXPECT_EQ(program.boxes.texts(),
              Names{"Jeg kan ikke skrive i " + programPath(projectBase) +
                    ": der er ikke skriveadgang til filen eller mappen (skrivebeskyttet).\rJeg viser, hvad den "
                    "indeholder, men intet kan gemmes, f\xF8r filen kan skrives."});
    EXPECT_EQ(program.store().cursors.at(users).recordCount, 1);
    EXPECT_EQ(program.text(users, kUserName), "Anna Marie Berg Holm");

    program.boxes.clear();
    program.pressFrame(dlg101::Ny);
    program.type(users, kUserName, "Peter Hansen");
    program.pressFrame(dlg101::Gem);
    ASSERT_FALSE(program.boxes.texts().empty());
    EXPECT_EQ(program.boxes.texts().back(),
              "Jeg kan ikke gemme i " + programPath(projectBase) +
                  ": filen er kun \xE5" "bnet til l\xE6sning.\rPosten er ikke gemt.");
    EXPECT_EQ(readFile(projectBase), before);
}

TEST_F(FileTrouble, AWriteProtectedProjectBaseAtTheStartIsShownAsAProject) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser opens write-protected files for writing at the start";
    ASSERT_TRUE(program.startEntryInGroup("k1801", "CEN-1801", kPersons1801));
    program.exit();
    const fs::path projectBase = folder() / "cenA_Projekt.vdb";
    makeReadOnly(projectBase);
    program.boxes.clear();
    ASSERT_TRUE(program.start());
    EXPECT_EQ(program.boxes.texts(),
              Names{"Jeg kan ikke skrive i " + programPath(projectBase) +
                    ": der er ikke skriveadgang til filen eller mappen (skrivebeskyttet).\rJeg viser, hvad den "
                    "indeholder, men intet kan gemmes, f\xF8r filen kan skrives."});
    EXPECT_EQ(program.store().cursors.at(program.form().userGroup).recordCount, 1);
    EXPECT_TRUE(program.enabled(program.startPage(),
                                dlg142::IndtastningEtc));  // "&Indtastning" of the documented transcription
}

TEST_F(FileTrouble, ANewTranscriptionInAWriteProtectedFolderSaysWhyNothingIsSaved) {
    ASSERT_TRUE(program.start());
    program.createUserAndDocumentation("k1801", "CEN-1801");
    makeReadOnly(folder());
    PermissionsOfAUser permissions;
    program.store().fileSystem = &permissions;
    program.boxes.clear();
    program.openForEntry();
    program.selectTab(kPersons1801);
    // Opening copies the documentation into the first part's record, which cannot be saved either.
    const std::string unsaved = "Jeg kan ikke gemme i " + databaseName() +
                                ": databasen kunne ikke \xE5" "bnes.\rPosten er ikke gemt.";
    EXPECT_EQ(program.boxes.texts(),
              (Names{"Jeg kan ikke oprette " + databaseName() +
                         ": der er ikke skriveadgang til filen eller mappen (skrivebeskyttet).\rIntet kan gemmes, "
                         "f\xF8r der kan skrives i mappen.",
                     unsaved}));

    program.boxes.clear();
    typePerson("Hans Jensen");
    EXPECT_EQ(program.boxes.texts(), Names{unsaved});
    EXPECT_FALSE(fs::exists(database()));
}

}  // namespace
}  // namespace vurn::test
