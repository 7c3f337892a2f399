// Seeded random damage: bytes and words of a sound file are changed, and the store opens the
// file, reads every part, follows the cross references and saves, inserts and deletes posts.
// Whatever it meets, it must not crash, hang, or write outside the file. The whole-file check
// repairs whatever damage lets the file open, keeping every post the store could read, and the
// whole text of each one whose text and continuation links the damage left alone (whatever it
// did to the owner words of its continuation blocks) or damaged in no more than two words that
// tie it (a link and an owner word). Every person whose house link the damage left alone keeps
// that house while it is a house, and no continuation block holds or gets a cross reference.
// Every untouched person is shown in the house that showed it, and untouched records keep their
// order within their part.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "core/text.h"
#include "store/base_io.h"
#include "store/chain_check.h"
#include "store/data_check.h"
#include "store/list_check.h"
#include "store/read_record.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace vurn {
namespace {

class Mutation : public test::StoreTest {
protected:
    Mutation() {
        std::vector<test::GroupPlan> groups = test::householdGroups();
        groups.push_back({"Noter", {{"Tekst", "", ""}}});
        host.formDefinition = test::makeForm(groups);
    }

    // Three houses with two, one and no persons; long texts; one deleted post on the free list.
    std::string soundFile() {
        createFile();
        const std::string names[] = {"Ribe", "Ho", "Varde"};
        int person = 0;
        for (int h = 0; h < 3; ++h) {
            append(1, {"", "", "", names[h] + std::string(static_cast<std::size_t>(h * 600), 'h')});
            for (int k = 0; k < 2 - h; ++k) {
                const std::int32_t post = append(2, {"", "", "", "P" + decimal(++person) + std::string(700, 'p')});
                ListCheckResult run;
                listCheckAndReport(store, post, host.group, run);
            }
        }
        for (int k = 0; k < 4; ++k) append(3, {"Note " + decimal(k) + std::string(static_cast<std::size_t>(k * 500), 'n')});
        host.group = 3;
        EXPECT_TRUE(deleteDataAndReport(store, host.group, 2));
        EXPECT_TRUE(closeBase(store));
        EXPECT_EQ(test::fileProblems(fileBytes()), "");
        return fileBytes();
    }

