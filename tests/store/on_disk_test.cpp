// The store on the real file system, where the in-memory files cannot go: a file has an
// identity (the guard against a file replaced while it is open compares it), and a file can
// reach a size it may not grow past (as on a disk that is full).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "core/system_path.h"
#include "core/text.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/convert_base.h"
#include "store/data_check.h"
#include "store/store_fixture.h"
#include "store/write_record.h"
#include "support/bad_sector.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

namespace fs = std::filesystem;
using test::postText;
using test::StoreFileBuilder;

// While it lives, no file this process writes may grow past `bytes`: a write beyond it fails
// with EFBIG, as a write fails on a disk that is full (the signal that would end the process
// is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class OnDisk : public test::StoreTest {
protected:
    OnDisk() {
        fs::create_directory(folder / "data");
        host.data = test::programPath(folder / "data") + "/";
        store.fileSystem = &posixFileSystem();
        store.fileOps = &diskFileOperations();
        store.log = &log;
        store.statusLine = &status;
        store.converter = &converter;
    }

    // The database (or a file beside it) as the program names it, and as the test's own file calls do.
    std::string path(const std::string& extension = ".vdb") const { return host.data + "12345678" + extension; }
    fs::path file(const std::string& extension = ".vdb") const { return folder / "data" / ("12345678" + extension); }
    std::string onDisk(const std::string& extension = ".vdb") const { return test::readFile(file(extension)); }
    // The backup copies present, newest first, up to the first missing one.
    std::vector<std::string> copies() const {
        std::vector<std::string> kept;
        for (int k = 1; k <= kBackupCopies && fs::exists(systemPath(backupCopyName(host.data, "12345678", k))); ++k) {
            kept.push_back(test::readFile(systemPath(backupCopyName(host.data, "12345678", k))));
        }
        return kept;
    }
    bool check() {
        boxes.clear();
        return dataCheck(store, host.transcription);
    }

    test::TempFolder folder;
    test::LogCollector log;
    test::StatusSpy status;
    CurrentLayoutConverter converter;
};

// A house form whose first field is computed (not stored from level 2 on), and a part of notes.
FormDefinition housesAndNotes() {
    return test::makeForm({{"Hus", {{"Nr", "Auto", ""}, {"Adresse", "", ""}}, 0}, {"Noter", {{"Tekst", "", ""}}, 0}});
}

// The two older files of that form: the first format level, and the parts in another order than
// the form's groups.
std::string levelOneHousesAndNotes() {
    StoreFileBuilder file(2);
    file.head(1).setText("HUS - ????");
    file.head(2).setText("NOT - ????");
    file.list(1, {4, 5}, {postText({"1", "Ribe"}), postText({"2", "Varde"})});
    file.list(2, {6}, {postText({"Note"})});
    return file.bytes();
}
std::string housesAndNotesInAnotherOrder() {
    StoreFileBuilder file(2);
    file.head(1).setText("NOT - ");
    file.head(2).setText("HUS - ");
    file.list(1, {4}, {postText({"Note"})});
    file.list(2, {5, 6}, {postText({"Ribe"}), postText({"Varde"})});
    return file.bytes();
}

struct OlderFile {
    const char* kind;
    std::string bytes;
    bool openBefore;                 // the file is open under its name when the check starts
    std::vector<std::string> boxes;  // what the first check says
};

