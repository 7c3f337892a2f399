// Rolling backups on disk and in memory (with failures injected), the restore list and the
// restore of a chosen copy.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "core/installed_state.h"
#include "core/system_path.h"
#include "core/text.h"
#include "store/backup.h"
#include "store/store_fixture.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 3 October 2013 14:05:00 UTC.
constexpr std::chrono::sys_seconds kOctober3{std::chrono::seconds{1380809100}};

std::int64_t nanosecondsOf(std::chrono::sys_seconds time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

class DiskBackups : public ::testing::Test {
protected:
    DiskBackups() : previous_(install<StoreState>(&store_)) {}
    ~DiskBackups() override { install<StoreState>(previous_); }

    // The folder and copy k as the program names them, and copy k as the test's own file calls do.
    std::string folder() const { return test::programPath(folder_.path()) + "/"; }
    std::string copyName(int k) const { return backupCopyName(folder(), "12345678", k); }
    fs::path copy(int k) const { return systemPath(copyName(k)); }
    // A save: new content, written at the given time.
    void save(const std::string& content, std::chrono::sys_seconds time) const {
        test::writeFile(copy(0), content);
        fs::last_write_time(copy(0), std::chrono::file_clock::from_sys(time));
    }
    std::int64_t timeOf(int k) const {
        std::int64_t t = 0;
        EXPECT_TRUE(diskFileOperations().modifiedTime(copyName(k), t).ok());
        return t;
    }

    StoreState store_;  // on disk: the default file operations
    StoreState* previous_;
    test::TempFolder folder_;
    test::ScriptedPrompter boxes;
};

TEST_F(DiskBackups, TwelveSavesAndExitsKeepTheNineNewestWithTheirTimes) {
    for (int exit = 1; exit <= 12; ++exit) {
        save("version " + decimal(exit), kOctober3 + std::chrono::minutes(exit));
        backupDatabaseAndReport(*store_.fileOps, folder(), "12345678");
    }
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        const int version = 13 - k;  // .vd1 the newest (12), .vd9 the oldest kept (4)
        EXPECT_EQ(test::readFile(copy(k)), "version " + decimal(version));
        EXPECT_EQ(timeOf(k), nanosecondsOf(kOctober3 + std::chrono::minutes(version)));
    }
    EXPECT_FALSE(fs::exists(systemPath(siblingFileName(folder(), "12345678", ".vd10"))));
    EXPECT_TRUE(boxes.texts().empty());

    // An exit without a change in between: the newest copy holds this version already.
    backupDatabaseAndReport(*store_.fileOps, folder(), "12345678");
    EXPECT_EQ(test::readFile(copy(1)), "version 12");
    EXPECT_EQ(test::readFile(copy(2)), "version 11");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 10);
}

// Runs `work` as a user who owns the folder and its files and is no superuser (the superuser
// writes a file without write permission all the same): in a child process that drops to the
// user "nobody" when this one is the superuser, else here. True when work returned true.
bool asOrdinaryUser(const fs::path& folder, const std::function<bool()>& work) {
    if (::geteuid() != 0) return work();
    constexpr uid_t kNobody = 65534;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
    }
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(dropped && work() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A database without write permission (mode 444) is backed up at every exit, and its copies
// keep its mode and time (before, the copy took the mode first and was then opened for writing
// to be made durable, which failed: "Problemer med sikkerhedskopien - LastError= 13").
TEST_F(DiskBackups, ADatabaseWithoutWritePermissionIsBackedUpAtEveryExit) {
    const auto exitWith = [&](const std::string& content, std::chrono::sys_seconds time) {
        save(content, time);
        fs::permissions(copy(0), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return asOrdinaryUser(folder_.path(), [&] { return backupDatabase(diskFileOperations(), folder(), "12345678").ok(); });
    };
    ASSERT_TRUE(exitWith("version 1", kOctober3));
    ASSERT_TRUE(exitWith("version 2", kOctober3 + 1min));
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(test::readFile(copy(k)), "version " + decimal(3 - k));
        EXPECT_EQ(timeOf(k), nanosecondsOf(kOctober3 + std::chrono::minutes(2 - k)));
        EXPECT_EQ(fs::status(copy(k)).permissions(), readOnly);
    }
    // Nothing was left aside.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 3);
}

TEST_F(DiskBackups, NothingToKeepWithoutADatabase) {
    backupDatabaseAndReport(*store_.fileOps, folder(), "12345678");
    EXPECT_TRUE(fs::is_empty(folder_.path()));
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(DiskBackups, RestoreListShowsTheDatabaseAndItsCopiesInUniversalTime) {
    EXPECT_EQ(backupListLines(diskFileOperations(), folder(), "12345678"),
              std::vector<std::string>{fixedWidth(" \t    Database\t      fra", kBackupLineSize)});

    save("a", kOctober3);
    backupDatabaseAndReport(*store_.fileOps, folder(), "12345678");
    save("b", kOctober3 + 25h);
    backupDatabaseAndReport(*store_.fileOps, folder(), "12345678");
    save("c", kOctober3 + 24h * 30 + 11h + 1min);
    const std::vector<std::string> expected = {
        " \t    Database\t      fra",
        " \t" + copyName(0) + "\t 3-nov-2013  1:06",
        "Nr\t    Backupfil\t      fra",
        " 1\t" + copyName(1) + "\t 4-oct-2013 15:05",
        " 2\t" + copyName(2) + "\t 3-oct-2013 14:05",
    };
    const std::vector<std::string> lines = backupListLines(diskFileOperations(), folder(), "12345678");
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], fixedWidth(expected[i], kBackupLineSize));
}

