// A save that fails at any write (the disk refuses one write, or every write from one on, as
// when the machine stops) leaves a file that opens, whose lists hold either every post as it was
// before the save or the save done whole, and whose every post reads.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "core/text.h"
#include "store/base_io.h"
#include "store/data_check.h"
#include "store/link_words.h"
#include "store/read_record.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace vurn {
namespace {

using test::postText;

struct Save {
    const char* name;
    std::function<std::int32_t(test::StoreTest&)> run;  // the status the save leaves
};

class FailedSaves : public test::StoreTest {
protected:
    FailedSaves() { host.formDefinition = test::plainForm(2, 3); }

    // Part 1: "a", a long "b", "d", a long "e" (block of a deleted "c" on the free list); part 2: "x", "y".
    std::string baseFile() {
        createFile();
        for (const std::string& v : {std::string("a"), std::string(1500, 'b'), std::string("c"), std::string("d"),
                                     std::string(700, 'e')}) {
            append(1, {v, "1", "2"});
        }
        EXPECT_TRUE(deleteDataAndReport(store, host.group, 3));
        append(2, {"x"});
        append(2, {"y"});
        EXPECT_TRUE(closeBase(store));
        return fileBytes();
    }

    std::int32_t writeAt(int group, std::int32_t seq, SaveKind kind, const std::string& value) {
        if (seq > 0) readValues(group, seq);
        host.group = group;
        setValues(group, {value, "n", ""});
        return save(kind);
    }

    std::int32_t deleteAt(int group, std::int32_t seq) {
        host.group = group;
        return deleteDataAndReport(store, host.group, seq) ? 0 : 1;
    }

    std::vector<std::vector<std::string>> allTexts() const {
        return {test::partTexts(fileBytes(), 1), test::partTexts(fileBytes(), 2)};
    }

    // Opens the file and reads every post of both parts through the store.
    void expectEveryPostReads(const std::vector<std::vector<std::string>>& texts) {
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O")) << ::testing::PrintToString(boxes.texts());
        for (int p = 1; p <= 2; ++p) {
            const std::vector<std::string>& part = texts[static_cast<std::size_t>(p - 1)];
            for (std::size_t s = 1; s <= part.size(); ++s) {
                const std::vector<std::string> values = readValues(p, static_cast<std::int32_t>(s));
                ASSERT_EQ(store.ioStatus, 0);
                EXPECT_EQ(postText(values), part[s - 1]);
            }
        }
        EXPECT_TRUE(closeBase(store));
    }