// An older file is converted by the first check after it appears, once: one backup copy holds
// it as it was, no check, open or close after that takes the converted file for one that
// someone else put in its place, and the exit's backups keep the two versions, each once.
TEST_F(OnDisk, AnOlderFileIsConvertedOnceWithOneCopyAndNoFalseWarning) {
    host.formDefinition = housesAndNotes();
    host.ids = {"HUS", "NOT"};
    const std::string levelOne = levelOneHousesAndNotes(), otherOrder = housesAndNotesInAnotherOrder();
    const std::string levelOneBox = "Databasen 12345678 konverteres til version 2";
    const std::vector<OlderFile> cases = {
        {"format level 1, converted by the check", levelOne, false, {levelOneBox}},
        {"format level 1, open when the check starts", levelOne, true, {levelOneBox}},
        {"another layout, converted by the open", otherOrder, false,
         {"Databasen konverteres", "Databasen er konverteret"}},
    };
    for (const OlderFile& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove_all(folder / "data");
        fs::create_directory(folder / "data");
        test::writeFile(file(), c.bytes);
        if (c.openBefore) {
            ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        }

        boxes.answer(BoxAnswer::Ok);
        EXPECT_TRUE(check());
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(status.shown.back(), "Databasen 12345678 er godkendt");
        EXPECT_FALSE(store.database.isOpen);
        EXPECT_EQ(copies(), std::vector<std::string>{c.bytes});
        const std::string converted = onDisk();
        EXPECT_EQ(test::fileProblems(converted), "");
        EXPECT_EQ(test::partTexts(converted, 1), (std::vector<std::string>{postText({"Ribe"}), postText({"Varde"})}));
        EXPECT_EQ(test::partTexts(converted, 2), std::vector<std::string>{postText({"Note"})});

        // The next check has nothing to do.
        EXPECT_TRUE(check());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        EXPECT_EQ(status.shown.back(), "Databasen 12345678 er godkendt");
        EXPECT_EQ(onDisk(), converted);

        // A day's work: open, read, save, close, and the exit's backup.
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_EQ(readValues(1, 2), (std::vector<std::string>{"2", "Varde"}));
        append(1, {"", "Tarm"});
        EXPECT_TRUE(closeBase(store));
        backupDatabaseAndReport(*store.fileOps, host.data, host.transcription);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        const std::string worked = onDisk();
        EXPECT_EQ(copies(), (std::vector<std::string>{worked, c.bytes}));

        // The next start checks, opens and closes it, and exits without a change.
        EXPECT_TRUE(check());
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_EQ(readValues(1, 3), (std::vector<std::string>{"3", "Tarm"}));
        EXPECT_TRUE(closeBase(store));
        backupDatabaseAndReport(*store.fileOps, host.data, host.transcription);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        EXPECT_EQ(onDisk(), worked);
        EXPECT_EQ(copies(), (std::vector<std::string>{worked, c.bytes}));
        EXPECT_FALSE(fs::exists(file(".vd$")));
    }
}

// The database is a symbolic link into another folder (a relative one, as a user makes it): the
// conversion of an older file (by the open, or by the check), a restore and the guard that puts a
// removed file back each give the new version to the file the link leads to. The link stays a
// link, the file it leads to gets every later save, and nothing is left beside it.
TEST_F(OnDisk, ADatabaseReachedThroughALinkIsReplacedInTheFileTheLinkLeadsTo) {
    host.formDefinition = housesAndNotes();
    host.ids = {"HUS", "NOT"};
    const std::string levelOne = levelOneHousesAndNotes(), otherOrder = housesAndNotesInAnotherOrder();
    struct Case {
        const char* kind;
        std::string bytes;
        bool byTheCheck;
    };
    const fs::path archive = folder / "archive";
    const fs::path target = archive / "K1845.vdb";
    const fs::path leadsTo = fs::path("..") / "archive" / "K1845.vdb";
    for (const Case& c : {Case{"another layout, converted by the open", otherOrder, false},
                          Case{"format level 1, converted by the check", levelOne, true}}) {
        SCOPED_TRACE(c.kind);
        fs::remove_all(folder / "data");
        fs::remove_all(archive);
        fs::create_directory(folder / "data");
        fs::create_directory(archive);
        test::writeFile(target, c.bytes);
        fs::create_symlink(leadsTo, file());
        const auto stillTheLink = [&] {
            EXPECT_TRUE(fs::is_symlink(file()));
            EXPECT_EQ(fs::read_symlink(file()), leadsTo);
            EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(archive), fs::directory_iterator()),
                      std::vector<fs::path>{target});
        };

        boxes.answer(BoxAnswer::Ok);
        if (c.byTheCheck) {
            EXPECT_TRUE(check());
        }
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        append(1, {"", "Tarm"});
        EXPECT_TRUE(closeBase(store));
        stillTheLink();
        const std::string worked = test::readFile(target);
        EXPECT_EQ(test::fileProblems(worked), "");
        EXPECT_EQ(test::partTexts(worked, 1),
                  (std::vector<std::string>{postText({"Ribe"}), postText({"Varde"}), postText({"Tarm"})}));
        EXPECT_EQ(copies(), std::vector<std::string>{c.bytes});

        // The restore of the version before the conversion.
        boxes.clear();
        Notices notices;
        EXPECT_TRUE(restoreBackupCopy(store, host.data, host.transcription, 1, notices).ok());
        EXPECT_EQ(notices, Notices{});
        stillTheLink();
        EXPECT_EQ(test::readFile(target), c.bytes);
        EXPECT_EQ(copies(), (std::vector<std::string>{worked, c.bytes}));

        // The file the link leads to is removed while it is open: it is put back there.
        test::writeFile(target, worked);
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        fs::remove(target);
        append(1, {"", "Vejle"});
        EXPECT_TRUE(closeBase(store));
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find("Jeg har lagt den tilbage"), std::string::npos) << boxes.texts()[0];
        stillTheLink();
        EXPECT_EQ(test::partTexts(test::readFile(target), 1).size(), 4u);
    }
}

