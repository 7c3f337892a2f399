// One writer per database: a file open for writing is held until it is closed. A second store
// on the same files (another copy of the program) is refused for update and for a new file,
// reads it, and is told which program holds it; the check, the restore and the conversion keep
// to the hold; a crash lets every hold go. On disk the hold is flock's: across handles of one
// program, through a rename, and not for readers.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/backup.h"
#include "store/base_io.h"
#include "store/convert_base.h"
#include "store/data_check.h"
#include "store/store_fixture.h"
#include "support/temp_folder.h"
#include "support/this_program.h"

namespace vurn {
namespace {

using test::StoreFileBuilder;

// Another copy of the program: a store of its own on the same files.
struct OtherProgram {
    explicit OtherProgram(test::MemoryFileSystem& files) {
        store.fileSystem = &files;
        store.fileOps = &files;
        store.host = &host;
    }
    ~OtherProgram() { disconnectDatabase(store.database).ignoreError(); }
    bool open(const std::string& mode) { return openBase(store, 3, host.transcription, false, mode); }

    test::TestHost host;
    StoreState store;
};

class WriterLock : public test::StoreTest {
protected:
    WriterLock() { store.statusLine = &status; }
    test::StatusSpy status;
};

TEST_F(WriterLock, ASecondOpenerIsRefusedForWritingReadsAndIsLetInWhenTheFirstCloses) {
    openFile(StoreFileBuilder(3).bytes());
    append(1, {"Hansen"});
    const std::string held = fileBytes();

    OtherProgram other(files);
    for (const char* mode : {"O", "N"}) {
        EXPECT_FALSE(other.open(mode)) << mode;
        EXPECT_EQ(other.store.ioStatus, kFileInUseStatus) << mode;
        EXPECT_FALSE(other.store.database.isOpen) << mode;
    }
    EXPECT_EQ(fileBytes(), held);  // the refused new file emptied nothing
    EXPECT_TRUE(boxes.texts().empty());

    ASSERT_TRUE(other.open("R"));
    EXPECT_EQ(other.store.database.header.last(), test::decodeFile(held).front().last());
    closeBase(other.store);

    // The first program saves on, then closes: the other may write now.
    append(1, {"Jensen"});
    ASSERT_TRUE(closeBase(store));
    ASSERT_TRUE(other.open("O"));
    EXPECT_FALSE(openBase(store, 3, host.transcription, false, "O"));
    EXPECT_EQ(store.ioStatus, kFileInUseStatus);
}

TEST_F(WriterLock, TheMessageNamesTheFileAndTheHolderWhereTheSystemCanSay) {
    openFile(StoreFileBuilder(3).bytes());
    EXPECT_EQ(databaseInUseMessage(store, dataPath(), "Jeg viser den."),
              "Databasen /data/12345678.vdb er i brug af et andet program.\rJeg viser den.");
    files.nameWriters("VURN_cenA, proces 4711");
    EXPECT_EQ(databaseInUseMessage(store, dataPath(), "Jeg viser den."),
              "Databasen /data/12345678.vdb er i brug af et andet program (VURN_cenA, proces 4711).\rJeg viser den.");
    ASSERT_TRUE(closeBase(store));
    EXPECT_EQ(files.writerOf(dataPath()), "");
    EXPECT_EQ(fileErrorText(kFileInUseStatus), "filen er i brug af et andet program");
}

TEST_F(WriterLock, AFileAnotherProgramHoldsIsNeitherCheckedNorRestoredOver) {
    files.putFile(dataPath(), StoreFileBuilder(3).bytes());
    files.putFile(host.data + "12345678.vd1", StoreFileBuilder(2).bytes());
    OtherProgram other(files);
    ASSERT_TRUE(other.open("O"));
    const std::string before = fileBytes();
    files.nameWriters("VURN_cenB, proces 99");

    EXPECT_TRUE(dataCheck(store, host.transcription));
    EXPECT_EQ(status.shown.back(), "Databasen 12345678 er i brug af et andet program");
    // So also when this program shows the file, open for reading, while the other writes it.
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "R"));
    EXPECT_TRUE(dataCheck(store, host.transcription));
    EXPECT_EQ(status.shown.back(), "Databasen 12345678 er i brug af et andet program");
    EXPECT_TRUE(boxes.texts().empty());

