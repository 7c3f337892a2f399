// The store on the real file system, where the in-memory files cannot go: a file has an
// identity (the guard against a file replaced while it is open compares it), and a file can
// reach a size it may not grow past (as on a disk that is full).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "core/text.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/convert_base.h"
#include "store/data_check.h"
#include "store/store_fixture.h"
#include "store/write_record.h"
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
        host.data = (folder / "data").string() + "/";
        store.fileSystem = &posixFileSystem();
        store.fileOps = &diskFileOperations();
        store.log = &log;
        store.statusLine = &status;
        store.converter = &converter;
    }

    std::string path(const std::string& extension = ".vdb") const { return host.data + "12345678" + extension; }
    std::string onDisk(const std::string& extension = ".vdb") const { return test::readFile(path(extension)); }
    // The backup copies present, newest first, up to the first missing one.
    std::vector<std::string> copies() const {
        std::vector<std::string> kept;
        for (int k = 1; k <= kBackupCopies && fs::exists(backupCopyName(host.data, "12345678", k)); ++k) {
            kept.push_back(test::readFile(backupCopyName(host.data, "12345678", k)));
        }
        return kept;
    }
    bool check() {
        boxes.clear();
        return DATACHECK(host.transcription);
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
    StoreFileBuilder levelOne(2);
    levelOne.head(1).setText("HUS - ????");
    levelOne.head(2).setText("NOT - ????");
    levelOne.list(1, {4, 5}, {postText({"1", "Ribe"}), postText({"2", "Varde"})});
    levelOne.list(2, {6}, {postText({"Note"})});
    StoreFileBuilder otherOrder(2);  // the parts in another order than the form's groups
    otherOrder.head(1).setText("NOT - ");
    otherOrder.head(2).setText("HUS - ");
    otherOrder.list(1, {4}, {postText({"Note"})});
    otherOrder.list(2, {5, 6}, {postText({"Ribe"}), postText({"Varde"})});
    const std::string levelOneBox = "Databasen 12345678 konverteres til version 2";
    const std::vector<OlderFile> cases = {
        {"format level 1, converted by the check", levelOne.bytes(), false, {levelOneBox}},
        {"format level 1, open when the check starts", levelOne.bytes(), true, {levelOneBox}},
        {"another layout, converted by the open", otherOrder.bytes(), false,
         {"Databasen konverteres", "Databasen er konverteret"}},
    };
    for (const OlderFile& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove_all(folder / "data");
        fs::create_directory(folder / "data");
        test::writeFile(path(), c.bytes);
        if (c.openBefore) {
            ASSERT_TRUE(OPEN_BASE(3, host.transcription, false, "O"));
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
        ASSERT_TRUE(OPEN_BASE(3, host.transcription, false, "O"));
        EXPECT_EQ(readValues(1, 2), (std::vector<std::string>{"2", "Varde"}));
        append(1, {"", "Tarm"});
        EXPECT_TRUE(CLOSE_BASE(3));
        BACKUP(host.data, host.transcription);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        const std::string worked = onDisk();
        EXPECT_EQ(copies(), (std::vector<std::string>{worked, c.bytes}));

        // The next start checks, opens and closes it, and exits without a change.
        EXPECT_TRUE(check());
        ASSERT_TRUE(OPEN_BASE(3, host.transcription, false, "O"));
        EXPECT_EQ(readValues(1, 3), (std::vector<std::string>{"3", "Tarm"}));
        EXPECT_TRUE(CLOSE_BASE(3));
        BACKUP(host.data, host.transcription);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        EXPECT_EQ(onDisk(), worked);
        EXPECT_EQ(copies(), (std::vector<std::string>{worked, c.bytes}));
        EXPECT_FALSE(fs::exists(path(".vd$")));
    }
}

// A file that may not grow refuses every save that needs a new block, and the header's last
// keeps naming the file's own last block: the next open finds nothing wrong, and once the file
// may grow the saves go on.
TEST_F(OnDisk, AFileThatCannotGrowKeepsItsLastWithinIt) {
    host.formDefinition = test::plainForm(2, 3);
    createFile();
    append(1, {"a"});
    append(1, {"b"});
    ASSERT_TRUE(CLOSE_BASE(3));
    const std::string before = onDisk();
    ASSERT_TRUE(OPEN_BASE(3, host.transcription, false, "O"));
    {
        const FileSizeLimit full(before.size());
        for (const std::string& value : {std::string("c"), std::string(1500, 'L'), std::string("d")}) {
            host.group = 1;
            setValues(1, {value});
            std::int32_t saved = 0;
            WRITE_DATA(saved, 0, "A");
            EXPECT_NE(saved, 0);
        }
    }
    EXPECT_TRUE(CLOSE_BASE(3));
    ASSERT_EQ(boxes.texts().size(), 3u);
    EXPECT_EQ(boxes.texts()[0], "Jeg kan ikke gemme i " + path() + ": filen kan ikke blive st\xF8rre p\xE5 dette drev.\r"
                                "Posten er ikke gemt.");
    EXPECT_EQ(onDisk(), before);

    boxes.clear();
    ASSERT_TRUE(OPEN_BASE(3, host.transcription, false, "O"));
    append(1, {"c"});
    EXPECT_TRUE(CLOSE_BASE(3));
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
    test::writeFile(path(), damaged);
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
    EXPECT_FALSE(fs::exists(path(".vd1.tmp")));
    EXPECT_FALSE(store.database.isOpen);
}

}  // namespace
}  // namespace vurn