// The whole-file copies the store makes on disk, each destination noted.
class NotedCopies : public FileOperations {
public:
    bool fileExists(const std::string& path) override { return disk_.fileExists(path); }
    Status modifiedTime(const std::string& path, std::int64_t& nanoseconds) override {
        return disk_.modifiedTime(path, nanoseconds);
    }
    Status removeFile(const std::string& path) override { return disk_.removeFile(path); }
    Status renameFile(const std::string& from, const std::string& to) override { return disk_.renameFile(from, to); }
    Status copyFile(const std::string& from, const std::string& to) override {
        copiedTo.push_back(systemPath(to));
        return disk_.copyFile(from, to);
    }
    Status replacementTarget(const std::string& path, std::string& target) override {
        return disk_.replacementTarget(path, target);
    }

    std::vector<fs::path> copiedTo;

private:
    FileOperations& disk_ = diskFileOperations();
};

// A folder on another file system than the test's temporary folder: on the memory disk where
// the machine has one, else (the test then shows where the new version is built, not the
// crossing) a folder beside the data folder. Removed with everything in it.
class FolderOnAnotherDisk {
public:
    explicit FolderOnAnotherDisk(const fs::path& beside) {
        std::string pattern = "/dev/shm/vurn-test-XXXXXX";
        struct stat shm {};
        struct stat here {};
        if (::stat("/dev/shm", &shm) == 0 && ::stat(beside.c_str(), &here) == 0 && shm.st_dev != here.st_dev &&
            ::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            crossesDisks_ = true;
        } else {
            path_ = beside / "archive";
            fs::create_directory(path_);
        }
    }
    ~FolderOnAnotherDisk() { fs::remove_all(path_); }
    FolderOnAnotherDisk(const FolderOnAnotherDisk&) = delete;
    FolderOnAnotherDisk& operator=(const FolderOnAnotherDisk&) = delete;

    const fs::path& path() const { return path_; }
    bool crossesDisks() const { return crossesDisks_; }

private:
    fs::path path_;
    bool crossesDisks_ = false;
};

// A file of the first format level reached through a link to another disk: the check builds its
// new version beside the file the link leads to and renames it over that file, which a rename
// can do, where a version built in the data folder could never cross (before, every check ended
// in "Skrivefejl under reparationen" and the file stayed at level 1).
TEST_F(OnDisk, AFileOfLevelOneOnAnotherDiskIsConvertedBesideTheFileTheLinkLeadsTo) {
    host.formDefinition = housesAndNotes();
    host.ids = {"HUS", "NOT"};
    NotedCopies copies;
    store.fileOps = &copies;
    const FolderOnAnotherDisk archive(folder.path());
    SCOPED_TRACE(archive.crossesDisks() ? "on another disk" : "in another folder");
    const fs::path target = archive.path() / "K1845.vdb";
    const std::string levelOne = levelOneHousesAndNotes();
    test::writeFile(target, levelOne);
    fs::create_symlink(target, file());

    boxes.answer(BoxAnswer::Ok);
    EXPECT_TRUE(check());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Databasen 12345678 konverteres til version 2"});
    EXPECT_EQ(status.shown.back(), "Databasen 12345678 er godkendt");
    EXPECT_TRUE(fs::is_symlink(file()));
    const std::string converted = test::readFile(target);
    EXPECT_EQ(test::fileProblems(converted), "");
    EXPECT_EQ(test::partTexts(converted, 1), (std::vector<std::string>{postText({"Ribe"}), postText({"Varde"})}));
    EXPECT_EQ(this->copies(), std::vector<std::string>{levelOne});
    // The new version was built in the folder of the file it replaced, and nothing is left there.
    EXPECT_NE(std::find(copies.copiedTo.begin(), copies.copiedTo.end(), archive.path() / "K1845.vd$"),
              copies.copiedTo.end());
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(archive.path()), fs::directory_iterator()),
              std::vector<fs::path>{target});

    EXPECT_TRUE(check());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
    EXPECT_EQ(test::readFile(target), converted);
}