    Notices notices;
    EXPECT_FALSE(restoreBackupCopy(store, host.data, host.transcription, 1, notices).ok());
    EXPECT_EQ(notices, Notices{"Databasen /data/12345678.vdb er i brug af et andet program (VURN_cenB, proces 99).\r"
                               "Den genskabes ikke, f\xF8r det andet program har lukket den."});
    EXPECT_EQ(fileBytes(), before);
    EXPECT_FALSE(files.exists(host.data + "12345678.vd2"));  // no copy was moved up for it
}

// The conversion replaces the file by a new one: while it runs the old file stays held, so no
// other program writes to the file that goes, and the store then holds the converted one.
class ProbingConverter : public DatabaseConverter {
public:
    ProbingConverter(test::MemoryFileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}
    bool convertBase(StoreState& store, int unitNumber, const std::string& name, const std::string& censusCode) override {
        std::unique_ptr<BlockFile> file;
        heldDuringConversion = files_.open(path_, OpenMode::ReadWrite, file).ioStatus() == kFileInUseStatus;
        return convertBaseAndReport(store, name, censusCode);
    }
    bool heldDuringConversion = false;

private:
    test::MemoryFileSystem& files_;
    std::string path_;
};

TEST_F(WriterLock, TheConversionKeepsTheFileHeldAndTheConvertedFileIsHeldAfterIt) {
    // The parts in another order: the conversion puts them in the form's.
    StoreFileBuilder older(2);
    const std::string first(older.head(1).textView());
    older.head(1).setText(std::string(older.head(2).textView()));
    older.head(2).setText(first);
    ProbingConverter converter(files, dataPath());
    store.converter = &converter;
    boxes.answer(BoxAnswer::Ok);
    openFile(older.bytes());
    EXPECT_TRUE(converter.heldDuringConversion);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Databasen konverteres", "Databasen er konverteret"}));

    OtherProgram other(files);
    EXPECT_FALSE(other.open("O"));
    EXPECT_EQ(other.store.ioStatus, kFileInUseStatus);
    append(1, {"Hansen"});
    EXPECT_EQ(test::partTexts(fileBytes(), 1).size(), 1u);
}

TEST_F(WriterLock, ACrashLetsEveryHoldGo) {
    openFile(StoreFileBuilder(3).bytes());
    files.crash();
    OtherProgram other(files);
    EXPECT_TRUE(other.open("O"));
}

// On disk: flock on the open file.
class WriterLockOnDisk : public ::testing::Test {
protected:
    WriterLockOnDisk() { test::writeFile(file, StoreFileBuilder(1).bytes()); }
    std::unique_ptr<BlockFile> opened(OpenMode mode, int& status) {
        std::unique_ptr<BlockFile> file;
        status = posixFileSystem().open(path, mode, file).ioStatus();
        return file;
    }

    test::TempFolder folder;
    // The database as the test's own file calls name it, and as the program does.
    const std::filesystem::path file = folder / "12345678.vdb";
    const std::string path = test::programPath(file);
};

TEST_F(WriterLockOnDisk, AFileHeldForWritingRefusesEveryOtherWriterButNoReader) {
    const std::string before = test::readFile(file);
    int status = 0;
    std::unique_ptr<BlockFile> holder = opened(OpenMode::ReadWrite, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(posixFileSystem().writerOf(path), test::thisProgramAsHolder());

    EXPECT_EQ(opened(OpenMode::ReadWrite, status), nullptr);
    EXPECT_EQ(status, kFileInUseStatus);
    EXPECT_EQ(opened(OpenMode::Replace, status), nullptr);
    EXPECT_EQ(status, kFileInUseStatus);
    EXPECT_EQ(test::readFile(file), before);  // the refused replacement emptied nothing
    EXPECT_NE(opened(OpenMode::ReadOnly, status), nullptr);

    ASSERT_TRUE(holder->close().ok());
    EXPECT_EQ(posixFileSystem().writerOf(path), "");
    EXPECT_NE(opened(OpenMode::Replace, status), nullptr);
    EXPECT_EQ(test::readFile(file), "");
}

TEST_F(WriterLockOnDisk, TheHoldGoesWithTheFileThroughARename) {
    const std::filesystem::path newVersion = folder / "12345678.vd$";
    std::unique_ptr<BlockFile> holder;
    ASSERT_TRUE(posixFileSystem().open(test::programPath(newVersion), OpenMode::Replace, holder).ok());
    std::filesystem::rename(newVersion, file);
    int status = 0;
    EXPECT_EQ(opened(OpenMode::ReadWrite, status), nullptr);
    EXPECT_EQ(status, kFileInUseStatus);
}

}  // namespace
}  // namespace vurn