TEST(BackupList, ChosenLineNamesACopyOnlyWhenItIsACopysLine) {
    struct Case {
        std::string line;
        int copy;
    };
    const Case cases[] = {{" 1\t/data/12345678.vd1\t 3-oct-2013 14:05", 1},
                          {" 9\t/data/12345678.vd9\t 3-oct-2013 14:05", 9},
                          {" \t/data/12345678.vdb\t 3-oct-2013 14:05", 0},
                          {" \t    Database\t      fra", 0},
                          {"Nr\t    Backupfil\t      fra", 0},
                          {std::string(200, ' '), 0},
                          {"10\t/data/x.vd10\t", 0},
                          {" 0\t/data/x.vd0\t", 0},
                          {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(chosenBackupCopy(fixedWidth(c.line, kBackupLineSize)), c.copy) << c.line;
}

TEST(BackupList, TimeTextOfTheListColumns) {
    EXPECT_EQ(backupTimeText(nanosecondsOf(kOctober3)), " 3-oct-2013 14:05");
    EXPECT_EQ(backupTimeText(nanosecondsOf(kOctober3 + 24h * 70 - 14h - 5min)), "12-dec-2013  0:00");
    EXPECT_EQ(backupTimeText(nanosecondsOf(kOctober3) + 999999999), " 3-oct-2013 14:05");
}

// The same rules on the in-memory file system, where any copy, rename or removal can fail.
class MemoryBackups : public test::StoreTest {
protected:
    std::string copy(int k) const { return backupCopyName(host.data, "12345678", k); }
    void putCopies(int count) {
        for (int k = 1; k <= count; ++k) files.putFile(copy(k), "copy " + decimal(k));
        files.putFile(copy(0), "current");
    }
    std::vector<std::string> copies() const {
        std::vector<std::string> out;
        for (int k = 0; k <= kBackupCopies; ++k) out.push_back(files.fileBytes(copy(k)));
        return out;
    }
    bool anythingAside() const {
        return files.exists(siblingFileName(host.data, "12345678", ".vd1.tmp")) ||
               files.exists(siblingFileName(host.data, "12345678", ".vdb.tmp"));
    }
};

TEST_F(MemoryBackups, OnlyTheCopiesBeforeAGapMoveUp) {
    files.putFile(copy(1), "copy 1");
    files.putFile(copy(2), "copy 2");
    files.putFile(copy(4), "copy 4");
    files.putFile(copy(0), "current");
    backupDatabaseAndReport(*store.fileOps, host.data, "12345678");
    EXPECT_EQ(copies(), (std::vector<std::string>{"current", "current", "copy 1", "copy 2", "copy 4", "", "", "", "", ""}));
}

TEST_F(MemoryBackups, AFailureAtAnyStepLeavesTheCopiesAsTheyWere) {
    putCopies(5);
    const std::vector<std::string> before = copies();
    // A whole backup of five copies: the copy aside, five renames, the copy aside to .vd1.
    for (int failing = 1; failing <= 7; ++failing) {
        SCOPED_TRACE(failing);
        boxes.clear();
        files.plan(test::FaultPlan{.failFileOperation = failing, .ioStatus = 28});
        backupDatabaseAndReport(*store.fileOps, host.data, "12345678");
        EXPECT_EQ(copies(), before);
        EXPECT_FALSE(anythingAside());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Problemer med sikkerhedskopien - LastError= 28"});
    }
    files.plan(test::FaultPlan{});
    backupDatabaseAndReport(*store.fileOps, host.data, "12345678");
    EXPECT_EQ(files.fileBytes(copy(6)), "copy 5");
    EXPECT_EQ(files.fileBytes(copy(1)), "current");
}

TEST_F(MemoryBackups, AnOldestCopyThatCannotGoStopsTheBackup) {
    putCopies(9);
    const std::vector<std::string> before = copies();
    files.plan(test::FaultPlan{.failFileOperation = 2, .ioStatus = 13});
    backupDatabaseAndReport(*store.fileOps, host.data, "12345678");
    EXPECT_EQ(copies(), before);
    EXPECT_FALSE(anythingAside());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{std::string(message::kBackupOldestKept)});
}

TEST_F(MemoryBackups, RestoreKeepsTheDatabaseAsItWasAsTheNewestCopy) {
    putCopies(3);
    Notices notices;
    ASSERT_TRUE(restoreBackupCopy(store, host.data, "12345678", 3, notices).ok());
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(copies(), (std::vector<std::string>{"copy 3", "current", "copy 1", "copy 2", "copy 3", "", "", "", "", ""}));
    EXPECT_FALSE(anythingAside());

    // Undone by restoring the newest copy.
    ASSERT_TRUE(restoreBackupCopy(store, host.data, "12345678", 1, notices).ok());
    EXPECT_EQ(files.fileBytes(copy(0)), "current");
    EXPECT_EQ(files.fileBytes(copy(1)), "copy 3");
}

TEST_F(MemoryBackups, RestoreOfTheOldestCopyWhenNineExist) {
    putCopies(9);
    Notices notices;
    ASSERT_TRUE(restoreBackupCopy(store, host.data, "12345678", 9, notices).ok());
    EXPECT_EQ(copies(), (std::vector<std::string>{"copy 9", "current", "copy 1", "copy 2", "copy 3", "copy 4", "copy 5",
                                                  "copy 6", "copy 7", "copy 8"}));
}

// A restored copy the check cannot open is said to be unrepaired. The transcription's groups lose
// where they stood in the file that went; the documentation and user groups stand in the project
// base, which the restore leaves alone: the current transcription's documentation record is the
// one the exit keeps for the next start.
TEST_F(MemoryBackups, ARestoredCopyThatCannotBeCheckedIsSaidToBeUnrepaired) {
    putCopies(1);
    test::StoreFileBuilder unusable(2);
    unusable.header().nParts() = 60;
    files.putFile(copy(1), unusable.bytes());
    store.cursors.at(2) = GroupCursor{9, 3, 5, false};
    const FormDefinition& form = host.form();
    store.cursors.at(form.docGroup) = GroupCursor{12, 1, 8, false};
    store.cursors.at(form.userGroup) = GroupCursor{14, 2, 2, false};
    restoreAndCheck(store, host.data, "12345678", 1);
    EXPECT_EQ(files.fileBytes(copy(0)), unusable.bytes());
    EXPECT_EQ(files.fileBytes(copy(1)), "current");
    EXPECT_EQ(store.cursors.at(2).currentPost, 0);
    EXPECT_EQ(store.cursors.at(2).seq, 0);
    EXPECT_EQ(store.cursors.at(form.docGroup).currentPost, 12);
    EXPECT_EQ(store.cursors.at(form.docGroup).seq, 1);
    EXPECT_EQ(store.cursors.at(form.userGroup).seq, 2);
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().back(), "Fejl i Databasen er ikke blevet korrigeret");
}

TEST_F(MemoryBackups, AFailedRestoreLeavesTheDatabaseAndTheCopies) {
    putCopies(2);
    const std::vector<std::string> before = copies();
    // The copy aside, the backup's copy aside, its two renames and its rename to .vd1, the swap.
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE(failing);
        files.plan(test::FaultPlan{.failFileOperation = failing, .ioStatus = 28});
        Notices notices;
        EXPECT_FALSE(restoreBackupCopy(store, host.data, "12345678", 2, notices).ok());
        EXPECT_EQ(files.fileBytes(copy(0)), "current");
        EXPECT_FALSE(anythingAside());
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back(), std::string(message::kRestoreFailed));
        if (failing == 6) {
            // The database as it was is kept as .vd1 before the swap failed: nothing is lost.
            EXPECT_EQ(files.fileBytes(copy(1)), "current");
            EXPECT_EQ(files.fileBytes(copy(3)), "copy 2");
        } else {
            EXPECT_EQ(copies(), before);
        }
        files.plan(test::FaultPlan{});
        for (int k = 1; k <= 3; ++k) files.removeFile(copy(k)).ignoreError();  // the copies of the round before, if any
        putCopies(2);
    }
}

}  // namespace
}  // namespace vurn
