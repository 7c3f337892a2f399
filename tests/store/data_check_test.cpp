// The whole-file check: one small file built block by block for each kind of damage, with the
// exact warnings, log lines and verdict; after the repair the file is sound, a second check
// approves it without writing, and every post the store could read before is still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>

#include "core/text.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/data_check.h"
#include "store/read_record.h"
#include "store/store_fixture.h"

namespace vurn {
namespace {

using test::postText;
using test::StoreFileBuilder;

// The expected texts hold one byte per letter, written as hex escapes, because boxes and log lines
// are compared byte for byte. Retyping them as UTF-8 letters would make each comparison fail.
const std::string kRepairedBox = "DataCheck - gennemf\xF8rt med rettelser";
// Singular and plural are separate sentences: this one is for exactly one post put back, while
// cases with more posts spell out their own text with the count.
const std::string kRejoinedBox =
    "I Gruppe 1 var 1 post faldet ud af listen - den er sat ind igen, hvor den h\xF8rer til";
const std::string kLoopBox = "Uendelig l\xF8kke i Databasen - afsk\xE6res";
// The literal is split after \xE5 because the "b" that follows is a hex digit and would be taken
// into the escape. The same split stands in the "L\xF8" "be nr." texts below.
const std::string kCannotOpenBox = "Jeg kan ikke \xE5" "bne Databasen 12345678 - (strukturfejl)";
const std::string kApproved = "Databasen 12345678 er godkendt";
const std::string kRepaired = "Databasen 12345678 er repareret";
const std::string kUnrepaired = "Databasen 12345678 indeholder fejl, der ikke kunne repareres";
// Follows directly on backupFailedMessage in the same box, so the leading \r is part of the
// expected text.
const std::string kNotRepairedWithoutCopy =
    "\rDatabasen 12345678 skal rettes, men er derfor ikke rettet: den er ladt, som den var.";
// A record's running number changed: said in a box, and noted in the log.
const std::string kRenumberedBox = "DataCheck - Databasen 12345678 omnummereres (L\xF8" "be nr.)";
// Log lines of a check begin with a blank, unlike the boxes, and the comparison is exact.
const std::string kRenumberedLog = " Databasen omnummereres (L\xF8" "be nr.)";
const std::string kDetachedBox =
    "Forkerte forbindelser mellem posterne er fjernet - detailler ses i logfilen /log/VURN_cenA.log";

// Three values, as many as a group of plainForm(2, 3) has fields; the first one tells the posts
// apart.
std::string post(const std::string& name) { return postText({name, "v", "w"}); }

using Texts = std::vector<std::vector<std::string>>;

// One row of the damage table, played by DataCheck::run. When result is false, run expects the
// file unchanged and stops there, so textsAfter is not looked at.
struct DamageCase {
    const char* damage;
    std::function<std::string()> file;  // the damaged file's bytes
    std::vector<BoxAnswer> answers;     // answers to the questions the open asks
    bool result;
    std::vector<std::string> boxes;     // every box shown, in order
    std::vector<std::string> log;       // every log line
    std::string verdict;                // the status text at the end ("" when the file did not open)
    Texts textsAfter;                   // the PostTexts of each part after the repair
};

// Fixture for the tests of dataCheck on one file in memory. The boxes, log lines and status texts
// it collects are what the tests compare; check() empties them first, so each comparison covers a
// single call.
class DataCheck : public test::StoreTest {
protected:
    DataCheck() {
        host.formDefinition = test::plainForm(2, 3);
        store.log = &log;
        store.statusLine = &status;
    }

    // The PostText of every post READ_DATA finds, part by part, on the file opened for reading;
    // a free block that a chain names is no post.
    Texts readablePosts() {
        // Gives what the store itself could reach before the repair, to be compared with what is
        // there afterwards. A file that does not open yields an empty list, and then nothing is
        // demanded of the repair on this account.
        Texts texts;
        if (!openBase(store, 3, host.transcription, false, "R")) return texts;
        for (int p = 1; p <= store.database.header.nParts(); ++p) {
            texts.emplace_back();
            // A fresh cursor for each part, so that the walk starts at the part's head and not
            // where an earlier read left off.
            store.cursors.at(p) = GroupCursor{};
            // The count of blocks bounds the walk. In a chain that loops (5, 6, 5, 6, ...) there
            // is no end to meet, so the same posts are simply read several times until the bound.
            for (std::int32_t s = 1; s <= store.database.header.last(); ++s) {
                readValues(p, s);
                const std::int32_t found = store.cursors.at(p).currentPost;
                // Blocks 1 to nParts + 1 are the header and the part heads. With two parts a found
                // number of 3 or less is therefore no post, and the part is finished.
                if (store.ioStatus != 0 || found <= store.database.header.nParts() + 1) break;
                RecordBlock work;
                std::string text;
                // Block numbers start at 1 and the decoded vector at 0, hence found - 1. A text
                // whose continuation cannot be followed is skipped too, since it was not readable
                // before the repair either.
                if (hasFreeBlockShape(test::decodeFile(fileBytes()).at(static_cast<std::size_t>(found - 1))) ||
                    !continuePostText(databaseBlocks(store.database), store.blockA, found, work, text).ok()) {
                    continue;
                }
                // The text read from blocks is filled up with blanks; without the trim it would
                // not equal the texts that partTexts and postText give.
                texts.back().emplace_back(trimRight(text));
            }
        }
        closeBase(store);
        return texts;
    }

    // Puts the posts of all parts in one sorted list, because a post may rightly change parts in a
    // repair. The sorting is also what binary_search in run depends on.
    static std::vector<std::string> flat(const Texts& texts) {
        std::vector<std::string> all;
        for (const auto& part : texts) all.insert(all.end(), part.begin(), part.end());
        std::sort(all.begin(), all.end());
        return all;
    }

    // Empties the collectors and runs the check on the transcription file. Use it rather than
    // dataCheck when comparing boxes or log lines, or those of an earlier call are compared as
    // well.
    bool check() {
        boxes.clear();
        log.lines.clear();
        status.shown.clear();
        return dataCheck(store, host.transcription);
    }