    void mutate(std::string& bytes, std::mt19937& random) {
        const auto blocks = static_cast<std::int32_t>(bytes.size() / kBlockSize);
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) {
            const std::int32_t block = 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(blocks));
            const std::size_t at = static_cast<std::size_t>(block - 1) * kBlockSize;
            switch (random() % 8) {
                case 0:
                    bytes[at + random() % kBlockSize] = static_cast<char>(random());
                    break;
                case 1:
                    if (random() % 4 == 0) bytes.resize(random() % bytes.size());
                    break;
                default: {
                    const std::int32_t values[] = {0,
                                                   -1,
                                                   1,
                                                   2,
                                                   -2 - static_cast<std::int32_t>(random() % 4),
                                                   blocks,
                                                   blocks + 1,
                                                   block,
                                                   1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(blocks)),
                                                   std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max(),
                                                   static_cast<std::int32_t>(random())};
                    const std::int32_t value = values[random() % std::size(values)];
                    const std::size_t word = at + 4 * (random() % kBlockWordCount);
                    if (word + 4 > bytes.size()) break;
                    for (int b = 0; b < 4; ++b) bytes[word + static_cast<std::size_t>(b)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * b)) & 0xFF);
                }
            }
        }
    }

    // The sound file with the damage of one seed, put in the database's place.
    std::string putDamagedCopy(const std::string& sound, unsigned seed) {
        std::mt19937 random(seed);
        std::string bytes = sound;
        mutate(bytes, random);
        files.putFile(dataPath(), bytes);
        return bytes;
    }

    // Everything a transcriber's day does to a file, on whatever the file holds.
    void useTheFile(const std::string& mode) {
        if (!openBase(store, 3, host.transcription, false, mode)) return;
        ++opened;
        const std::int32_t last = store.database.header.last();
        for (int group = 1; group <= 3; ++group) {
            for (std::int32_t s : {1, 2, 3, 4, 2, 9, 1}) readValues(group, s);
        }
        host.group = 2;
        for (std::int32_t b = 1; b <= last + 1; ++b) readRecordAndReport(store, store.ioStatus, host.group, b);
        if (mode == "O") {
            std::int32_t status = 0;
            readValues(2, 2);
            setValues(2, {"", "", "", "Ny", "", ""});
            status = save(SaveKind::insertChildBefore);
            readValues(1, 1);
            setValues(1, {"", "", "", std::string(1200, 'x')});
            status = save(SaveKind::overwrite);
            setValues(1, {"", "", "", "Sidst"});
            status = save(SaveKind::append);
            host.group = 1;
            deleteDataAndReport(store, host.group, 2);
            host.group = 3;
            deleteDataAndReport(store, host.group, 1);
            readValues(3, 2);
            freeRecord(store, status, store.cursors.at(3).currentPost);
        }
        closeBase(store);
    }

    // The first blocks of the posts READ_DATA finds in each part, with their first block's text.
    std::map<std::int32_t, std::string> readablePosts() {
        std::map<std::int32_t, std::string> posts;
        if (!openBase(store, 3, host.transcription, false, "R")) return posts;
        const std::vector<RecordBlock> blocks = test::decodeFile(fileBytes());
        for (int group = 1; group <= 3; ++group) {
            store.cursors.at(group) = GroupCursor{};
            for (std::int32_t s = 1; s <= store.database.header.last(); ++s) {
                readValues(group, s);
                const std::int32_t found = store.cursors.at(group).currentPost;
                if (store.ioStatus != 0 || found <= store.database.header.nParts() + 1) break;
                const RecordBlock& block = blocks.at(static_cast<std::size_t>(found - 1));
                if (!hasFreeBlockShape(block)) posts[found] = std::string(block.textView());
            }
        }
        closeBase(store);
        return posts;
    }

    // Every block of every part's list: posts and their continuation blocks.
    static std::set<std::int32_t> blocksInLists(const std::string& bytes) {
        const std::vector<RecordBlock> blocks = test::decodeFile(bytes);
        std::set<std::int32_t> inLists;
        const std::int32_t nParts = blocks[0].nParts();
        auto holds = [&](std::int32_t b) { return b > nParts + 1 && b <= blocks[0].last() && inLists.insert(b).second; };
        for (int p = 1; p <= nParts; ++p) {
            for (std::int32_t b = blocks[static_cast<std::size_t>(p)].link(); holds(b); b = blocks[static_cast<std::size_t>(b - 1)].next()) {
                for (std::int32_t c = blocks[static_cast<std::size_t>(b - 1)].lkData(); holds(c);
                     c = blocks[static_cast<std::size_t>(c - 1)].nextContinuation()) {
                }
            }
        }
        return inLists;
    }

    // The blocks of a post's text: its first block, then its continuation blocks in link order.
    static std::vector<std::int32_t> textBlocks(const std::vector<RecordBlock>& blocks, std::int32_t post) {
        std::vector<std::int32_t> chain = {post};
        const auto last = static_cast<std::int32_t>(blocks.size());
        for (std::int32_t c = blocks[static_cast<std::size_t>(post - 1)].lkData();
             c > 0 && c <= last && chain.size() <= kMaxContinuationBlocks; c = blocks[static_cast<std::size_t>(c - 1)].nextContinuation()) {
            chain.push_back(c);
        }
        return chain;
    }

    // How the damage met the text of a sound post: whole when its blocks' texts are left alone,
    // and so are the words that tie them together, but for the owner words of its continuation
    // blocks; or, damage in two words that tie its text: one link from block to block (its
    // continuation link, or a continuation block's next) and one owner word, or one of these and
    // another post's next that names one of its continuation blocks. Words 2, 4, 5 and 6 of its
    // continuation blocks must be left alone, and no other damaged link may name one of its
    // blocks (a block whose owner word is damaged too could then be either post's: no check can
    // tell). ownerWords: how many owner words of its continuation blocks the damage changed.
    struct TextDamage {
        bool linksWhole = true;
        int ownerWords = 0;
    };
    static TextDamage textDamage(const std::vector<RecordBlock>& sound, const std::vector<RecordBlock>& damaged,
                                 std::int32_t post) {
        const std::vector<std::int32_t> chain = textBlocks(sound, post);
        int links = 0;
        int owners = 0;
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const auto at = static_cast<std::size_t>(chain[k] - 1);
            if (at >= damaged.size() || damaged[at].text != sound[at].text) return {false, 0};
            for (int n = k == 0 ? 3 : 1; n <= (k == 0 ? 3 : kBlockWordCount); ++n) {
                if (damaged[at].word(n) == sound[at].word(n)) continue;
                if (n == 3) {
                    ++links;
                } else if (n == 1) {
                    ++owners;
                } else {
                    return {false, 0};
                }
            }
        }
        int nexts = 0;  // damaged nexts of other posts that name one of its continuation blocks
        for (std::size_t b = 0; b < damaged.size() && b < sound.size(); ++b) {
            if (std::find(chain.begin(), chain.end(), static_cast<std::int32_t>(b + 1)) != chain.end()) continue;
            for (int n : {1, 3}) {
                const std::int32_t link = damaged[b].word(n);
                if (link == sound[b].word(n) || std::find(chain.begin(), chain.end(), link) == chain.end()) continue;
                if (n == 3 || link == post || !isPostShaped(sound[b])) return {false, 0};
                ++nexts;
            }
        }
        const bool whole = (links == 0 && nexts == 0) || (links + owners + nexts <= 2 && links <= 1);
        return {whole, owners};
    }

    int opened = 0;  // opens that succeeded
};