    // Every kind of save: append, insert, overwrite and delete, short and long texts.
    std::vector<Save> saves() {
        const std::string long1(1800, 'L');
        return {
            {"append a short post", [=, this](auto&) { return writeAt(1, 0, SaveKind::append, "new"); }},
            {"append a long post", [=, this](auto&) { return writeAt(1, 0, SaveKind::append, long1); }},
            {"append to the other part", [=, this](auto&) { return writeAt(2, 0, SaveKind::append, long1); }},
            {"insert before the first", [=, this](auto&) { return writeAt(1, 1, SaveKind::insertBefore, long1); }},
            {"insert in the middle", [=, this](auto&) { return writeAt(1, 3, SaveKind::insertBefore, "mid"); }},
            {"overwrite long with short", [=, this](auto&) { return writeAt(1, 2, SaveKind::overwrite, "kort"); }},
            {"overwrite short with long", [=, this](auto&) { return writeAt(1, 1, SaveKind::overwrite, long1); }},
            {"delete a long post", [=, this](auto&) { return deleteAt(1, 2); }},
            {"delete the last post", [=, this](auto&) { return deleteAt(1, 4); }},
        };
    }
};

TEST_F(FailedSaves, EveryWriteOfEverySaveMayFail) {
    const std::string base = baseFile();
    files.putFile(dataPath(), base);
    const auto before = allTexts();
    for (const Save& save : saves()) {
        SCOPED_TRACE(save.name);
        files.putFile(dataPath(), base);
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        files.plan({});
        boxes.clear();
        ASSERT_EQ(save.run(*this), 0) << ::testing::PrintToString(boxes.texts());
        const int writes = files.writeCount();
        EXPECT_TRUE(closeBase(store));
        const auto after = allTexts();
        ASSERT_NE(after, before);
        expectEveryPostReads(after);

        for (int k = 1; k <= writes; ++k) {
            for (bool laterToo : {false, true}) {
                SCOPED_TRACE("write " + decimal(k) + (laterToo ? " and every later write" : " alone"));
                files.putFile(dataPath(), base);
                ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
                files.plan({.failWrite = k, .failLaterWrites = laterToo});
                EXPECT_NE(save.run(*this), 0);
                files.plan({});
                EXPECT_TRUE(disconnectDatabase(store.database).ok());
                const auto left = allTexts();
                EXPECT_TRUE(left == before || left == after) << ::testing::PrintToString(left);
                expectEveryPostReads(left);
            }
        }
    }
}

// A disk that fills up during a save refuses the save, wherever in its blocks it fills: the
// header's last never names a block the file does not hold, so the next open finds nothing
// wrong, every post reads, and once there is room again the saves go on.
TEST_F(FailedSaves, AFullDiskNeverLeavesLastPastTheEndOfTheFile) {
    const std::string base = baseFile();
    const auto before = allTexts();
    const std::string unsaved = "Jeg kan ikke gemme i " + dataPath() + ": disken er fuld.\rPosten er ikke gemt.";
    // The long post takes the free block and three new ones: a disk with room for fewer fails.
    for (int room = 0; room <= 2; ++room) {
        SCOPED_TRACE(decimal(room) + " blocks of room");
        files.putFile(dataPath(), base);
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        boxes.clear();
        files.plan({.diskBytes = static_cast<std::int64_t>(base.size()) + room * kBlockSize});
        for (int attempt = 1; attempt <= 3; ++attempt) EXPECT_NE(writeAt(1, 0, SaveKind::append, std::string(1800, 'L')), 0);
        EXPECT_NE(writeAt(2, 0, SaveKind::append, "kort"), 0);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>(4, unsaved));
        EXPECT_TRUE(closeBase(store));
        files.plan({});

        const std::vector<RecordBlock> blocks = test::decodeFile(fileBytes());
        EXPECT_LE(blocks[0].last(), static_cast<std::int32_t>(blocks.size()));
        EXPECT_EQ(test::fileProblems(fileBytes(), true), "");
        EXPECT_EQ(allTexts(), before);
        boxes.clear();
        expectEveryPostReads(before);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});

        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_EQ(writeAt(1, 0, SaveKind::append, "plads igen"), 0);
        EXPECT_TRUE(closeBase(store));
        EXPECT_EQ(test::partTexts(fileBytes(), 1).back(), postText({"plads igen", "n", ""}));
    }
}

TEST_F(FailedSaves, ASaveThatCannotBeSyncedFailsAndACrashLosesOnlyIt) {
    files.putFile(dataPath(), baseFile());
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    ASSERT_EQ(writeAt(1, 0, SaveKind::append, "synced"), 0);
    const auto synced = allTexts();
    files.plan({.failSync = true});
    EXPECT_NE(writeAt(1, 0, SaveKind::append, "lost"), 0);
    files.plan({});
    EXPECT_TRUE(disconnectDatabase(store.database).ok());
    files.crash();
    EXPECT_EQ(allTexts(), synced);
    expectEveryPostReads(synced);
}

// The in-memory file keeps, at a power cut, exactly the unsynced writes chosen, each whole.
TEST(MemoryFile, APowerCutKeepsTheChosenUnsyncedWritesOnly) {
    test::MemoryFileSystem files;
    files.putFile("/f", std::string(3 * kBlockSize, 'o'));
    std::unique_ptr<BlockFile> file;
    ASSERT_TRUE(files.open("/f", OpenMode::ReadWrite, file).ok());
    BlockBytes bytes;
    for (char c : {'a', 'b', 'c'}) {
        bytes.fill(static_cast<unsigned char>(c));
        ASSERT_TRUE(file->writeBlock(c - 'a' + 1, bytes).ok());
    }
    EXPECT_EQ(files.pendingWrites("/f"), 3u);
    files.crash("/f", [](std::size_t k) { return k != 1; });
    EXPECT_EQ(files.fileBytes("/f"),
              std::string(kBlockSize, 'a') + std::string(kBlockSize, 'o') + std::string(kBlockSize, 'c'));
    EXPECT_EQ(files.pendingWrites("/f"), 0u);
    bytes.fill('d');
    ASSERT_TRUE(file->writeBlock(2, bytes).ok());
    ASSERT_TRUE(file->sync().ok());
    files.crash();
    EXPECT_EQ(files.fileBytes("/f").substr(kBlockSize, kBlockSize), std::string(kBlockSize, 'd'));
}