    // Plays one row: damaged file in, first check compared with the row, then a second check that
    // must find nothing more to do. The rows share one fixture, so putFile has to replace the file
    // of the row before.
    void run(const DamageCase& c) {
        SCOPED_TRACE(c.damage);
        const std::string damaged = c.file();
        files.putFile(dataPath(), damaged);
        // Read before the answers are queued, so that a question asked by this extra open cannot
        // use up an answer meant for the check.
        const Texts before = readablePosts();
        for (BoxAnswer a : c.answers) boxes.answer(a);
        EXPECT_EQ(check(), c.result);
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(log.lines, c.log);
        // The status line shows two texts at most: that the check has begun, and the verdict. A
        // check that ends without opening the file shows just the first.
        std::vector<std::string> shown = {"Databasen 12345678 kontrolleres"};
        if (!c.verdict.empty()) shown.push_back(c.verdict);
        EXPECT_EQ(status.shown, shown);
        EXPECT_FALSE(store.database.isOpen);
        const std::string repaired = fileBytes();
        if (!c.result) {
            // A check that gave up must not have written anything, not even part of a repair.
            EXPECT_EQ(repaired, damaged);
            return;
        }
        // The general rules of a sound file are tested here, so the rows need to give the texts
        // alone and not every link.
        EXPECT_EQ(test::fileProblems(repaired), "");
        for (std::size_t p = 0; p < c.textsAfter.size(); ++p) {
            EXPECT_EQ(test::partTexts(repaired, static_cast<int>(p + 1)), c.textsAfter[p]) << "part " << p + 1;
        }
        // No post that could be read is lost (a post in two parts' lists stays in one of them).
        const std::vector<std::string> after = flat(c.textsAfter);
        // Tests presence, not how often: a post that a loop made readable several times, or that
        // stood in two lists, needs to be found once.
        for (const std::string& text : flat(before)) {
            EXPECT_TRUE(std::binary_search(after.begin(), after.end(), text)) << text.substr(0, 20);
        }
        // Whatever was written, the file as it was is kept as the newest backup copy.
        // (A header count the open set right is written before the check's copy is made.)
        const std::size_t kept = !c.boxes.empty() && c.boxes[0].find("hovedblokken") != std::string::npos ? kBlockSize : 0;
        if (repaired.substr(kept) != damaged.substr(kept)) {
            // Number 1 is the newest copy. It must hold the damaged bytes, not the repaired ones,
            // so the copy has to be made before the first write of the repair.
            EXPECT_EQ(files.fileBytes(backupCopyName(host.data, "12345678", 1)).substr(kept), damaged.substr(kept));
        }
        // Repaired once, whole: the second check approves it and writes nothing.
        EXPECT_TRUE(check());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        EXPECT_EQ(status.shown.back(), kApproved);
        // Byte for byte the same: a repair that merely moved between two equally sound forms would
        // be caught here.
        EXPECT_EQ(fileBytes(), repaired);
    }

