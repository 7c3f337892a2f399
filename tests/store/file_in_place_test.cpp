// A database removed or replaced under the open file, on the real file system: when it cannot be
// put back (its whole folder is gone), nothing more is written to a file that no folder holds,
// and the user is told why; a file put in its place never costs a real older version its place
// among the nine backup copies; and a file in its place that another program holds for writing
// is never renamed over.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/installed_state.h"
#include "core/system_path.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/file_in_place.h"
#include "store/store_fixture.h"
#include "store/write_record.h"
#include "support/temp_folder.h"
#include "support/this_program.h"

namespace vurn {
namespace {

namespace fs = std::filesystem;

class DatabaseInPlace : public ::testing::Test {
protected:
    void SetUp() override {
        host.data = test::programPath(folder / "data") + "/";
        fs::create_directory(folder / "data");
        store.host = &host;
        previous_ = install<StoreState>(&store);
        test::writeFile(systemPath(path()), test::StoreFileBuilder(3).bytes());
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    }
    void TearDown() override {
        closeBase(store);
        install<StoreState>(previous_);
    }
    std::string path() const { return host.data + "12345678.vdb"; }
    std::int64_t openFileSize() {
        std::int64_t bytes = 0;
        EXPECT_TRUE(store.database.file->size(bytes).ok());
        return bytes;
    }

    test::TempFolder folder;
    test::TestHost host;
    StoreState store;
    test::ScriptedPrompter boxes;

private:
    StoreState* previous_ = nullptr;
};

TEST_F(DatabaseInPlace, ASaveIsRefusedUntilTheFileCanBePutBack) {
    const std::int64_t before = openFileSize();
    fs::remove_all(folder / "data");
    store.values.current.at(1) = "Hans";
    store.values.currentCount = 1;
    std::int32_t status = 0;
    status = test::saveCurrentValues(store, 1, SaveKind::append);

    EXPECT_NE(status, 0);
    EXPECT_EQ(openFileSize(), before);  // nothing appended to the removed file
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Databasen " + path() +
                                 " er blevet slettet, mens programmet havde den \xE5" "ben, og jeg kan ikke l\xE6gge den "
                                 "tilbage: mappen findes ikke.\rDet gemte findes nu kun i programmet: afslut det ikke, "
                                 "men ret fejlen og gem igen, eller kald p\xE5 hj\xE6lp."});

    // The folder is back: the next save puts the file back and is made.
    fs::create_directory(folder / "data");
    boxes.clear();
    status = test::saveCurrentValues(store, 1, SaveKind::append);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(boxes.texts().size() == 1 && boxes.texts()[0].find("Jeg har lagt den tilbage") != std::string::npos);
    EXPECT_EQ(test::partTexts(test::readFile(systemPath(path())), 1).size(), 1u);
}

TEST_F(DatabaseInPlace, AFileThatCannotBePutBackAtTheCloseIsSaidToBeLost) {
    fs::remove_all(folder / "data");
    closeBase(store);
    EXPECT_FALSE(store.database.isOpen);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], std::string(message::kClosedUnkept));
}

// Another file renamed over the database while it is open, as a sync client does.
void renameOver(const std::string& path, const std::string& bytes) {
    const fs::path incoming = systemPath(path + ".incoming");
    test::writeFile(incoming, bytes);
    fs::rename(incoming, systemPath(path));
}

TEST_F(DatabaseInPlace, AReplacedFileIsKeptUnderItsOwnNameWhenNineCopiesExistAndNoneOfThemGoes) {
    std::vector<std::string> generations;
    for (int k = 1; k <= kBackupCopies; ++k) {
        generations.push_back("generation " + std::to_string(k));
        test::writeFile(systemPath(backupCopyName(host.data, "12345678", k)), generations.back());
    }
    const std::string other = test::StoreFileBuilder(3).bytes();
    renameOver(path(), other);
    store.values.current.at(1) = "Hans";
    store.values.currentCount = 1;
    EXPECT_EQ(test::saveCurrentValues(store, 1, SaveKind::append), 0);

    const std::string kept = host.data + "12345678.vdk";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Databasen " + path() +
                                 " er blevet erstattet af en anden fil, mens programmet havde den \xE5" "ben.\rJeg har "
                                 "lagt den tilbage med alt, hvad der var gemt i den, s\xE5 intet er tabt.\rDen anden fil "
                                 "er gemt som " + kept + "."});
    EXPECT_EQ(test::readFile(systemPath(kept)), other);
    for (int k = 1; k <= kBackupCopies; ++k) {
        EXPECT_EQ(test::readFile(systemPath(backupCopyName(host.data, "12345678", k))), generations[k - 1]) << k;
    }
    EXPECT_EQ(test::partTexts(test::readFile(systemPath(path())), 1).size(), 1u);
}