TEST_F(Mutation, DamagedFilesNeverCrashHangOrGrowBeyondTheirSaves) {
    const std::string sound = soundFile();
    const std::size_t soundBlocks = sound.size() / kBlockSize;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string bytes = sound;
        mutate(bytes, random);
        for (const char* mode : {"R", "O"}) {
            files.putFile(dataPath(), bytes);
            useTheFile(mode);
            // The saves above take at most 16 new blocks; nothing may be written past them.
            ASSERT_LE(fileBytes().size(), (std::max(soundBlocks, bytes.size() / kBlockSize) + 16) * kBlockSize);
        }
    }
    EXPECT_GT(opened, 1000);  // most damage still lets the file open
}

// The chain check of each group at its first opening, on the damaged file open for update:
// whatever it deletes or mends in its own part, it leaves every post of another part as it was.
// Another part's posts here are those its head still reaches along next through its own posts
// of the sound file: the blocks no damage has taken from that part. The groups are unlinked
// for the check, as a transcription's group 1 is linked to no other: its walk deletes every
// record after its first here, which would otherwise take their persons with them.
TEST_F(Mutation, TheChainCheckAtFirstOpeningLeavesEveryOtherPartAsItWas) {
    struct NoProgress : ChainCheckProgress {
        void walked(int, int) override {}
    } progress;
    const std::string sound = soundFile();
    for (int g = 1; g <= 3; ++g) host.formDefinition.group(g).groupLink = 0;
    const std::vector<RecordBlock> soundBlocks = test::decodeFile(sound);
    std::map<std::int32_t, int> soundPart;  // block -> its part in the sound file
    for (int p = 1; p <= 3; ++p) {
        for (std::int32_t b = soundBlocks[static_cast<std::size_t>(p)].link(); b > 4;
             b = soundBlocks[static_cast<std::size_t>(b - 1)].next()) {
            soundPart[b] = p;
        }
    }
    int checked = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE(seed);
        putDamagedCopy(sound, seed);
        if (!openBase(store, 3, host.transcription, false, "O")) continue;
        for (int group = 1; group <= 3; ++group) {
            SCOPED_TRACE(group);
            const std::vector<RecordBlock> before = test::decodeFile(fileBytes());
            const auto last = static_cast<std::int32_t>(before.size());
            std::set<std::int32_t> others;
            for (int q = 1; q <= 3 && last > 4; ++q) {
                if (q == group) continue;
                for (std::int32_t b = before[static_cast<std::size_t>(q)].link();
                     b > 4 && b <= last && soundPart.count(b) != 0 && soundPart[b] == q && others.insert(b).second;
                     b = before[static_cast<std::size_t>(b - 1)].next()) {
                }
            }
            checkGroupChain(store, group, progress);
            ++checked;
            const std::vector<RecordBlock> after = test::decodeFile(fileBytes());
            for (std::int32_t b : others) {
                const auto k = static_cast<std::size_t>(b - 1);
                ASSERT_LT(k, after.size());
                EXPECT_EQ(after[k].words, before[k].words) << "block " << b << " of another part";
                EXPECT_EQ(after[k].text, before[k].text) << "block " << b << " of another part";
            }
        }
        closeBase(store);
    }
    EXPECT_GT(checked, 3000);
}