    test::LogCollector log;
    test::StatusSpy status;
};

// Part 1 holds A, B, C (and D) in blocks 4, 5, 6 (7) of a file of two parts.
StoreFileBuilder partOneOf(std::vector<std::int32_t> blocks) {
    StoreFileBuilder file(2);
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < blocks.size(); ++k) texts.push_back(post(std::string(1, static_cast<char>('A' + k))));
    file.list(1, blocks, texts);
    return file;
}

TEST_F(DataCheck, EachKindOfDamage) {
    // A block holds 488 characters of text, so the 1,000 letters need three blocks: 488 + 488, and
    // the last 24 letters with the two short values in the third.
    const std::string longText = postText({std::string(1000, 'k'), "v", "w"});
    // Part 1: a post of four blocks (4; 5, 6, 7), then B (8) and C (9), changed by `damage`.
    const std::string longestText = postText({std::string(1600, 'k'), "v", "w"});
    // The sound file is built first and damaged afterwards, so a row changes single words and all
    // else stays consistent. The 1,600 letters fill three blocks (1,464) and leave 136 for the
    // fourth.
    const auto withLongestFirst = [&](const std::function<void(StoreFileBuilder&)>& damage) {
        StoreFileBuilder f(2);
        f.list(1, {4, 8, 9}, {longestText, post("B"), post("C")});
        // The list call writes the post's first block; its link to the continuation is set by
        // hand. Each continuation then names its owner (4) and the block after it, with 0 at the
        // end.
        f.block(4).lkData() = 5;
        f.continuation(5, 4, 6, longestText.substr(488, 488));
        f.continuation(6, 4, 7, longestText.substr(976, 488));
        f.continuation(7, 4, 0, longestText.substr(1464));
        damage(f);
        return f.bytes();
    };
    const std::vector<DamageCase> cases = {
        {"broken chain end: the last post names a part head",
         [] {
             // Block 2 is the head of part 1 itself. The chain runs A, B, C and then into a block
             // that is no post, where it has to end.
             StoreFileBuilder f = partOneOf({4, 5, 6});
             f.block(6).next() = 2;
             return f.bytes();
         },
         {}, true, {kRepairedBox}, {}, kRepaired, {{post("A"), post("B"), post("C")}, {}}},
        {"loop in a chain",
         [] {
             // C leads back to B, so the chain is 4, 5, 6, 5, 6, ... Cutting it behind C loses
             // nothing, as C was the last post.
             StoreFileBuilder f = partOneOf({4, 5, 6});
             f.block(6).next() = 5;
             return f.bytes();
         },
         {}, true, {kLoopBox, kRepairedBox}, {}, kRepaired, {{post("A"), post("B"), post("C")}, {}}},
        {"a loop hides the post after it, which names the cut post as its prev",
         [] {
             // Here the cut behind C is not enough: D in block 7 is named by no next any more. Its
             // own prev still says 6, and that gives it its place behind C.
             StoreFileBuilder f = partOneOf({4, 5, 6, 7});
             f.block(6).next() = 5;
             return f.bytes();
         },
         {}, true, {kLoopBox, kRejoinedBox, kRepairedBox}, {}, kRepaired, {{post("A"), post("B"), post("C"), post("D")}, {}}},
        {"a damaged next that names no block of the file",
         [] {
             // The file has 6 blocks, so 999 leads nowhere and C drops out of the list. Its prev
             // still names block 5, so it goes back behind B.
             StoreFileBuilder f = partOneOf({4, 5, 6});
             f.block(5).next() = 999;
             return f.bytes();
         },
         {}, true, {kRejoinedBox, kRepairedBox}, {}, kRepaired, {{post("A"), post("B"), post("C")}, {}}},
        {"a block in two chains",
         [] {
             // Block 5 is reached from A in part 1 and from Y in part 2. It may stay in one list
             // only; part 1 keeps it and part 2 ends after Y.
             StoreFileBuilder f = partOneOf({4, 5});
             f.list(2, {6}, {post("Y")});
             f.block(6).next() = 5;
             return f.bytes();
         },
         {}, true, {kRepairedBox}, {}, kRepaired, {{post("A"), post("B")}, {post("Y")}}},
        {"a free block inside a chain",
         [] {
             // A still names block 5, which is now free, and C names it as its prev. C is put back
             // behind A and its running number goes from 3 to 2, which is why this row expects the
             // renumbering in a box and in the log.
             StoreFileBuilder f = partOneOf({4, 5, 6});
             f.freeBlock(5, 0);
             f.header().free() = 5;
             return f.bytes();
         },
         {}, true, {kRejoinedBox, kRenumberedBox, kRepairedBox}, {kRenumberedLog}, kRepaired, {{post("A"), post("C")}, {}}},
        {"a header count past the end of the file",
         [] {
             // The lists are sound and the open has already lowered the count from 20 to 5, so the
             // check itself finds nothing and the verdict is "godkendt".
             StoreFileBuilder f = partOneOf({4, 5});
             f.header().last() = 20;
             return f.bytes();
         },
         {}, true, {lastLoweredMessage(20, 5)}, {}, kApproved, {{post("A"), post("B")}, {}}},
        {"a continuation block that points back",
         [&] {
             // The text runs 4, 5, 6 and then back to 5. All three pieces have been read by then,
             // so cutting the last link keeps the whole text although the log speaks of surplus
             // text.
             StoreFileBuilder f(2);
             f.list(1, {4}, {longText});
             f.block(4).lkData() = 5;
             f.continuation(5, 4, 6, longText.substr(488, 488));
             f.continuation(6, 4, 5, longText.substr(976));
             return f.bytes();
         },
         {}, true, {kRepairedBox}, {" Gruppe 1 - L\xF8" "be nr. 1 overskydende tekst slettet"}, kRepaired,
         {{longText}, {}}},
        {"a continuation chain that leaves the file",
         [&] {
             // The link out of block 5 leads past the end of the file and the third piece was not
             // written at all. What can be kept is the text of two blocks, 2 * 488 = 976
             // characters.
             StoreFileBuilder f(2);
             f.list(1, {4}, {longText});
             f.block(4).lkData() = 5;
             f.continuation(5, 4, 77, longText.substr(488, 488));
             return f.bytes();
         },
         {}, true, {kRepairedBox}, {" Gruppe 1 - L\xF8" "be nr. 1 overskydende tekst slettet"}, kRepaired,
         {{longText.substr(0, 976)}, {}}},
        {"a continuation block whose owner word names another post keeps its place in the text",
         [&] { return withLongestFirst([](StoreFileBuilder& f) { f.block(6).word(1) = 8; }); },
         {}, true, {kRepairedBox}, {}, kRepaired, {{longestText, post("B"), post("C")}, {}}},
        {"a next that names another post's cut-off continuation block makes no record of it",
         [&] {
             // B's next names block 6, a piece of A's text, while A's own link to its
             // continuations is cut. Block 6 must go back into A's text and not become a post, and
             // C, which B no longer names, must be found again.
             return withLongestFirst([](StoreFileBuilder& f) {
                 f.block(8).next() = 6;
                 f.block(4).lkData() = 77;
             });
         },
         {}, true, {kRejoinedBox, kRepairedBox}, {" Gruppe 1 - L\xF8" "be nr. 1 tekst sat sammen igen"}, kRepaired,
         {{longestText, post("B"), post("C")}, {}}},
        {"a cut link to a continuation block whose owner word is 0 costs no text",
         [&] {
             // The link from block 5 to block 6 is cut, and block 6 does not say whose it is.
             // Block 7 behind it still names post 4, and the text comes out whole, in the right
             // order.
             return withLongestFirst([](StoreFileBuilder& f) {
                 f.block(5).word(3) = 99;
                 f.block(6).word(1) = 0;
             });
         },
         {}, true, {kRepairedBox}, {" Gruppe 1 - L\xF8" "be nr. 1 tekst sat sammen igen"}, kRepaired,
         {{longestText, post("B"), post("C")}, {}}},
        {"a continuation block away from its text, cut off and naming another post: the lost text is told and logged",
         [&] {
             // The third piece lies in block 9, is linked from nowhere and names B (5) as its
             // owner. The words give no way back to A, so A keeps 976 characters and the rest is
             // written to the log before its block is given up.
             StoreFileBuilder f(2);
             f.list(1, {4, 5, 7, 8}, {longText, post("B"), post("C"), post("D")});
             f.block(4).lkData() = 6;
             f.continuation(6, 4, 0, longText.substr(488, 488));
             f.continuation(9, 5, 0, longText.substr(976));
             return f.bytes();
         },
         {}, true,
         {"Der er slettet tekst, der ikke kunne s\xE6ttes sammen igen - detailler ses i logfilen /log/VURN_cenA.log",
          kRepairedBox},
         {" Gruppe 1 - L\xF8" "be nr. 1 overskydende tekst slettet",
          " Tekst fra blok 9, der ikke kunne s\xE6ttes sammen igen: " + std::string(24, 'k') + "|v|w"},
         kRepaired, {{longText.substr(0, 976), post("B"), post("C"), post("D")}, {}}},
        {"a truncated last block",
         [] {
             // Half a block is cut off, leaving five and a half. The half block does not count:
             // last becomes 5, C is gone, and B's next, which still names block 6, has to be
             // ended.
             std::string bytes = partOneOf({4, 5, 6}).bytes();
             bytes.resize(bytes.size() - 256);
             return bytes;
         },
         {}, true, {lastLoweredMessage(6, 5), kRepairedBox}, {}, kRepaired, {{post("A"), post("B")}, {}}},
        {"a part count no file can have",
         [] {
             // The file has heads for two parts, so a count of 60 cannot be right. Believed, it
             // would turn the posts in blocks 4 and 5 into part heads.
             StoreFileBuilder f = partOneOf({4, 5});
             f.header().nParts() = 60;
             return f.bytes();
         },
         {}, true, {partCountRepairedMessage(60, 2)}, {}, kRepaired, {{post("A"), post("B")}, {}}},
        {"a part count the form does not have, conversion declined",
         [] {
             // With three parts the heads take blocks 2 to 4, so the first post lies in block 5.
             // The form has two parts; the answer Cancel leaves the file unopened, and there is no
             // verdict.
             StoreFileBuilder f(3);
             f.list(1, {5}, {post("A")});
             return f.bytes();
         },
         {BoxAnswer::Cancel}, false, {"Databasen konverteres", kCannotOpenBox}, {}, "", {}},
        {"blocks nothing names, below the last in use",
         [] {
             // Blocks 5 and 7 lie between posts and belong to nothing. Giving them back to the
             // free list is ordinary upkeep: it is written, and a copy is kept, but no box tells
             // of it and the verdict is "godkendt".
             StoreFileBuilder f = partOneOf({4, 6, 8});
             f.block(5).setText("rester");
             f.block(7).prev() = 0;
             return f.bytes();
         },
         {}, true, {}, {}, kApproved, {{post("A"), post("B"), post("C")}, {}}},
        {"blocks nothing names, at the end only",
         [] {
             // Writing to block 7 makes the file seven blocks long, with 6 blank. Both lie behind
             // the last post, so last may drop to 5.
             StoreFileBuilder f = partOneOf({4, 5});
             f.block(7).setText("rester");
             return f.bytes();
         },
         {}, true, {}, {}, kApproved, {{post("A"), post("B")}, {}}},
        {"a part whose only post was deleted",
         [] {
             // The head's first and last link are both negative and its count still says 1, though
             // no post is left and block 4 is free. The part must come out empty, with no post
             // made of the free block.
             StoreFileBuilder f(2);
             f.head(1).link() = -2;
             f.head(1).lkLast() = -2;
             f.head(1).nSeq() = 1;
             f.freeBlock(4, 0);
             f.header().free() = 4;
             return f.bytes();
         },
         {}, true, {kRepairedBox}, {}, kRepaired, {{}, {}}},
        {"a free list that names a post",
         [] {
             // If the free list were followed as it stands, the next new post would be written
             // over B. The lists of posts outrank it: B stays and the free list is made anew,
             // without a box.
             StoreFileBuilder f = partOneOf({4, 5});
             f.header().free() = 5;
             return f.bytes();
         },
         {}, true, {}, {}, kApproved, {{post("A"), post("B")}, {}}},
        {"a next of 0 before the last post, whose prev names no block: it goes back at the end",
         [] {
             // Neither side tells where C belongs: B's next says the list ends, and C's prev names
             // a block outside the file. The box therefore says it was put in last, not where it
             // belongs.
             StoreFileBuilder f = partOneOf({4, 5, 6});
             f.block(5).next() = 0;
             f.block(6).prev() = 77;
             return f.bytes();
         },
         {}, true,
         {"I Gruppe 1 var 1 post faldet ud af listen - den er sat ind sidst, fordi pladsen ikke kunne findes",
          kRepairedBox},
         {}, kRepaired, {{post("A"), post("B"), post("C")}, {}}},
        {"a head link that names the other part's first post takes none of its records",
         [] {
             // Part 1 loses both its posts at once and seems to begin with Y. Y and Z are also
             // reached from their own head and stay in part 2; A and B are put back, hence the
             // count of 2 in the box.
             StoreFileBuilder f = partOneOf({4, 5});
             f.list(2, {6, 7}, {post("Y"), post("Z")});
             f.head(1).link() = 6;
             return f.bytes();
         },
         {}, true,
         {"I Gruppe 1 var 2 poster faldet ud af listen - de er sat ind igen, hvor de h\xF8rer til", kRepairedBox},
         {}, kRepaired, {{post("A"), post("B")}, {post("Y"), post("Z")}}},
        {"a part head whose id alone is damaged: the open sets it right, the verdict says so",
         [&] {
             // Just the first three characters of the head's text are changed; the rest is what
             // partHeadText gives. The box comes from the open, so no box about corrections by the
             // check follows, but the verdict must still say "repareret".
             StoreFileBuilder f = partOneOf({4, 5});
             f.list(2, {6}, {post("Y")});
             f.head(2).setText("GX2" + partHeadText(host, 2, false).substr(3));
             return f.bytes();
         },
         {}, true, {"Problem i databasen - delhovedet for Gruppe 2 var \xF8" "delagt; dets tekst er skrevet igen"}, {},
         kRepaired, {{post("A"), post("B")}, {post("Y")}}},
        {"wrong prev links and seq-#s",
         [] {
             // Three faults that hide no post: a prev of 9 in a file of 6 blocks, C numbered 7
             // instead of 3, and a last link naming A instead of C. Only the changed running
             // number is told on its own.
             StoreFileBuilder f = partOneOf({4, 5, 6});
             f.block(5).prev() = 9;
             f.block(6).seq() = 7;
             f.head(1).lkLast() = 4;
             return f.bytes();
         },
         {}, true, {kRenumberedBox, kRepairedBox}, {kRenumberedLog}, kRepaired, {{post("A"), post("B"), post("C")}, {}}},
    };
    for (const DamageCase& c : cases) run(c);
}

// A record that no chain reaches and whose words name no part is never overwritten: it stays
// where it lies, and every check lists it until someone places it.
TEST_F(DataCheck, ARecordNoWordPlacesIsKeptWhereItLiesAndListed) {
    // Unlike the leftover text in the table's rows, block 7 holds a post's values and a running
    // number. Such a block counts as a record and may not go to the free list, even though no list
    // can be found for it.
    StoreFileBuilder f = partOneOf({4, 5});
    f.block(7).setText(post("Z"));
    f.block(7).seq() = 1;
    files.putFile(dataPath(), f.bytes());
    const std::string kept = "1 post h\xF8rer ikke til nogen del og er ladt ur\xF8rt i databasen (blok 7) - kald p\xE5 hj\xE6lp";
    // The second round shows that the notice is repeated and that the first check did not quietly
    // free the block or link it into a part.
    for (int round = 1; round <= 2; ++round) {
        EXPECT_TRUE(check());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{kept});
        EXPECT_EQ(std::string(test::decodeFile(fileBytes())[6].textView()), std::string(f.block(7).textView()));
        EXPECT_EQ(test::partTexts(fileBytes(), 1), (std::vector<std::string>{post("A"), post("B")}));
    }
}