// A file that may not grow refuses every save that needs a new block, and the header's last
// keeps naming the file's own last block: the next open finds nothing wrong, and once the file
// may grow the saves go on.
TEST_F(OnDisk, AFileThatCannotGrowKeepsItsLastWithinIt) {
    host.formDefinition = test::plainForm(2, 3);
    createFile();
    append(1, {"a"});
    append(1, {"b"});
    ASSERT_TRUE(closeBase(store));
    const std::string before = onDisk();
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    {
        const FileSizeLimit full(before.size());
        for (const std::string& value : {std::string("c"), std::string(1500, 'L'), std::string("d")}) {
            host.group = 1;
            setValues(1, {value});
            EXPECT_NE(save(SaveKind::append), 0);
        }
    }
    EXPECT_TRUE(closeBase(store));
    ASSERT_EQ(boxes.texts().size(), 3u);
    EXPECT_EQ(boxes.texts()[0], "Jeg kan ikke gemme i " + path() + ": filen kan ikke blive st\xF8rre p\xE5 dette drev.\r"
                                "Posten er ikke gemt.");
    EXPECT_EQ(onDisk(), before);

    boxes.clear();
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    append(1, {"c"});
    EXPECT_TRUE(closeBase(store));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
    EXPECT_EQ(test::fileProblems(onDisk()), "");
    EXPECT_EQ(test::partTexts(onDisk(), 1),
              (std::vector<std::string>{postText({"a", "", ""}), postText({"b", "", ""}), postText({"c", "", ""})}));
}

// The check's safety copy cannot be written (the disk is full before its last block): the check
// repairs nothing, although its repairs would fit, says so instead of what it would have
// repaired, and leaves the file as it was.
TEST_F(OnDisk, ACheckWhoseSafetyCopyFailsLeavesTheFileAsItWas) {
    host.formDefinition = test::plainForm(2, 3);
    StoreFileBuilder f(2);
    f.list(1, {4, 5, 6, 7, 8}, {postText({"A"}), postText({"B"}), postText({"C"}), postText({"D"}), postText({"E"})});
    f.block(5).next() = 4;  // a loop, cut at block 5: the repair writes below the last block
    const std::string damaged = f.bytes();
    test::writeFile(file(), damaged);
    {
        const FileSizeLimit full(damaged.size() - kBlockSize);
        EXPECT_TRUE(check());
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Problemer med sikkerhedskopien - LastError= " + decimal(EFBIG) +
                                 "\rDatabasen 12345678 skal rettes, men er derfor ikke rettet: den er ladt, som den var."});
    EXPECT_EQ(status.shown.back(), "Databasen 12345678 indeholder fejl, der ikke kunne repareres");
    EXPECT_EQ(onDisk(), damaged);
    EXPECT_EQ(copies(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(file(".vd1.tmp")));
    EXPECT_FALSE(store.database.isOpen);
}

// A file of several MiB on the disk is read piece by piece: whichever piece of it holds the
// damage, the repair is the one a small file gets, and a block that cannot be read, near the
// start, in the middle or at the end, stops the check and changes nothing.
TEST_F(OnDisk, ALargeFileIsCheckedWholeWhereverItsDamageOrABadBlockLies) {
    host.formDefinition = test::plainForm(2, 3);
    constexpr std::int32_t kPosts = 7000;
    const std::int32_t sixThousandth = 4 + 5999 * 37 % kPosts;
    StoreFileBuilder f = test::largeFileOfScatteredPosts(kPosts);
    f.block(sixThousandth).next() = 0;  // the list ends at P6000: P6001..P7000 are rejoined by their prev links
    const std::string damaged = f.bytes();
    for (std::int32_t bad : {5, 3000, kPosts + 5}) {
        SCOPED_TRACE(bad);
        test::writeFile(file(), damaged);
        test::BadSectorFileSystem badSector(bad, [](const std::string&) { return true; });
        store.fileSystem = &badSector;
        EXPECT_FALSE(check());
        store.fileSystem = &posixFileSystem();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Jeg kan ikke l\xE6se databasen 12345678 - kald p\xE5 hj\xE6lp"});
        EXPECT_EQ(onDisk(), damaged);
        EXPECT_FALSE(store.database.isOpen);
    }
    test::writeFile(file(), damaged);
    EXPECT_TRUE(check());
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 "I Gruppe 1 var 1000 poster faldet ud af listen - de er sat ind igen, hvor de h\xF8rer til",
                                 "DataCheck - gennemf\xF8rt med rettelser"}));
    EXPECT_EQ(test::fileProblems(onDisk()), "");
    EXPECT_EQ(test::partTexts(onDisk(), 1), test::scatteredPostTexts(kPosts));
    EXPECT_EQ(test::partTexts(onDisk(), 2), (std::vector<std::string>{postText({"Q1"}), postText({"Q2"}), postText({"Q3"})}));
}