// The file in the database's place is held by a second copy of the program that opened the path
// after the replacement: that copy's saves go there. The store gives way: it keeps its own file
// as a copy of its own, saves nothing more and says so at once and at every later save, naming
// the other program; the file at the path stays as that program wrote it.
TEST_F(DatabaseInPlace, AReplacedFileAnotherProgramHoldsIsNeverRenamedOverAndTheSavesStop) {
    store.values.current.at(1) = "Hans";
    store.values.currentCount = 1;
    ASSERT_EQ(test::saveCurrentValues(store, 1, SaveKind::append), 0);
    const std::string ownBytes = test::readFile(systemPath(path()));
    renameOver(path(), test::StoreFileBuilder(3).bytes());
    std::unique_ptr<BlockFile> secondCopy;
    ASSERT_TRUE(posixFileSystem().open(path(), OpenMode::ReadWrite, secondCopy).ok());
    const std::string theirs = test::readFile(systemPath(path()));

    store.values.current.at(1) = "Maren";
    EXPECT_NE(test::saveCurrentValues(store, 1, SaveKind::append), 0);
    const std::string kept = host.data + "12345678.vdk";
    const std::string holder = "(" + test::thisProgramAsHolder() + ")";
    const std::string refused =
        "Jeg kan ikke gemme i " + path() + ": filen er i brug af et andet program " + holder + ".\rPosten er ikke gemt.";
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 "Databasen " + path() + " er blevet erstattet af en anden fil, mens programmet havde "
                                 "den \xE5" "ben.\rDatabasen " + path() + " er i brug af et andet program " + holder +
                                 ".\rJeg l\xE6gger ikke min fil tilbage over den, og intet mere kan gemmes her. Alt, "
                                 "hvad der var gemt i min fil, er gemt som " + kept + ".",
                                 refused}));
    EXPECT_EQ(test::readFile(systemPath(path())), theirs);
    EXPECT_EQ(test::readFile(systemPath(kept)), ownBytes);
    EXPECT_FALSE(fs::exists(systemPath(backupCopyName(host.data, "12345678", 1))));

    boxes.clear();
    EXPECT_NE(test::saveCurrentValues(store, 1, SaveKind::append), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{refused});
    boxes.clear();
    EXPECT_TRUE(closeBase(store));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(test::readFile(systemPath(path())), theirs);
    EXPECT_EQ(test::readFile(systemPath(kept)), ownBytes);
    EXPECT_FALSE(fs::exists(systemPath(host.data + "12345678.vdk2")));
}

// Whether the program may write the database file at a path, and so the files beside it that
// belong to it: the file it holds, while the path names it; a file nobody holds; never a file
// another program holds, nor one the program only shows (opened for reading, or its own kept
// aside after it gave way).
TEST_F(DatabaseInPlace, TheProgramMayWriteOnlyADatabaseFileNoOtherProgramHolds) {
    EXPECT_TRUE(mayWriteDatabaseFile(store, path()));  // held by this program

    // A file renamed over the path that nobody holds: the guard puts the open file back there.
    renameOver(path(), test::StoreFileBuilder(3).bytes());
    EXPECT_TRUE(mayWriteDatabaseFile(store, path()));
    std::unique_ptr<BlockFile> secondCopy;
    ASSERT_TRUE(posixFileSystem().open(path(), OpenMode::ReadWrite, secondCopy).ok());
    EXPECT_FALSE(mayWriteDatabaseFile(store, path()));

    // The store gives way at the next save and shows its copy kept aside.
    store.values.current.at(1) = "Hans";
    store.values.currentCount = 1;
    EXPECT_NE(test::saveCurrentValues(store, 1, SaveKind::append), 0);
    ASSERT_TRUE(store.database.readOnly);
    EXPECT_FALSE(mayWriteDatabaseFile(store, path()));
    ASSERT_TRUE(secondCopy->close().ok());
    EXPECT_FALSE(mayWriteDatabaseFile(store, path()));  // shown from the copy until it is opened again

    // Closed: the file at the path is free, and nothing is left held by asking.
    EXPECT_TRUE(closeBase(store));
    EXPECT_TRUE(mayWriteDatabaseFile(store, path()));
    ASSERT_TRUE(posixFileSystem().open(path(), OpenMode::ReadWrite, secondCopy).ok());
    EXPECT_FALSE(mayWriteDatabaseFile(store, path()));
    ASSERT_TRUE(secondCopy->close().ok());
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "R"));
    EXPECT_FALSE(mayWriteDatabaseFile(store, path()));  // opened for reading only
    EXPECT_TRUE(mayWriteDatabaseFile(store, host.data + "87654321.vdb"));  // none there yet
}

}  // namespace
}  // namespace vurn