TEST_F(DataCheck, RepairsOfTheDamageTableLeaveTheseWords) {
    // The free list rebuilt from unused blocks rises; last drops to the highest block in use.
    StoreFileBuilder f = partOneOf({4, 6, 8});
    // Makes the file ten blocks long. The blocks 5, 7, 9 and 10 are then unused, and block 8 holds
    // the last post.
    f.block(10).setText("rester");
    files.putFile(dataPath(), f.bytes());
    ASSERT_TRUE(check());
    const std::vector<RecordBlock> blocks = test::decodeFile(fileBytes());
    // The list runs 5, 7, end. Index 4 of the vector is block 5, and index 6 is block 7.
    EXPECT_EQ(blocks[0].free(), 5);
    EXPECT_EQ(blocks[4].nextFree(), 7);
    EXPECT_EQ(blocks[6].nextFree(), 0);
    EXPECT_EQ(blocks[0].last(), 8);
    // Blocks 9 and 10 lie above last, so they are not on the free list, but they are still cleared
    // to the shape of a free block and the old text in 10 is gone.
    EXPECT_TRUE(hasFreeBlockShape(blocks[8]));
    EXPECT_TRUE(hasFreeBlockShape(blocks[9]));
}

// A parent group "Hus" (1) with child group "Person" (2), as the entry form links them.
class ChildCheck : public DataCheck {
protected:
    // The last number of each group ties the two together: 2 in "Hus" names its child group, and
    // -1 in "Person" names its parent.
    ChildCheck() {
        host.formDefinition = test::makeForm({{"Hus", {{"Adresse", "", ""}}, 2}, {"Person", {{"Navn", "", ""}}, -1}});
    }
    // House 4 (and 5, whose long text goes on in block 9); persons 6, 7, 8 naming house 4 as its
    // children 1, 2, 3.
    static StoreFileBuilder family() {
        // Two houses are needed so that a child can name a wrong but existing parent. The 606
        // characters of the second one do not fit in 488, which gives the cases a continuation
        // block that a link can name by mistake.
        StoreFileBuilder f(2);
        const std::string varde = postText({"Varde " + std::string(600, 'v')});
        f.list(1, {4, 5}, {postText({"Ribe"}), varde});
        f.block(5).lkData() = 9;
        f.continuation(9, 5, 0, varde.substr(kBlockTextSize));
        f.list(2, {6, 7, 8}, {postText({"Ane"}), postText({"Bo"}), postText({"Per"})});
        // In a parent, lkX names the first child and nrX counts the children. In a child, lkX
        // names the parent and nrX is its place in the run, so blocks 6, 7 and 8 get 1, 2 and 3.
        f.block(4).lkX() = 6;
        f.block(4).nrX() = 3;
        for (std::int32_t b : {6, 7, 8}) {
            f.block(b).lkX() = 4;
            f.block(b).nrX() = b - 5;
        }
        return f;
    }
    // Gives the pair of each block of the file, the header and the part heads included; callers
    // must skip those themselves.
    std::vector<std::pair<std::int32_t, std::int32_t>> crossReferences() const {
        std::vector<std::pair<std::int32_t, std::int32_t>> refs;
        for (const RecordBlock& b : test::decodeFile(fileBytes())) refs.emplace_back(b.lkX(), b.nrX());
        return refs;
    }
};