// A power cut at any point of a save: between two syncs the disk may keep any subset of the
// writes made since the first of them, in any order. Whichever it kept, the whole-file check the
// program runs at its next start leaves every post saved before as it was, and the post being
// saved in its old or its new version. A save that returned is on the disk: only the new seq-#s
// of the posts after an inserted or deleted one may still be lost, and the check renumbers them
// and says so.
TEST_F(FailedSaves, APowerCutKeepsAnySubsetOfTheUnsyncedWritesAndLosesNothing) {
    test::LogCollector log;
    store.log = &log;
    const std::vector<std::string> renumbered = {
        "DataCheck - Databasen " + host.transcription + " omnummereres (L\xF8" "be nr.)",
        "DataCheck - gennemf\xF8rt med rettelser"};
    const std::string base = baseFile();
    files.putFile(dataPath(), base);
    const auto before = allTexts();
    int images = 0;
    int numbersCut = 0;  // the cuts after a save returned with writes still unsynced
    for (const Save& save : saves()) {
        SCOPED_TRACE(save.name);
        // The save once whole: its syncs and its new version.
        files.putFile(dataPath(), base);
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        files.plan({});
        ASSERT_EQ(save.run(*this), 0);
        const int syncs = files.syncCount();
        EXPECT_TRUE(closeBase(store));
        const auto after = allTexts();
        ASSERT_GE(syncs, 2) << "a save syncs before the write that makes it visible";

        // The power goes at sync k: of the writes since sync k-1, the disk kept those in `kept`.
        auto cutAt = [&](int k, const std::function<bool(std::size_t)>& kept) {
            files.putFile(dataPath(), base);
            EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O"));
            files.plan({.failSyncCall = k});
            save.run(*this);
            const std::size_t pending = files.pendingWrites(dataPath());
            EXPECT_TRUE(disconnectDatabase(store.database).ok());
            files.crash(dataPath(), kept);
            files.plan({});
            return pending;
        };
        // Sync syncs+1 is the file's next sync after the save returned.
        for (int k = 1; k <= syncs + 1; ++k) {
            const bool returned = k > syncs;
            const std::size_t writes = cutAt(k, [](std::size_t) { return false; });
            ASSERT_LE(writes, 12u);
            for (std::uint32_t mask = 0; mask < (1u << writes); ++mask) {
                SCOPED_TRACE("sync " + decimal(k) + ", writes kept " + decimal(mask));
                cutAt(k, [mask](std::size_t w) { return (mask >> w & 1u) != 0; });
                ++images;
                boxes.clear();
                ASSERT_TRUE(dataCheck(store, host.transcription));
                const auto left = allTexts();
                EXPECT_TRUE(left == before || left == after) << ::testing::PrintToString(left);
                EXPECT_EQ(test::fileProblems(fileBytes()), "");
                expectEveryPostReads(left);
                if (returned) {
                    if (writes > 0) ++numbersCut;
                    EXPECT_EQ(left, after) << "a save that returned is on the disk";
                    // Nothing else to mend: the check only renumbers, when numbers were lost.
                    const bool numbersLost = mask + 1 != 1u << writes;
                    EXPECT_EQ(boxes.texts(), numbersLost ? renumbered : std::vector<std::string>{});
                }
            }
        }
    }
    EXPECT_GT(images, 100);
    EXPECT_GT(numbersCut, 0) << "the inserts and deletes leave their renumbering to the next sync";
}

// The link words written outside a save: a parent's first child (after the first child is saved,
// and when a link is followed), a run of children and their parent (an import, an extract), the
// end marker of a list and a part's count (the first opening of a group). Each is one write for
// each block it changes, then a sync. A write that fails stops the routine; a power cut keeps any
// subset of its writes; either way every block is in its old or its new version, every post
// reads, and the whole-file check of the next start finishes what the cut left undone.
class FailedLinkWrites : public FailedSaves {
protected:
    struct LinkWrite {
        const char* name;
        std::function<void(test::StoreFileBuilder&)> damage;  // what the write mends in the sound file
        std::function<Status(OpenDatabase&)> run;
    };
    struct Outcome {
        Status status;
        int writes = 0;
        int syncs = 0;
        std::size_t pending = 0;  // writes not synced when it returned
    };

    FailedLinkWrites() { host.formDefinition = test::houseAndPersonForm(); }