TEST_F(Mutation, TheWholeFileCheckRepairsAnyDamageAndKeepsEveryReadablePost) {
    test::LogCollector log;
    test::StatusSpy status;
    store.log = &log;
    store.statusLine = &status;
    const std::string sound = soundFile();
    const std::vector<RecordBlock> soundBlocks = test::decodeFile(sound);
    int repaired = 0;
    int ownerWordsMet = 0;  // posts whose text kept its links while owner words were damaged
    int shownElsewhere = 0;  // untouched persons shown outside the house that showed them
    int outOfOrder = 0;      // untouched records out of their order in their part
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE(seed);
        const std::string bytes = putDamagedCopy(sound, seed);
        const std::vector<RecordBlock> damaged = test::decodeFile(bytes);
        const std::map<std::int32_t, std::string> before = readablePosts();
        const int levelBefore = store.database.formatLevel;
        if (!dataCheck(store, host.transcription) || status.shown.back().find("indeholder fejl") != std::string::npos) continue;
        ++repaired;
        const std::string after = fileBytes();
        ASSERT_EQ(test::fileProblems(after), "");
        const std::set<std::int32_t> kept = blocksInLists(after);
        const std::vector<RecordBlock> blocks = test::decodeFile(after);
        for (const auto& [block, text] : before) {
            EXPECT_TRUE(kept.count(block) != 0) << "post in block " << block << " was dropped";
            if (levelBefore != 1) {
                EXPECT_EQ(std::string(blocks.at(static_cast<std::size_t>(block - 1)).textView()), text);
            }
            if (levelBefore == 1 || static_cast<std::size_t>(block) > soundBlocks.size() ||
                !isPostShaped(soundBlocks.at(static_cast<std::size_t>(block - 1)))) {
                continue;
            }
            const TextDamage damage = textDamage(soundBlocks, damaged, block);
            if (damage.linksWhole) {
                EXPECT_EQ(textBlocks(blocks, block), textBlocks(soundBlocks, block)) << "the text of post " << block << " was cut";
                ownerWordsMet += damage.ownerWords > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(test::changedParentLinks(sound, bytes, after, 1, 2), "") << "a person lost the house its own link names";
        const std::vector<std::int32_t> elsewhere = test::untouchedChildrenShownElsewhere(sound, bytes, after, 1, 2);
        const std::vector<std::int32_t> moved = test::untouchedRecordsOutOfOrder(sound, bytes, after);
        EXPECT_EQ(elsewhere, std::vector<std::int32_t>{}) << "untouched persons left the house that showed them";
        EXPECT_EQ(moved, std::vector<std::int32_t>{}) << "untouched records moved within their part";
        shownElsewhere += static_cast<int>(elsewhere.size());
        outOfOrder += static_cast<int>(moved.size());
        EXPECT_EQ(test::crossReferenceProblems(after, 1, 2), "");
        ASSERT_TRUE(dataCheck(store, host.transcription));
        EXPECT_EQ(status.shown.back(), "Databasen 12345678 er godkendt");
        EXPECT_EQ(fileBytes(), after);
    }
    EXPECT_GT(repaired, 1000);
    std::cout << ownerWordsMet << " posts kept their whole text though owner words of their continuation blocks were damaged\n";
    std::cout << shownElsewhere << " untouched persons shown outside the house that showed them, " << outOfOrder
              << " untouched records out of their order\n";
    EXPECT_GT(ownerWordsMet, 0);
}

}  // namespace
}  // namespace vurn