TEST_F(ChildCheck, RunsOfChildrenAndTheirParents) {
    // Comes once, ahead of the lines about single children, and only when there is such a line.
    // Links corrected without a change of parent leave the log empty.
    const std::string firstError = " Fejl fundet ved datakontrol af databasen: 12345678.vdb";
    auto detached = [](const char* seq) {
        return " Person - L\xF8" "be nr. " + std::string(seq) + " mister forbindelsen p\xE5 grund af forkert reference til Hus";
    };
    auto givenBack = [](const char* seq) {
        return " Person - L\xF8" "be nr. " + std::string(seq) +
               " f\xE5r forbindelsen til Hus L\xF8" "be nr. 1 igen ligesom posterne f\xF8r og efter (forkert reference rettet)";
    };
    // Both words are set together, so a case that changes one of them has to repeat the sound
    // value of the other.
    struct Words {
        std::int32_t block, lkX, nrX;
    };
    struct Case {
        const char* damage;
        std::vector<Words> changes;  // cross references set in the family's blocks
        std::vector<std::string> boxes;
        std::vector<std::string> log;
        std::vector<std::pair<std::int32_t, std::int32_t>> refsOfPosts;  // (lk_x, nr_x) of blocks 4..9
    };
    // Index 0 is block 4: house 4 with three children from block 6, house 5 with none, the
    // children 1 to 3 of house 4, and the continuation block with no links.
    const std::vector<std::pair<std::int32_t, std::int32_t>> sound = {{6, 3}, {0, 0}, {4, 1}, {4, 2}, {4, 3}, {0, 0}};
    // The neighbours decide. Child 7 with a wrong link lies between two children of house 4 and
    // gets it back. Child 8 at the end of the run has a neighbour on one side only, so its link is
    // cleared and the house's count drops from 3 to 2.
    const std::vector<Case> cases = {
        {"sound", {}, {}, {}, sound},
        {"a child whose parent is a part head loses the link and keeps its values", {{8, 2, 3}},
         {kDetachedBox, kRepairedBox}, {firstError, detached("3")}, {{6, 2}, {0, 0}, {4, 1}, {4, 2}, {0, 0}, {0, 0}}},
        {"a child whose parent lies outside the file", {{6, 40, 1}}, {kDetachedBox, kRepairedBox},
         {firstError, detached("1")}, {{7, 2}, {0, 0}, {0, 0}, {4, 1}, {4, 2}, {0, 0}}},
        {"a child whose parent is another house's continuation block loses the link; the block gets none",
         {{8, 9, 3}}, {kDetachedBox, kRepairedBox}, {firstError, detached("3")},
         {{6, 2}, {0, 0}, {4, 1}, {4, 2}, {0, 0}, {0, 0}}},
        {"a child between two children of its parent whose link is wrong gets the parent back", {{7, -5, 2}},
         {kRepairedBox}, {firstError, givenBack("2")}, sound},
        {"... also when its link names a continuation block", {{7, 9, 2}}, {kRepairedBox}, {firstError, givenBack("2")},
         sound},
        {"a child with no parent (lk_x 0) is kept as it is", {{8, 0, 0}}, {kRepairedBox}, {},
         {{6, 2}, {0, 0}, {4, 1}, {4, 2}, {0, 0}, {0, 0}}},
        {"a child with no parent between two children of one parent gets the parent back", {{7, 0, 0}}, {kRepairedBox},
         {firstError, givenBack("2")}, sound},
        {"... also when its link names another parent that does not name it", {{7, 5, 2}}, {kRepairedBox},
         {firstError, givenBack("2")}, sound},
        {"a parent whose first-child word is 0 gets its run", {{4, 0, 0}}, {kRepairedBox}, {}, sound},
        {"a parent whose first-child word names its second child", {{4, 7, 3}}, {kRepairedBox}, {}, sound},
        {"a parent whose first child names another parent", {{5, 6, 1}}, {kRepairedBox}, {}, sound},
        {"a parent whose first child is its own continuation block", {{5, 9, 1}}, {kRepairedBox}, {}, sound},
        {"children numbered wrongly and a wrong count", {{7, 4, 1}, {4, 6, 9}}, {kRepairedBox}, {}, sound},
        {"a child in a second run of its parent keeps its link; the parent follows its first run", {{7, 5, 1}, {5, 7, 1}},
         {kRepairedBox}, {}, {{6, 1}, {7, 1}, {4, 1}, {5, 1}, {4, 1}, {0, 0}}},
        {"... or the run its first-child link names", {{7, 5, 1}, {5, 7, 1}, {4, 8, 1}}, {kRepairedBox}, {},
         {{8, 1}, {7, 1}, {4, 1}, {5, 1}, {4, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Each case starts from a fresh sound family, so the changes of one case cannot reach the
        // next.
        StoreFileBuilder f = family();
        for (const Words& w : c.changes) {
            f.block(w.block).lkX() = w.lkX;
            f.block(w.block).nrX() = w.nrX;
        }
        files.putFile(dataPath(), f.bytes());
        EXPECT_TRUE(check());
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(log.lines, c.log);
        const auto refs = crossReferences();
        // The first three blocks are the header and the two heads. The parentheses matter: with
        // braces, the deduced vector would hold the two iterators instead of the pairs between
        // them.
        EXPECT_EQ(std::vector(refs.begin() + 3, refs.end()), c.refsOfPosts);
        // Whatever happens to the links, the persons' values and their order stay as they were.
        EXPECT_EQ(test::partTexts(fileBytes(), 2), (std::vector<std::string>{postText({"Ane"}), postText({"Bo"}),
                                                                            postText({"Per"})}));
        // Index 8 is block 9. Several cases have links that name this block, and none of them may
        // turn it into a parent or a child.
        EXPECT_EQ(test::decodeFile(fileBytes()).at(8).owner(), 5) << "the continuation block keeps its post";
        EXPECT_TRUE(check());
        EXPECT_EQ(status.shown.back(), kApproved);
    }
}

// The damage is of the kind that costs a child its link in the transcription file: a child naming
// a part head, and a parent without a first child. In this file both must stay as they are.
TEST_F(ChildCheck, TheProjectBaseKeepsItsRecordsWhateverTheirLinks) {
    StoreFileBuilder f = family();
    f.block(8).lkX() = 2;
    f.block(4).lkX() = 0;
    // This file lies under host.start, not under host.data like the transcription file, so
    // dataPath() and fileBytes() do not reach it.
    const std::string projectBase = host.start + host.projectBase + ".vdb";
    files.putFile(projectBase, f.bytes());
    // check() works on the transcription file, so it cannot be used here and the boxes are emptied
    // by hand.
    boxes.clear();
    EXPECT_TRUE(dataCheck(store, host.projectBase));
    EXPECT_EQ(files.fileBytes(projectBase), f.bytes());
    EXPECT_EQ(status.shown.back(), "Databasen CENA_Projekt er godkendt");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
}

TEST_F(DataCheck, ANewFileWithoutPostsIsApproved) {
    // createFile leaves the file open in the store. It is closed first, so that the bytes compared
    // are those of a finished file.
    createFile();
    ASSERT_TRUE(closeBase(store));
    const std::string created = fileBytes();
    EXPECT_TRUE(check());
    EXPECT_EQ(status.shown.back(), kApproved);
    EXPECT_EQ(fileBytes(), created);
    // The header and two part heads: an empty file keeps last at 3, since the heads are in use
    // even without posts.
    EXPECT_EQ(test::decodeFile(fileBytes())[0].last(), 3);
}

TEST_F(DataCheck, LevelOneLosesTheLeadingComputedValuesOfEveryPostWhole) {
    // "Nr" and "Boern" are computed fields and stand first. A level-1 file has their values in the
    // text; a level-2 file does not store them.
    host.formDefinition = test::makeForm(
        {{"Hus", {{"Nr", "Auto", ""}, {"Boern", "X+nr", ""}, {"Adresse", "", ""}, {"Note", "", ""}}, 0}, {"Andet", {{"Tekst", "", ""}}, 0}});
    // Long enough to spill into a second block. Taking "1|2|" from the front moves every later
    // character four places, so the text of both blocks must be rewritten, not just the first.
    const std::string note(700, 'n');
    const std::string levelOne = postText({"1", "2", "Ribe", note});
    StoreFileBuilder f(2);
    // These heads are what makes the file format level 1; the same change turns an ordinary file
    // into a level-1 one in the test of the failing safety copy.
    f.head(1).setText("G01 - ????");
    f.head(2).setText("G02 - ????");
    f.list(1, {4}, {levelOne});
    f.block(4).lkData() = 5;
    f.continuation(5, 4, 0, levelOne.substr(488));
    f.list(2, {6}, {postText({"Alene"})});
    files.putFile(dataPath(), f.bytes());

    EXPECT_TRUE(check());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Databasen 12345678 konverteres til version 2"});
    EXPECT_EQ(status.shown.back(), kApproved);
    // The conversion rewrites every post, so the copy must hold the level-1 bytes from before it.
    EXPECT_EQ(files.fileBytes(backupCopyName(host.data, "12345678", 1)), f.bytes());
    EXPECT_EQ(test::partTexts(fileBytes(), 1), std::vector<std::string>{postText({"Ribe", note})});
    // Group 2 has no computed field in front, so its text must come through uncut.
    EXPECT_EQ(test::partTexts(fileBytes(), 2), std::vector<std::string>{postText({"Alene"})});
    const std::vector<RecordBlock> blocks = test::decodeFile(fileBytes());
    EXPECT_EQ(blocks[1].textView(), fixedWidth("G01 - ", kBlockTextSize));
    EXPECT_EQ(store.database.formatLevel, 2);

    // Level 2 now: read through the store, the values sit in their fields.
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "R"));
    // The two computed values are worked out anew on reading: running number 1, and 0 children,
    // not the 2 that stood in the level-1 text.
    EXPECT_EQ(readValues(1, 1), (std::vector<std::string>{"1", "0", "Ribe", note}));
    closeBase(store);
    // A second conversion would take "Ribe" and the note for computed values and drop them. The
    // check has to see that the file is now level 2.
    EXPECT_TRUE(check());
    EXPECT_EQ(status.shown.back(), kApproved);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
}

// A level-1 check stopped at any write or file operation (the machine goes off: every later one
// fails) leaves the file at level 1 exactly as it was, and the next check converts it whole and
// removes what the stopped one left behind.
TEST_F(DataCheck, ALevelOneCheckStoppedAnywhereLeavesTheFileAsItWas) {
    // Both groups have one computed value in front, so a file converted in one part and not in the
    // other would show in the comparison.
    host.formDefinition = test::makeForm(
        {{"Hus", {{"Nr", "Auto", ""}, {"Adresse", "", ""}}, 0}, {"Andet", {{"Nr", "Auto", ""}, {"Tekst", "", ""}}, 0}});
    StoreFileBuilder f(2);
    f.head(1).setText("G01 - ????");
    f.head(2).setText("G02 - ????");
    std::vector<std::string> houses;
    std::vector<std::string> notes;
    for (int k = 1; k <= 6; ++k) {
        houses.push_back(postText({decimal(k), "Hus " + decimal(k)}));
        notes.push_back(postText({decimal(k), "Note " + decimal(k)}));
    }
    f.list(1, {4, 5, 6, 7, 8, 9}, houses);
    f.list(2, {10, 11, 12, 13, 14, 15}, notes);
    const std::string levelOne = f.bytes();
    const Texts converted = {{postText({"Hus 1"}), postText({"Hus 2"}), postText({"Hus 3"}), postText({"Hus 4"}),
                              postText({"Hus 5"}), postText({"Hus 6"})},
                             {postText({"Note 1"}), postText({"Note 2"}), postText({"Note 3"}), postText({"Note 4"}),
                              postText({"Note 5"}), postText({"Note 6"})}};
    // Round n lets n - 1 writes and n - 1 file operations succeed and fails all later ones. The
    // rounds go on until a check gets through without meeting a failure, so every stopping point
    // is tried whatever their number.
    for (int stop = 1;; ++stop) {
        SCOPED_TRACE(stop);
        files.putFile(dataPath(), levelOne);
        files.removeFile(host.data + "12345678.vd1").ignoreError();  // the copy of the round before, if any
        files.plan({.failWrite = stop, .failLaterWrites = true, .failFileOperation = stop, .failLaterFileOperations = true});
        // The result is not compared, as it may differ with the place of the stop; what counts is
        // the state of the file.
        check();
        // The counts are read before plan({}) sets up the next run, which must work without
        // faults.
        const bool stopped = files.writeCount() >= stop || files.fileOperationCount() >= stop;
        files.plan({});
        const std::string left = fileBytes();
        // One or the other, whole: a file with some posts converted could not be told apart later
        // and would lose real values at the next conversion.
        EXPECT_TRUE(left == levelOne || (Texts{test::partTexts(left, 1), test::partTexts(left, 2)}) == converted);
        // Half-made files are put there in every round, so their removal is tested even when the
        // stopped check left none itself.
        files.putFile(host.data + "12345678.vd1.tmp", "a backup stopped half-way");
        files.putFile(host.data + "12345678.vdb.tmp", "a restore stopped half-way");
        ASSERT_TRUE(check());
        EXPECT_EQ((Texts{test::partTexts(fileBytes(), 1), test::partTexts(fileBytes(), 2)}), converted);
        for (const char* leftover : {".vd$", ".vd1.tmp", ".vdb.tmp"}) {
            EXPECT_FALSE(files.exists(host.data + "12345678" + leftover)) << leftover;
        }
        if (!stopped) break;
    }
}

TEST_F(DataCheck, AFileTheUserMayNotChangeIsCheckedButNotRepaired) {
    StoreFileBuilder f = partOneOf({4, 5, 6});
    f.block(6).next() = 5;
    files.putFile(dataPath(), f.bytes());
    files.makeReadOnly(dataPath());
    // The result is true although nothing was repaired: the file could be checked. The verdict in
    // the status line is what tells that it still has errors.
    EXPECT_TRUE(check());
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{kLoopBox, "Databasen 12345678 er skrivebeskyttet og kan ikke repareres"}));
    EXPECT_EQ(status.shown.back(), kUnrepaired);
    EXPECT_EQ(fileBytes(), f.bytes());
    // No repair is begun, so no copy is made either.
    EXPECT_FALSE(files.exists(backupCopyName(host.data, "12345678", 1)));
}