    static std::vector<LinkWrite> linkWrites() {
        return {
            {"a parent names its first child",
             [](test::StoreFileBuilder& file) {
                 file.block(5).lkX() = 0;
                 file.block(5).nrX() = 0;
             },
             [](OpenDatabase& db) { return writeCrossLinks(db, {{5, 9, 1}}); }},
            {"a run of children and their parent",
             [](test::StoreFileBuilder& file) {
                 for (std::int32_t child : {6, 7, 8}) file.block(child).nrX() = 1;
                 file.block(4).lkX() = 0;
                 file.block(4).nrX() = 0;
             },
             [](OpenDatabase& db) { return writeCrossLinks(db, {{6, 4, 1}, {7, 4, 2}, {8, 4, 3}, {4, 6, 3}}); }},
            {"the end of a list marked", [](test::StoreFileBuilder& file) { file.block(9).next() = 0; },
             [](OpenDatabase& db) { return markEndOfList(db, 2, 9); }},
            {"a part's count", [](test::StoreFileBuilder& file) { file.head(2).nSeq() = 7; },
             [](OpenDatabase& db) { return writePartCount(db, 2, 4); }},
        };
    }

    static std::string fileBefore(const LinkWrite& write) {
        test::StoreFileBuilder file = test::housesWithPersons();
        write.damage(file);
        return file.bytes();
    }

    // Opens `base` and runs the write under `faults`; the file is disconnected after it, so what
    // was not synced is still pending.
    Outcome runOn(const std::string& base, const LinkWrite& write, const test::FaultPlan& faults) {
        files.plan({});
        files.putFile(dataPath(), base);
        EXPECT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        EXPECT_EQ(fileBytes(), base) << "the opening leaves the file to the write";
        files.plan(faults);
        Outcome outcome{write.run(store.database), 0, 0, 0};
        outcome.writes = files.writeCount();
        outcome.syncs = files.syncCount();
        outcome.pending = files.pendingWrites(dataPath());
        EXPECT_TRUE(disconnectDatabase(store.database).ok());
        files.plan({});
        return outcome;
    }

    // Every block of the file is in its version before the write or after it; the number of
    // blocks in their new version where the two differ.
    int blocksInTheirNewVersion(const std::string& before, const std::string& after) const {
        const std::string now = fileBytes();
        EXPECT_EQ(now.size(), before.size());
        int renewed = 0;
        for (std::size_t at = 0; at < now.size(); at += kBlockSize) {
            const std::string block = now.substr(at, kBlockSize);
            const bool old = block == before.substr(at, kBlockSize);
            EXPECT_TRUE(old || block == after.substr(at, kBlockSize)) << "block " << at / kBlockSize + 1;
            if (!old) ++renewed;
        }
        return renewed;
    }

    // The link words of every block after the two part heads: next, prev, seq-#, lk_x, nr_x.
    static std::vector<std::vector<std::int32_t>> postLinks(const std::string& bytes) {
        std::vector<std::vector<std::int32_t>> links;
        const std::vector<RecordBlock> blocks = test::decodeFile(bytes);
        for (std::size_t b = 3; b < blocks.size(); ++b) {
            const RecordBlock& post = blocks[b];
            links.push_back({post.next(), post.prev(), post.seq(), post.lkX(), post.nrX()});
        }
        return links;
    }
};

TEST_F(FailedLinkWrites, EveryWriteMayFailAndEachBlockIsOldOrNew) {
    for (const LinkWrite& write : linkWrites()) {
        SCOPED_TRACE(write.name);
        const std::string before = fileBefore(write);
        const Outcome whole = runOn(before, write, {});
        ASSERT_TRUE(whole.status.ok());
        const std::string after = fileBytes();
        const auto texts = allTexts();
        ASSERT_EQ(blocksInTheirNewVersion(before, after), whole.writes) << "one write for each block it changes";

        for (int k = 1; k <= whole.writes; ++k) {
            for (bool laterToo : {false, true}) {
                SCOPED_TRACE("write " + decimal(k) + (laterToo ? " and every later write" : " alone"));
                EXPECT_FALSE(runOn(before, write, {.failWrite = k, .failLaterWrites = laterToo}).status.ok());
                EXPECT_EQ(blocksInTheirNewVersion(before, after), k - 1) << "it stops at the write that failed";
                expectEveryPostReads(texts);
            }
        }
    }
}