// Another copy changes the list while the file is open here (it writes the file in place, as a
// copy that holds it for writing does): a record number read afterwards is the post now at that
// place, not the one the part index knew there.
TEST_F(OnDisk, ARecordNumberReadsThePostNowThereAfterAnotherCopyChangedTheList) {
    // part 1: "Post 1" .. "Post 10" in blocks 5..14, as the file was when it was opened here
    auto posts = [](const std::vector<int>& numbers) {
        std::vector<std::int32_t> blocks;
        std::vector<std::string> texts;
        for (const int k : numbers) {
            blocks.push_back(4 + k);
            texts.push_back(postText({"Post " + decimal(k), "", "", ""}));
        }
        return std::pair{blocks, texts};
    };
    struct Case {
        const char* change;
        std::vector<int> part1;                  // the posts part 1 holds after the change
        bool notesAdded;                         // part 2 gained its first post, "Note", in block 15
        std::vector<std::pair<int, int>> reads;  // group, record number -> the post shown ("Post k", 0: "Note")
    };
    const Case cases[] = {
        {"post 3 deleted", {1, 2, 4, 5, 6, 7, 8, 9, 10}, false, {{1, 7}, {1, 9}}},
        {"post 11 appended", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, {{1, 11}, {1, 10}}},
        {"a first note", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        StoreFileBuilder before(3);
        const auto [blocks, texts] = posts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        before.list(1, blocks, texts);
        before.block(15);
        test::writeFile(file(), before.bytes());
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        ASSERT_EQ(readValues(1, 7)[0], "Post 7");
        ASSERT_EQ(readValues(2, 1)[0], "");

        StoreFileBuilder after(3);
        const auto [changedBlocks, changedTexts] = posts(c.part1);
        after.list(1, changedBlocks, changedTexts);
        if (c.part1.size() < 10) {
            after.freeBlock(7, 0);
            after.header().free() = 7;
        }
        after.block(15);
        if (c.notesAdded) after.list(2, {15}, {postText({"Note", "", "", ""})});
        test::writeFile(file(), after.bytes());  // in place: the open handle reads the new bytes
        for (const auto& [group, s] : c.reads) {
            const std::vector<int>& shownPart = c.part1;
            const std::string expected = group == 2 ? "Note" : "Post " + decimal(shownPart.at(static_cast<std::size_t>(s - 1)));
            EXPECT_EQ(readValues(group, s)[0], expected) << s;
            EXPECT_EQ(store.ioStatus, 0);
            EXPECT_EQ(store.cursors.at(group).seq, s);
        }
        EXPECT_TRUE(closeBase(store));
    }
}

// An insert or a delete in the middle leaves the renumbering of the later posts to the file's
// next sync, but not to a cache of its own: any other handle (the table view's, the
// statistics', another program's) reads the list whole and numbered as soon as the command
// returns, and the check finds nothing to renumber.
TEST_F(OnDisk, AnInsertOrADeleteInTheMiddleIsWholeForEveryOtherReaderAtOnce) {
    host.formDefinition = test::plainForm(1, 1);
    createFile();
    std::vector<std::string> expected;
    for (int k = 1; k <= 40; ++k) {
        append(1, {"P" + decimal(k)});
        expected.push_back(postText({"P" + decimal(k)}));
    }
    readValues(1, 20);
    setValues(1, {"Ny"});
    ASSERT_EQ(save(SaveKind::insertBefore), 0);
    expected.insert(expected.begin() + 19, postText({"Ny"}));
    EXPECT_EQ(test::fileProblems(onDisk()), "");
    EXPECT_EQ(test::partTexts(onDisk(), 1), expected);

    ASSERT_TRUE(deleteDataAndReport(store, host.group, 10));
    expected.erase(expected.begin() + 9);
    EXPECT_EQ(test::fileProblems(onDisk()), "");
    EXPECT_EQ(test::partTexts(onDisk(), 1), expected);

    EXPECT_TRUE(closeBase(store));
    EXPECT_TRUE(check());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
    EXPECT_EQ(status.shown.back(), "Databasen 12345678 er godkendt");
}

}  // namespace
}  // namespace vurn