// Running numbers that a file the user may not change keeps are not said to be renumbered.
TEST_F(DataCheck, ARenumberingIsToldOnlyWhenItIsMade) {
    StoreFileBuilder f = partOneOf({4, 5, 6});
    // C is numbered 7 instead of 3. Correcting that would normally give a box and a log line, and
    // neither may appear when the number stays as it is.
    f.block(6).seq() = 7;
    files.putFile(dataPath(), f.bytes());
    files.makeReadOnly(dataPath());
    EXPECT_TRUE(check());
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Databasen 12345678 er skrivebeskyttet og kan ikke repareres"}));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(fileBytes(), f.bytes());
}

// No repair without the copy of the file as it was: when the safety copy cannot be made (the
// disk is full, the copy or its rename fails), the check repairs and converts nothing, says so
// instead of the repairs it would have made, and leaves the file byte for byte as it was. With
// the copy made, the next check repairs it.
TEST_F(DataCheck, ACheckWhoseSafetyCopyFailsLeavesTheFileAsItWas) {
    // One file that needs a repair and one that needs a conversion, since both must wait for the
    // copy.
    StoreFileBuilder loop = partOneOf({4, 5, 6});
    loop.block(6).next() = 5;
    StoreFileBuilder levelOne = partOneOf({4, 5});
    levelOne.head(1).setText("G01 - ????");
    levelOne.head(2).setText("G02 - ????");
    struct Case {
        const char* why;
        std::string file;
        test::FaultPlan faults;
        int error;
    };
    // The disk has room for the file and one block more, so a second whole file does not fit. The
    // first file operation is the copying itself and the second gives the copy its name; each must
    // be able to stop the repair.
    const std::vector<Case> cases = {
        {"a loop, the disk full", loop.bytes(), {.diskBytes = static_cast<std::int64_t>(loop.bytes().size()) + kBlockSize},
         ENOSPC},
        {"a loop, the copy fails", loop.bytes(), {.failFileOperation = 1}, EIO},
        {"a loop, the copy cannot take its name", loop.bytes(), {.failFileOperation = 2}, EIO},
        {"format level 1, the disk full", levelOne.bytes(),
         {.diskBytes = static_cast<std::int64_t>(levelOne.bytes().size()) + kBlockSize}, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        files.putFile(dataPath(), c.file);
        files.plan(c.faults);
        EXPECT_TRUE(check());
        files.plan({});
        // One box only: for the loop file, the box about the loop is held back, since nothing was
        // cut.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{backupFailedMessage(c.error) + kNotRepairedWithoutCopy});
        EXPECT_EQ(status.shown.back(), kUnrepaired);
        EXPECT_EQ(fileBytes(), c.file);
        // A half-made copy must not stay behind, under its own name or a temporary one, where it
        // could pass for a good backup.
        for (const char* left : {".vd1", ".vd1.tmp", ".vd$"}) EXPECT_FALSE(files.exists(host.data + "12345678" + left)) << left;
        EXPECT_FALSE(store.database.isOpen);

        EXPECT_TRUE(check());
        EXPECT_EQ(files.fileBytes(backupCopyName(host.data, "12345678", 1)), c.file);
        EXPECT_EQ(test::fileProblems(fileBytes()), "");
        // The next case expects to find no copy after its failure, so the one made by this
        // successful check has to go.
        files.removeFile(backupCopyName(host.data, "12345678", 1)).ignoreError();
    }
}

TEST_F(DataCheck, AFailedRewriteSaysTheFileKeepsItsErrors) {
    // The same failing write, told in two ways: the status decides whether the box speaks of a
    // write error or of a write-protected file.
    struct Case {
        int ioStatus;
        std::string box;
    };
    for (const Case& c : {Case{5, "Skrivefejl under reparationen"},
                          Case{30, "Databasen 12345678 er skrivebeskyttet og kan ikke repareres"}}) {
        StoreFileBuilder f = partOneOf({4, 5, 6});
        f.block(6).next() = 2;
        files.putFile(dataPath(), f.bytes());
        // Only writes fail here, and the making of the safety copy is not one of them. The check
        // therefore gets as far as the repair itself.
        files.plan(test::FaultPlan{.failWrite = 1, .failLaterWrites = true, .ioStatus = c.ioStatus});
        EXPECT_TRUE(check());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(status.shown.back(), kUnrepaired);
        files.plan(test::FaultPlan{});
    }
    // A lost block that cannot be freed.
    StoreFileBuilder f = partOneOf({4, 6});
    files.putFile(dataPath(), f.bytes());
    files.plan(test::FaultPlan{.failWrite = 1, .failLaterWrites = true});
    EXPECT_FALSE(check());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Jeg kan ikke reparere databasen - kald p\xE5 hj\xE6lp"});
    EXPECT_FALSE(store.database.isOpen);
}

TEST_F(DataCheck, EveryReadOrWriteMayFailAndTheNextCheckStillRepairsAll) {
    // Several faults at once, so that the repair needs many reads and writes and a failure can
    // fall between any two of its steps.
    StoreFileBuilder f = partOneOf({4, 5, 6, 8});
    f.block(6).next() = 5;  // a loop that hides post 8
    f.block(7).setText("rester");
    f.list(2, {9}, {post("Y")});
    f.block(9).next() = 4;  // into part 1's list
    const Texts expected = {{post("A"), post("B"), post("C"), post("D")}, {post("Y")}};
    std::set<std::string> failures;  // what the checks that met the failure said
    // Unlike the stopped level-1 check, a single call fails and the later ones work again, so the
    // check may go on after the failure. The loop ends with the first round in which the failing
    // call is not reached.
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(failing);
        files.putFile(dataPath(), f.bytes());
        files.plan(test::FaultPlan{.failCall = failing});
        const bool result = check();
        const bool failed = files.callCount() >= failing;
        // Result and last box are kept together, because the same words with another result would
        // mislead the caller.
        if (failed) failures.insert((result ? "true: " : "false: ") + (boxes.texts().empty() ? "" : boxes.texts().back()));
        files.plan(test::FaultPlan{});
        EXPECT_FALSE(store.database.isOpen);
        // Whatever half-done state the failure left, one undisturbed check must bring back all
        // five posts, each in its own part.
        ASSERT_TRUE(check());
        EXPECT_EQ(test::fileProblems(fileBytes()), "");
        EXPECT_EQ((Texts{test::partTexts(fileBytes(), 1), test::partTexts(fileBytes(), 2)}), expected);
        if (!failed) break;
    }
    // The whole set is compared: a new way of failing breaks the test, and so does one of these
    // four that no longer occurs.
    EXPECT_EQ(failures, (std::set<std::string>{"false: " + kCannotOpenBox,
                                               "false: Jeg kan ikke l\xE6se databasen 12345678 - kald p\xE5 hj\xE6lp",
                                               "false: Jeg kan ikke reparere databasen - kald p\xE5 hj\xE6lp",
                                               "true: Skrivefejl under reparationen"}));
}