TEST_F(FailedLinkWrites, APowerCutKeepsAnySubsetOfTheWritesAndTheCheckFinishesThem) {
    test::LogCollector log;
    store.log = &log;
    for (const LinkWrite& write : linkWrites()) {
        SCOPED_TRACE(write.name);
        const std::string before = fileBefore(write);
        const Outcome whole = runOn(before, write, {});
        ASSERT_TRUE(whole.status.ok());
        EXPECT_EQ(whole.pending, 0u) << "on the disk when it returns";
        const std::string after = fileBytes();
        const auto texts = allTexts();
        for (int k = 1; k <= whole.syncs; ++k) {
            for (std::uint32_t mask = 0; mask < (1u << whole.writes); ++mask) {
                SCOPED_TRACE("sync " + decimal(k) + ", writes kept " + decimal(mask));
                const Outcome cut = runOn(before, write, {.failSyncCall = k});
                EXPECT_FALSE(cut.status.ok()) << "a sync that fails is told";
                ASSERT_EQ(cut.pending, static_cast<std::size_t>(whole.writes));
                files.crash(dataPath(), [mask](std::size_t w) { return (mask >> w & 1u) != 0; });
                EXPECT_EQ(blocksInTheirNewVersion(before, after), std::popcount(mask));
                boxes.clear();
                ASSERT_TRUE(dataCheck(store, host.transcription));
                EXPECT_EQ(allTexts(), texts);
                EXPECT_EQ(postLinks(fileBytes()), postLinks(after));
                EXPECT_EQ(test::fileProblems(fileBytes()), "");
                expectEveryPostReads(texts);
            }
        }
    }
}

// An insert or a delete near the front of a long part renumbers every later post, in runs of
// adjacent blocks. When the machine stops at a write of that renumbering (that write and every
// later one fail, and what was not synced is lost), the whole-file check of the next start
// leaves a sound file: no post lost, and the change there whole or not at all.
class CutDuringRenumbering : public test::StoreTest {
protected:
    static constexpr int kPosts = 600;

    CutDuringRenumbering() { host.formDefinition = test::plainForm(1, 1); }

    static std::string longPart() {
        test::StoreFileBuilder file(1);
        std::vector<std::int32_t> blocks;
        std::vector<std::string> texts;
        for (int k = 1; k <= kPosts; ++k) {
            blocks.push_back(k + 2);
            texts.push_back(postText({"P" + decimal(k)}));
        }
        file.list(1, blocks, texts);
        return file.bytes();
    }
};

TEST_F(CutDuringRenumbering, TheCheckRepairsTheNumbersAndNoPostIsLost) {
    struct Change {
        const char* name;
        std::function<bool()> run;  // true when it reports success
    };
    const Change changes[] = {
        {"insert before the second post",
         [this] {
             readValues(1, 2);
             setValues(1, {"Ny"});
             return save(SaveKind::insertBefore) == 0;
         }},
        {"delete the second post", [this] { return deleteDataAndReport(store, host.group, 2); }},
    };
    test::LogCollector log;
    store.log = &log;
    const std::string base = longPart();
    const std::vector<std::string> before = test::partTexts(base, 1);
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kPosts));
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        files.putFile(dataPath(), base);
        ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
        files.plan({});
        ASSERT_TRUE(change.run());
        const int writes = files.writeCount();
        EXPECT_TRUE(closeBase(store));
        const std::vector<std::string> after = test::partTexts(fileBytes(), 1);
        ASSERT_NE(after, before);
        // The renumbering is the last writes of the change: one for each post after the second.
        // The disk kept every write before the cut (the posts before it renumbered), or none since
        // the last sync.
        for (int k : {writes - (kPosts - 3), writes - kPosts / 2, writes - 1, writes}) {
            for (bool keptAll : {true, false}) {
                SCOPED_TRACE("cut at write " + decimal(k) + " of " + decimal(writes) + (keptAll ? ", all kept" : ", none kept"));
                files.putFile(dataPath(), base);
                ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
                files.plan({.failWrite = k, .failLaterWrites = true});
                EXPECT_FALSE(change.run());
                files.plan({});
                EXPECT_TRUE(disconnectDatabase(store.database).ok());
                files.crash(dataPath(), [keptAll](std::size_t) { return keptAll; });
                boxes.clear();
                ASSERT_TRUE(dataCheck(store, host.transcription));
                const std::vector<std::string> left = test::partTexts(fileBytes(), 1);
                EXPECT_TRUE(left == before || left == after) << left.size() << " posts";
                EXPECT_EQ(test::fileProblems(fileBytes(), true), "");
            }
        }
    }
}

}  // namespace
}  // namespace vurn