// The posts are appended while the file is open, so it has grown since the open. The check must
// count them as part of the file and not as blocks past its end.
TEST_F(DataCheck, AFileOpenUnderItsNameIsCheckedAsItIsNowAndLeftClosed) {
    createFile();
    append(1, {"A"});
    append(1, {"B"});
    EXPECT_TRUE(check());
    EXPECT_EQ(status.shown.back(), kApproved);
    EXPECT_FALSE(store.database.isOpen);
    EXPECT_EQ(test::partTexts(fileBytes(), 1), (std::vector<std::string>{postText({"A", "", ""}), postText({"B", "", ""})}));
}

// The check takes the size of the file as it is now; a size that cannot be read stops it, as the
// size taken at the open would make the posts appended since then look like damage.
TEST_F(DataCheck, ASizeThatCannotBeReadIsNoCheck) {
    createFile();
    append(1, {"A"});
    append(1, {"B"});
    const std::string before = fileBytes();
    // Had the check gone on with the size from the open, when the file had no posts, both appended
    // posts would have seemed to lie outside the file.
    files.plan(test::FaultPlan{.failCall = 1});  // the file is open: the size is the check's first call
    EXPECT_FALSE(check());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Jeg kan ikke l\xE6se databasen 12345678 - kald p\xE5 hj\xE6lp"});
    EXPECT_FALSE(store.database.isOpen);
    EXPECT_EQ(fileBytes(), before);
}

// A file of several MiB read one piece at a time, as a file is that cannot be read by several
// threads at once: the repair of a list broken far into it is the one a small file gets, and a
// call that fails anywhere in the check of the sound file stops it and changes nothing.
TEST_F(DataCheck, ALargeFileReadOnePieceAtATimeIsCheckedWhole) {
    constexpr std::int32_t kPosts = 7000;
    StoreFileBuilder f = test::largeFileOfScatteredPosts(kPosts);
    const std::string sound = f.bytes();
    files.putFile(dataPath(), sound);
    // An empty plan before the count, so that callCount covers this check alone.
    files.plan(test::FaultPlan{});
    ASSERT_TRUE(check());
    const int calls = files.callCount();  // the open's, the size, then one for each block
    std::set<std::string> failures;
    // The first few numbers fall in the open, the size and the first blocks; the others lie a
    // third and half of the way in and at the last call. Trying all of the thousands of calls
    // would take too long.
    for (int failing : {1, 2, 3, 4, 5, 6, calls / 3, calls / 2, calls}) {
        SCOPED_TRACE(failing);
        files.putFile(dataPath(), sound);
        files.plan(test::FaultPlan{.failCall = failing});
        const bool result = check();
        // Shows that the planned failure was really met; otherwise the unchanged file below would
        // prove nothing.
        EXPECT_GE(files.callCount(), failing);
        files.plan(test::FaultPlan{});
        EXPECT_EQ(fileBytes(), sound);
        EXPECT_FALSE(store.database.isOpen);
        failures.insert((result ? "true: " : "false: ") + (boxes.texts().empty() ? "" : boxes.texts().back()));
    }
    // A failure in the open gives the first text and one in the size or any block read the second.
    // Nothing is written in a sound file, so no write error can occur.
    EXPECT_EQ(failures, (std::set<std::string>{"false: " + kCannotOpenBox,
                                               "false: Jeg kan ikke l\xE6se databasen 12345678 - kald p\xE5 hj\xE6lp"}));
    // P6000 has index 5999: 5999 * 37 = 221,963, which leaves 4,963 when divided by 7,000, so the
    // post lies in block 4,967. The posts P6001 to P7000 are cut off, which makes the 1,000 in the
    // box.
    f.block(4 + 5999 * 37 % kPosts).next() = 0;  // the list ends at P6000
    files.putFile(dataPath(), f.bytes());
    EXPECT_TRUE(check());
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 "I Gruppe 1 var 1000 poster faldet ud af listen - de er sat ind igen, hvor de h\xF8rer til",
                                 kRepairedBox}));
    EXPECT_EQ(test::fileProblems(fileBytes()), "");
    // The order is compared as well: the cut-off posts must come back behind P6000 in their old
    // order, though their blocks lie scattered.
    EXPECT_EQ(test::partTexts(fileBytes(), 1), test::scatteredPostTexts(kPosts));
}

// The store has room for one open database, so the project base must be closed before the
// transcription file can be opened. It is not opened again afterwards.
TEST_F(DataCheck, AnotherOpenFileIsClosedFirst) {
    files.putFile(host.start + host.projectBase + ".vdb", StoreFileBuilder(2).bytes());
    ASSERT_TRUE(openBase(store, 3, host.projectBase, true, "O"));
    files.putFile(dataPath(), partOneOf({4}).bytes());
    EXPECT_TRUE(check());
    EXPECT_EQ(status.shown.back(), kApproved);
    EXPECT_FALSE(store.database.isOpen);
}

}  // namespace
}  // namespace vurn
