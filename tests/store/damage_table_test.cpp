// Damage to a transcription the store wrote itself, kind by kind and seeded at random: after
// open, read-all, check, reopen, read-all and a second check, every record whose blocks are whole
// is still in its own part with its whole text, no record is made of another's continuation block,
// every person whose house link the damage left alone keeps that house while it is a house, no
// continuation block holds a cross reference or is named by one, every untouched person is shown
// in the house that showed it and untouched records keep their order within their part (a
// record is untouched when no byte of its blocks changed), and the second check approves
// the file and writes nothing. A record is whole when the text of its blocks and the words that
// tie them together (the first block's lk_data, each continuation's owner and next) are as the
// store wrote them but for one, or but for one link and one owner word; its next, prev, seq-#
// and cross references may be damaged. The read-all before the check reads no record twice,
// whatever loops the damage made, in mode O as in mode R.
//
// The table runs on a small transcription (49 records) and a larger one; VURN_DAMAGE_RECORDS
// sets the larger one's size (the figures of a 100,000-record run are printed the same way).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include "core/text.h"
#include "store/base_io.h"
#include "store/data_check.h"
#include "store/read_record.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace vurn {
namespace {

constexpr int kHouses = 1;
constexpr int kPersons = 2;
constexpr int kNotes = 3;

// One record as the store wrote it.
struct Record {
    int part = 0;
    std::vector<std::int32_t> blocks;  // first block, then its continuation blocks
    std::string text;                  // the PostText of all its blocks, trailing blanks dropped
    std::int32_t lkX = 0;              // its cross reference: a person's house, a house's first person
    std::int32_t nrX = 0;
};

// The records of a sound file, part by part in list order, and its free blocks.
struct Layout {
    std::vector<Record> records;
    std::map<int, std::vector<std::size_t>> byPart;  // part -> indexes into records
    std::vector<std::int32_t> freeBlocks;
    std::int32_t last = 0;

    const Record& nth(int part, std::size_t k) const { return records.at(byPart.at(part).at(k)); }
    const Record& middle(int part) const { return nth(part, byPart.at(part).size() / 2); }
    // The first record with a continuation block.
    const Record& longOne() const {
        for (const Record& record : records) {
            if (record.blocks.size() > 1) return record;
        }
        throw std::logic_error("the transcription has no long record");
    }
    // The first record of the part with two continuation blocks.
    const Record& longest(int part) const {
        for (std::size_t k : byPart.at(part)) {
            if (records.at(k).blocks.size() == 3) return records.at(k);
        }
        throw std::logic_error("the part has no record of three blocks");
    }
    // The first record with at least three continuation blocks.
    const Record& fourBlocksLong() const {
        for (const Record& record : records) {
            if (record.blocks.size() >= 4) return record;
        }
        throw std::logic_error("the transcription has no record of four blocks");
    }
    // The first record of the part with a continuation block.
    const Record& longOf(int part) const {
        for (std::size_t k : byPart.at(part)) {
            if (records.at(k).blocks.size() > 1) return records.at(k);
        }
        throw std::logic_error("the part has no long record");
    }
    // A person between two persons of its house: the second of a house of three.
    const Record& middleOfThreeChildren() const {
        for (std::size_t k : byPart.at(kPersons)) {
            if (records.at(k).nrX == 2 && byBlock(records.at(k).lkX).nrX == 3) return records.at(k);
        }
        throw std::logic_error("no house has three persons");
    }
    // The first person of a house of two persons or more.
    const Record& firstOfSeveralChildren() const {
        for (std::size_t k : byPart.at(kPersons)) {
            if (records.at(k).nrX == 1 && byBlock(records.at(k).lkX).nrX >= 2) return records.at(k);
        }
        throw std::logic_error("no house has two persons");
    }
    // A house with persons other than house `own`.
    const Record& otherHouseThan(std::int32_t own) const {
        for (std::size_t k : byPart.at(kHouses)) {
            if (records.at(k).blocks[0] != own && records.at(k).nrX > 0) return records.at(k);
        }
        throw std::logic_error("the transcription has one house");
    }
    const Record& byBlock(std::int32_t b) const {
        for (const Record& record : records) {
            if (record.blocks.front() == b) return record;
        }
        throw std::logic_error("no record begins in block " + decimal(b));
    }
    bool isContinuationBlock(std::int32_t b) const {
        return std::any_of(records.begin(), records.end(), [b](const Record& r) {
            return std::find(r.blocks.begin() + 1, r.blocks.end(), b) != r.blocks.end();
        });
    }
};

Layout layoutOf(const std::string& bytes) {
    const std::vector<RecordBlock> blocks = test::decodeFile(bytes);
    Layout layout;
    layout.last = blocks[0].last();
    auto at = [&](std::int32_t b) -> const RecordBlock& { return blocks.at(static_cast<std::size_t>(b - 1)); };
    for (int p = 1; p <= blocks[0].nParts(); ++p) {
        for (std::int32_t b = at(p + 1).link(); b > 0; b = at(b).next()) {
            Record record{p, {b}, std::string(at(b).textView()), at(b).lkX(), at(b).nrX()};
            for (std::int32_t c = at(b).lkData(); c > 0; c = at(c).nextContinuation()) {
                record.blocks.push_back(c);
                record.text += at(c).textView();
            }
            record.text = std::string(trimRight(record.text));
            layout.byPart[p].push_back(layout.records.size());
            layout.records.push_back(record);
        }
    }
    for (std::int32_t f = blocks[0].free(); f > 0; f = at(f).nextFree()) layout.freeBlocks.push_back(f);
    return layout;
}

// Word n (1..6) of block b in the file's bytes.
void setWord(std::string& bytes, std::int32_t b, int n, std::int32_t value) {
    const std::size_t at = static_cast<std::size_t>(b - 1) * kBlockSize + static_cast<std::size_t>(4 * (n - 1));
    if (at + 4 > bytes.size()) return;
    for (int k = 0; k < 4; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * k)) & 0xFF);
    }
}
std::int32_t word(const std::string& bytes, std::int32_t b, int n) {
    return test::decodeFile(bytes.substr(static_cast<std::size_t>(b - 1) * kBlockSize, kBlockSize))[0].word(n);
}

// True when the damaged file still holds the record's text and at most one of the words that tie
// its blocks together (the links from block to block, the continuation blocks' owner words and
// words 2 to 6) is damaged, or two: one link from block to block and one owner word. The blocks'
// own words, and their places in the file, then still say which text is the record's and in
// which order.
bool isWhole(const Record& record, const std::string& sound, const std::string& damaged) {
    int links = 0;
    int owners = 0;
    int others = 0;
    for (std::size_t k = 0; k < record.blocks.size(); ++k) {
        const std::int32_t b = record.blocks[k];
        const std::size_t at = static_cast<std::size_t>(b - 1) * kBlockSize;
        if (at + kBlockSize > damaged.size()) return false;
        if (damaged.compare(at + 4 * kBlockWordCount, kBlockTextSize, sound, at + 4 * kBlockWordCount, kBlockTextSize) != 0) {
            return false;
        }
        for (int n = k == 0 ? 3 : 1; n <= (k == 0 ? 3 : kBlockWordCount); ++n) {
            if (word(damaged, b, n) == word(sound, b, n)) continue;
            ++(n == 3 ? links : n == 1 ? owners : others);
        }
    }
    return links + owners + others <= 1 || (links == 1 && owners == 1 && others == 0);
}

struct Damage {
    const char* name;
    std::function<void(std::string&, const Layout&)> apply;
    int housesAppendedAfter = 0;  // houses the transcriber appends to the damaged file before the check
};

// Every kind of damage the table tries, aimed at the persons (part 2) unless it says otherwise.
std::vector<Damage> damageKinds() {
    auto onWord = [](const char* name, auto block, int n, auto value) {
        return Damage{name, [=](std::string& bytes, const Layout& l) {
                          const std::int32_t b = block(l);
                          setWord(bytes, b, n, value(l, word(bytes, b, n)));
                      }};
    };
    auto target = [](const Layout& l) { return l.middle(kPersons).blocks[0]; };
    auto head = [](const Layout&) { return kPersons + 1; };
    auto header = [](const Layout&) { return 1; };
    auto to = [](std::int32_t v) { return [v](const Layout&, std::int32_t) { return v; }; };
    auto negated = [](const Layout&, std::int32_t w) { return -w; };
    auto firstOf = [](int part) { return [part](const Layout& l, std::int32_t) { return l.nth(part, 0).blocks[0]; }; };
    auto middleOf = [](int part) { return [part](const Layout& l, std::int32_t) { return l.middle(part).blocks[0]; }; };
    auto aFree = [](const Layout& l, std::int32_t) { return l.freeBlocks.front(); };
    auto pastEnd = [](const Layout& l, std::int32_t) { return l.last + 7; };
    auto longest = [](const Layout& l) { return l.longest(kPersons).blocks[0]; };
    auto continuationOfLongest = [](std::size_t k) {
        return [k](const Layout& l) { return l.longest(kPersons).blocks.at(k); };
    };
    // Continuation block k (1 the first, 0 the last) of the first record of four blocks or more.
    auto continuationOfFourBlocks = [](std::size_t k) {
        return [k](const Layout& l) {
            const std::vector<std::int32_t>& blocks = l.fourBlocksLong().blocks;
            return k == 0 ? blocks.back() : blocks.at(k);
        };
    };
    auto middleOfThree = [](const Layout& l) { return l.middleOfThreeChildren().blocks[0]; };
    // Damage to words of the blocks of the first record of four blocks or more: block k of the
    // record (0 its first, -1 its last, -2 the one before), word n := value.
    struct WordOfFourBlocks {
        int k;
        int n;
        std::function<std::int32_t(const Layout&, std::int32_t)> value;
    };
    auto onWords = [](const char* name, std::vector<WordOfFourBlocks> changes) {
        return Damage{name, [=](std::string& bytes, const Layout& l) {
                          const std::vector<std::int32_t>& blocks = l.fourBlocksLong().blocks;
                          for (const WordOfFourBlocks& change : changes) {
                              const auto k = static_cast<std::size_t>(change.k >= 0 ? change.k : static_cast<int>(blocks.size()) + change.k);
                              setWord(bytes, blocks.at(k), change.n, change.value(l, word(bytes, blocks.at(k), change.n)));
                          }
                      }};
    };
    return {
        onWord("next zeroed", target, 1, to(0)),
        onWord("next -1", target, 1, to(-1)),
        onWord("next negated", target, 1, negated),
        onWord("next is the part's end marker", target, 1, to(-(kPersons + 1))),
        onWord("next is another part's end marker", target, 1, to(-(kNotes + 1))),
        onWord("next names a part head", target, 1, to(2)),
        onWord("next names a free block", target, 1, aFree),
        onWord("next names a post of another part", target, 1, middleOf(kNotes)),
        onWord("next names another part's first post", target, 1, firstOf(kHouses)),
        onWord("next past the end", target, 1, pastEnd),
        onWord("next is the smallest integer", target, 1, to(std::numeric_limits<std::int32_t>::min())),
        onWord("next names the post itself", target, 1, [](const Layout& l, std::int32_t) { return l.middle(kPersons).blocks[0]; }),
        onWord("next names the first post (a loop)", target, 1, firstOf(kPersons)),
        onWord("prev zeroed", target, 2, to(0)),
        onWord("prev negated", target, 2, negated),
        onWord("prev is another part's end marker", target, 2, to(-(kHouses + 1))),
        onWord("seq-# zeroed", target, 4, to(0)),
        onWord("seq-# huge", target, 4, to(std::numeric_limits<std::int32_t>::max())),
        onWord("parent link zeroed", target, 5, to(0)),
        onWord("parent link names a post of another part", target, 5, middleOf(kNotes)),
        onWord("head link zeroed", head, 1, to(0)),
        onWord("head link negated", head, 1, negated),
        onWord("head link is the part's end marker", head, 1, to(-(kPersons + 1))),
        onWord("head link names another part's first post", head, 1, firstOf(kNotes)),
        onWord("head link names a post in another part", head, 1, middleOf(kHouses)),
        onWord("head link names a free block", head, 1, aFree),
        onWord("head link past the end", head, 1, pastEnd),
        onWord("head lk_last zeroed", head, 2, to(0)),
        onWord("head count negative", head, 4, to(-5)),
        onWord("head words 5 and 6 set", head, 5, to(77)),
        onWord("continuation owner zeroed", [](const Layout& l) { return l.longOne().blocks.at(1); }, 1, to(0)),
        onWord("continuation link names a part head", longest, 3, to(2)),
        onWord("continuation link names another record's continuation block", longest, 3,
               [](const Layout& l, std::int32_t) { return l.longOne().blocks.at(1); }),
        onWord("continuation link names a post", longest, 3, middleOf(kNotes)),
        onWord("continuation link past the end", longest, 3, pastEnd),
        onWord("continuation link zeroed", longest, 3, to(0)),
        onWord("continuation link of a continuation block names its own block", continuationOfLongest(1), 3,
               [](const Layout& l, std::int32_t) { return l.longest(kPersons).blocks.at(1); }),
        onWord("continuation link of a continuation block zeroed", continuationOfLongest(1), 3, to(0)),
        onWord("continuation link skips a block", longest, 3,
               [](const Layout& l, std::int32_t) { return l.longest(kPersons).blocks.at(2); }),
        onWord("head link names a continuation block of its part's record", head, 1,
               [](const Layout& l, std::int32_t) { return l.longest(kPersons).blocks.at(2); }),
        onWord("next names a continuation block of a record of its part", target, 1,
               [](const Layout& l, std::int32_t) { return l.longest(kPersons).blocks.at(2); }),
        onWord("continuation word 2 set", [](const Layout& l) { return l.longOne().blocks.at(1); }, 2, to(9)),
        onWord("first continuation's owner names another post", continuationOfFourBlocks(1), 1, middleOf(kPersons)),
        onWord("middle continuation's owner names another post", continuationOfFourBlocks(2), 1, middleOf(kNotes)),
        onWord("last continuation's owner names another post", continuationOfFourBlocks(0), 1, firstOf(kHouses)),
        onWord("a continuation's owner names the block itself", continuationOfFourBlocks(2), 1,
               [](const Layout& l, std::int32_t) { return l.fourBlocksLong().blocks.at(2); }),
        {"a next names a record's second continuation block, and the record's first continuation link leaves the file",
         [](std::string& bytes, const Layout& l) {
             const Record& record = l.longest(kPersons);
             setWord(bytes, l.middle(kPersons).blocks[0], 1, record.blocks.at(2));
             setWord(bytes, record.blocks[0], 3, l.last + 7);
         }},
        onWord("a person's house link is -5 between two persons of its house", middleOfThree, 5, to(-5)),
        onWord("a person's house link names a house's continuation block between two persons of its house",
               middleOfThree, 5, [](const Layout& l, std::int32_t) { return l.longOf(kHouses).blocks.at(1); }),
        onWord("a first person's house link names a house's continuation block",
               [](const Layout& l) { return l.firstOfSeveralChildren().blocks[0]; }, 5,
               [](const Layout& l, std::int32_t) { return l.longOf(kHouses).blocks.at(1); }),
        onWord("a house's first-person link names a house's continuation block",
               [](const Layout& l) { return l.byBlock(l.firstOfSeveralChildren().lkX).blocks[0]; }, 5,
               [](const Layout& l, std::int32_t) { return l.longOf(kHouses).blocks.at(1); }),
        {"a next names a house's continuation block whose owner word is zeroed",
         [](std::string& bytes, const Layout& l) {
             const std::int32_t continuation = l.longOf(kHouses).blocks.at(1);
             setWord(bytes, l.middle(kPersons).blocks[0], 1, continuation);
             setWord(bytes, continuation, 1, 0);
         }},
        // The houses' chain is walked before the persons' texts are met.
        {"a house's next names a person's continuation block whose owner word is zeroed",
         [](std::string& bytes, const Layout& l) {
             const std::int32_t continuation = l.longest(kPersons).blocks.at(1);
             setWord(bytes, l.middle(kHouses).blocks[0], 1, continuation);
             setWord(bytes, continuation, 1, 0);
         }},
        {"a house's next names a person's continuation block whose owner word names that house",
         [](std::string& bytes, const Layout& l) {
             const std::int32_t continuation = l.longest(kPersons).blocks.at(1);
             setWord(bytes, l.middle(kHouses).blocks[0], 1, continuation);
             setWord(bytes, continuation, 1, l.middle(kHouses).blocks[0]);
         }},
        onWords("the link to a middle continuation block leaves the file, and its owner word is zeroed",
                {{1, 3, pastEnd}, {2, 1, to(0)}}),
        onWords("the link to a middle continuation block names its own block, and its owner word names a note",
                {{1, 3, [](const Layout& l, std::int32_t) { return l.fourBlocksLong().blocks.at(1); }},
                 {2, 1, middleOf(kNotes)}}),
        onWords("the first continuation link is zeroed, and the first continuation's owner word too",
                {{0, 3, to(0)}, {1, 1, to(0)}}),
        onWords("the first continuation link names the post itself, and the first continuation's owner word is -3",
                {{0, 3, [](const Layout& l, std::int32_t) { return l.fourBlocksLong().blocks.at(0); }}, {1, 1, to(-3)}}),
        onWords("the link to the last continuation block is zeroed, and its owner word too",
                {{-2, 3, to(0)}, {-1, 1, to(0)}}),
        onWords("a continuation link skips a block whose owner word is zeroed",
                {{0, 3, [](const Layout& l, std::int32_t) { return l.fourBlocksLong().blocks.at(2); }}, {1, 1, to(0)}}),
        onWord("header count one lower", header, 1, [](const Layout&, std::int32_t w) { return w - 1; }),
        onWord("header count one higher", header, 1, [](const Layout&, std::int32_t w) { return w + 1; }),
        onWord("header free names a post", header, 2, [](const Layout& l, std::int32_t) { return l.middle(kPersons).blocks[0]; }),
        onWord("header last too small", header, 4, to(kNotes + 3)),
        onWord("header word 3 set", header, 3, to(12)),
        onWord("a free block names a post", [](const Layout& l) { return l.freeBlocks.front(); }, 2,
               [](const Layout& l, std::int32_t) { return l.middle(kHouses).blocks[0]; }),
        {"a person's house link zeroed between two persons of its house",
         [](std::string& bytes, const Layout& l) { setWord(bytes, l.middleOfThreeChildren().blocks[0], 5, 0); }},
        {"a person's house link names another house between two persons of its house",
         [](std::string& bytes, const Layout& l) {
             const Record& person = l.middleOfThreeChildren();
             setWord(bytes, person.blocks[0], 5, l.otherHouseThan(person.lkX).blocks[0]);
         }},
        {"a next skips half the persons to a later person, whose prev names the post before it",
         [](std::string& bytes, const Layout& l) {
             const std::size_t persons = l.byPart.at(kPersons).size();
             setWord(bytes, l.nth(kPersons, persons / 4).blocks[0], 1, l.nth(kPersons, persons * 3 / 4).blocks[0]);
         }},
        onWord("head link names a later post of its part", head, 1, middleOf(kPersons)),
        onWords("the link to the last continuation block is zeroed, and its owner word names another post",
                {{-2, 3, to(0)}, {-1, 1, firstOf(kHouses)}}),
        {"the houses' head link names the first note, and three houses are appended",
         [](std::string& bytes, const Layout& l) { setWord(bytes, kHouses + 1, 1, l.nth(kNotes, 0).blocks[0]); }, 3},
        {"the last person's next names a person whose seq-# follows the last and whose prev names the last person",
         [](std::string& bytes, const Layout& l) {
             const std::size_t persons = l.byPart.at(kPersons).size();
             const std::int32_t lastPerson = l.nth(kPersons, persons - 1).blocks[0];
             const std::int32_t looped = l.nth(kPersons, persons / 3).blocks[0];
             setWord(bytes, lastPerson, 1, looped);
             setWord(bytes, looped, 4, static_cast<std::int32_t>(persons) + 1);
             setWord(bytes, looped, 2, lastPerson);
         }},
        {"a next names another part's end marker and a prev further back names the post after it",
         [](std::string& bytes, const Layout& l) {
             const std::size_t persons = l.byPart.at(kPersons).size();
             setWord(bytes, l.nth(kPersons, persons / 4).blocks[0], 2, l.nth(kPersons, persons / 4 + 1).blocks[0]);
             setWord(bytes, l.nth(kPersons, persons * 3 / 4).blocks[0], 1, -(kNotes + 1));
         }},
        {"a next names the first part's end marker and a prev further back is zeroed",
         [](std::string& bytes, const Layout& l) {
             const std::size_t persons = l.byPart.at(kPersons).size();
             setWord(bytes, l.nth(kPersons, persons / 4).blocks[0], 2, 0);
             setWord(bytes, l.nth(kPersons, persons * 3 / 4).blocks[0], 1, -(kHouses + 1));
         }},
        {"a block of random bytes",
         [](std::string& bytes, const Layout& l) {
             std::mt19937 random(7);
             const std::size_t at = static_cast<std::size_t>(l.middle(kPersons).blocks[0] - 1) * kBlockSize;
             for (std::size_t k = 0; k < kBlockSize; ++k) bytes[at + k] = static_cast<char>(random());
         }},
        {"a run of three zeroed blocks",
         [](std::string& bytes, const Layout& l) {
             const std::size_t at = static_cast<std::size_t>(l.middle(kPersons).blocks[0] - 1) * kBlockSize;
             std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 3 * kBlockSize, '\0');
         }},
        {"the persons' part-head text zeroed",
         [](std::string& bytes, const Layout&) {
             std::fill_n(bytes.begin() + kPersons * kBlockSize + 4 * kBlockWordCount, kBlockTextSize, '\0');
         }},
        {"a byte of the persons' part-head id changed",
         [](std::string& bytes, const Layout&) { bytes[kPersons * kBlockSize + 4 * kBlockWordCount + 1] = 'X'; }},
        {"a byte of the first part-head id changed",
         [](std::string& bytes, const Layout&) { bytes[kBlockSize + 4 * kBlockWordCount + 1] = 'X'; }},
        {"the first part-head text zeroed",
         [](std::string& bytes, const Layout&) {
             std::fill_n(bytes.begin() + kBlockSize + 4 * kBlockWordCount, kBlockTextSize, '\0');
         }},
        {"two part heads' links swapped",
         [](std::string& bytes, const Layout&) {
             const std::int32_t houses = word(bytes, kHouses + 1, 1);
             setWord(bytes, kHouses + 1, 1, word(bytes, kNotes + 1, 1));
             setWord(bytes, kNotes + 1, 1, houses);
         }},
        {"the file cut short in a block",
         [](std::string& bytes, const Layout&) { bytes.resize(bytes.size() * 2 / 3 + 100); }},
    };
}

class Damaged : public test::StoreTest {
protected:
    Damaged() {
        std::vector<test::GroupPlan> groups = test::householdGroups();
        groups.push_back({"Noter", {{"Tekst", "", ""}}});
        host.formDefinition = test::makeForm(groups);
        store.log = &log;
        store.statusLine = &status;
    }

    // About `records` records: houses with 0 to 3 persons each, every seventh record long (one to
    // three continuation blocks), notes; a few deleted, so that the file has free blocks. Checked
    // once, so that the sound file is exactly what the check approves.
    std::string transcription(int records) {
        createFile();
        int written = 0;
        int house = 0;
        auto longText = [&](int n) {
            const int length = 400 + n % 3 * 400 + (n % 5 == 0 ? 700 : 0);
            return n % 7 == 0 ? std::string(static_cast<std::size_t>(length), 'x') : "";
        };
        while (written < records) {
            append(kHouses, {"", "", "", "Hus " + decimal(++house) + longText(written)});
            ++written;
            for (int k = 0; k < house % 4 && written < records; ++k, ++written) {
                append(kPersons, {"", "", "", "Person " + decimal(written) + longText(written)});
            }
            if (house % 5 == 0 && written < records) {
                append(kNotes, {"Note " + decimal(written) + longText(written + 3)});
                ++written;
            }
        }
        append(kNotes, {"Slettes 1"});
        append(kNotes, {"Slettes 2"});
        host.group = kNotes;
        const std::int32_t notes = store.cursors.at(kNotes).recordCount;
        EXPECT_TRUE(deleteDataAndReport(store, host.group, notes));
        EXPECT_TRUE(deleteDataAndReport(store, host.group, notes - 1));
        EXPECT_TRUE(closeBase(store));
        EXPECT_TRUE(dataCheck(store, host.transcription));
        EXPECT_EQ(test::fileProblems(fileBytes()), "");
        return fileBytes();
    }

    // What reading every record finds, as the program reads them one after the other (through
    // the index while it is trusted).
    struct Reading {
        std::map<int, std::vector<std::int32_t>> firstBlocks;  // [part]: in the order read
        std::map<int, std::multiset<std::string>> texts;       // [part]
        int loops = 0;                                         // reads that ended with "Looping during Read_Data"

        bool readsARecordTwice() const {
            for (const auto& [part, blocks] : firstBlocks) {
                if (std::set<std::int32_t>(blocks.begin(), blocks.end()).size() != blocks.size()) return true;
            }
            return false;
        }
    };

    Reading readAll(const char* mode = "O") {
        Reading reading;
        if (!openBase(store, 3, host.transcription, false, mode)) return reading;
        for (int p = 1; p <= store.database.header.nParts(); ++p) {
            store.cursors.at(p) = GroupCursor{};
            for (std::int32_t s = 1;; ++s) {
                readValues(p, s);
                reading.loops += store.ioStatus == -1 ? 1 : 0;
                const std::int32_t found = store.cursors.at(p).currentPost;
                if (store.ioStatus != 0 || found <= store.database.header.nParts() + 1 || store.cursors.at(p).seq != s) break;
                reading.firstBlocks[p].push_back(found);
                RecordBlock work;
                std::string text;
                if (continuePostText(databaseBlocks(store.database), store.blockA, found, work, text).ok()) {
                    reading.texts[p].emplace(trimRight(text));
                }
            }
        }
        closeBase(store);
        return reading;
    }

    // The figures of one damaged file.
    struct Outcome {
        int before = 0;       // records of the sound file
        int whole = 0;        // records whose blocks the damage left whole
        int kept = 0;         // records found in their own part after the repair
        int wholeKept = 0;    // whole records found in their own part with their whole text
        int madeUp = 0;       // records found after the repair made of another record's continuation block
        bool readTwice = false;      // the read-all before the check read a record twice
        bool modesAgree = true;      // ... and met as many loops in mode O as in mode R
        std::string verdict;  // the first check's verdict
        bool approvedAfter = false;  // the second check approved the file and wrote nothing
        std::string parentLinksChanged;  // persons whose whole house link the repair changed
        std::string crossReferences;     // cross references the repair left wrong
        std::vector<std::int32_t> shownElsewhere;  // untouched persons the repair shows outside the house that showed them
        std::vector<std::int32_t> outOfOrder;      // untouched records the repair moved within their part
    };

    // The damaged file as the transcriber leaves it after appending `houses` houses to it.
    std::string afterAppendingHouses(const std::string& damaged, int houses) {
        files.putFile(dataPath(), damaged);
        if (houses == 0 || !openBase(store, 3, host.transcription, false, "O")) return damaged;
        for (int k = 1; k <= houses; ++k) append(kHouses, {"", "", "", "Nyt hus " + decimal(k)});
        closeBase(store);
        return fileBytes();
    }

    Outcome damageAndRepair(const std::string& sound, const Layout& layout, const std::string& damaged) {
        Outcome o;
        files.putFile(dataPath(), damaged);
        for (const auto& file : {".vd1", ".vd2", ".vdx"}) files.removeFile(host.data + "12345678" + file).ignoreError();
        boxes.clear();
        const Reading readOnly = readAll("R");
        const Reading before = readAll("O");
        o.readTwice = readOnly.readsARecordTwice() || before.readsARecordTwice();
        o.modesAgree = readOnly.loops == before.loops;
        status.shown.clear();
        dataCheck(store, host.transcription);
        o.verdict = status.shown.size() < 2 ? "" : status.shown.back();
        const Reading reading = readAll();
        const std::map<int, std::multiset<std::string>>& after = reading.texts;
        for (const auto& [part, blocks] : reading.firstBlocks) {
            o.madeUp += static_cast<int>(std::count_if(blocks.begin(), blocks.end(),
                                                       [&](std::int32_t b) { return layout.isContinuationBlock(b); }));
        }
        const std::string repaired = fileBytes();
        o.parentLinksChanged = test::changedParentLinks(sound, damaged, repaired, kHouses, kPersons);
        o.crossReferences = test::crossReferenceProblems(repaired, kHouses, kPersons);
        o.shownElsewhere = test::untouchedChildrenShownElsewhere(sound, damaged, repaired, kHouses, kPersons);
        o.outOfOrder = test::untouchedRecordsOutOfOrder(sound, damaged, repaired);
        status.shown.clear();
        dataCheck(store, host.transcription);
        o.approvedAfter = !status.shown.empty() && status.shown.back() == "Databasen 12345678 er godkendt" &&
                          fileBytes() == repaired;
        o.before = static_cast<int>(layout.records.size());
        for (const Record& record : layout.records) {
            const auto part = after.find(record.part);
            const bool found = part != after.end() && part->second.count(record.text) != 0;
            const bool whole = isWhole(record, sound, damaged);
            o.whole += whole ? 1 : 0;
            o.kept += found ? 1 : 0;
            o.wholeKept += whole && found ? 1 : 0;
        }
        return o;
    }

    void runTable(int records, const char* label) {
        const std::string sound = transcription(records);
        const Layout layout = layoutOf(sound);
        ASSERT_FALSE(layout.freeBlocks.empty());
        std::cout << label << ": " << layout.records.size() << " records\n";
        for (const Damage& damage : damageKinds()) {
            SCOPED_TRACE(damage.name);
            std::string damaged = sound;
            damage.apply(damaged, layout);
            damaged = afterAppendingHouses(damaged, damage.housesAppendedAfter);
            const Outcome o = damageAndRepair(sound, layout, damaged);
            // Houses appended after the damage are the last houses after the repair, in their order.
            const std::vector<std::string> houses = test::partTexts(fileBytes(), kHouses);
            const auto appended = static_cast<std::size_t>(damage.housesAppendedAfter);
            EXPECT_GE(houses.size(), appended);
            for (std::size_t k = 0; k < appended && appended <= houses.size(); ++k) {
                EXPECT_TRUE(startsWith(houses[houses.size() - appended + k], "Nyt hus " + decimal(static_cast<long long>(k) + 1)))
                    << "the appended houses are the last houses";
            }
            std::cout << "  " << damage.name << ": before " << o.before << ", whole " << o.whole << ", kept " << o.kept
                      << ", whole and kept " << o.wholeKept << " - " << o.verdict << "\n";
            EXPECT_EQ(o.wholeKept, o.whole) << "a record whose blocks are whole was lost";
            EXPECT_EQ(o.madeUp, 0) << "a record was made of another record's continuation block";
            EXPECT_FALSE(o.readTwice) << "reading the damaged file read a record twice";
            EXPECT_TRUE(o.modesAgree) << "reading the damaged file met other loops in mode O than in mode R";
            EXPECT_TRUE(o.approvedAfter) << "the second check did not approve the repaired file";
            EXPECT_EQ(o.parentLinksChanged, "") << "a person lost the house its own link names";
            EXPECT_EQ(o.crossReferences, "");
            EXPECT_EQ(o.shownElsewhere, std::vector<std::int32_t>{}) << "untouched persons left the house that showed them";
            EXPECT_EQ(o.outOfOrder, std::vector<std::int32_t>{}) << "untouched records moved within their part";
        }
    }

    test::LogCollector log;
    test::StatusSpy status;
};

TEST_F(Damaged, EveryWholeRecordOfASmallTranscriptionIsKept) { runTable(49, "small transcription"); }

TEST_F(Damaged, EveryWholeRecordOfALargeTranscriptionIsKept) {
    const char* size = std::getenv("VURN_DAMAGE_RECORDS");
    runTable(size != nullptr ? std::atoi(size) : 3000, "large transcription");
}

// Seeded damage to a file of `blocks` blocks: one to four changes, each a word of a post, a part
// head or the header set to a value a damaged file holds, or a byte of a block's words or of
// the first characters of its text (a part head's id among them). One change in three goes to
// the header or a part head. Returns what was changed, for the failure message.
std::string seededDamage(std::mt19937& random, std::string& damaged, std::int32_t blocks) {
    std::string changed;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
        const std::int32_t b = random() % 3 == 0 ? 1 + static_cast<std::int32_t>(random() % 4)
                                                 : 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(blocks));
        if (random() % 5 == 0) {
            const std::size_t at = static_cast<std::size_t>(b - 1) * kBlockSize + random() % (4 * kBlockWordCount + 8);
            damaged[at] = static_cast<char>(random());
            changed += "byte " + decimal(static_cast<std::int32_t>(at)) + "; ";
            continue;
        }
        const std::int32_t values[] = {0, -1, -2, -3, -4, -5, 1, 2, 3, 4, blocks, blocks + 1, b,
                                       1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(blocks)),
                                       -word(damaged, b, 1), std::numeric_limits<std::int32_t>::min(),
                                       static_cast<std::int32_t>(random())};
        const int n = 1 + static_cast<int>(random() % kBlockWordCount);
        const std::int32_t value = values[random() % std::size(values)];
        setWord(damaged, b, n, value);
        changed += "block " + decimal(b) + " word " + decimal(n) + " := " + decimal(value) + "; ";
    }
    return changed;
}

// Seeded damage to words, bytes and headers: no whole record is cut, moved or removed, no
// untouched person leaves the house that showed it, no untouched record leaves its place in its
// part, and the repaired file is approved by the next check. VURN_DAMAGE_SEEDS sets the number
// of seeds; the closing note gives the counts.
TEST_F(Damaged, SeededDamageToWordsBytesAndHeadersLosesNoWholeRecord) {
    const std::string sound = transcription(49);
    const Layout layout = layoutOf(sound);
    const auto blocks = static_cast<std::int32_t>(sound.size() / kBlockSize);
    const char* seedsSet = std::getenv("VURN_DAMAGE_SEEDS");
    const unsigned seeds = seedsSet != nullptr ? static_cast<unsigned>(std::atoi(seedsSet)) : 3000;
    int damagedFiles = 0;
    int wholeRecords = 0;
    int damagedRecords = 0;
    // The two measures of where untouched records are shown: records, and the copies they were met in.
    int shownElsewhere = 0;
    int shownElsewhereCopies = 0;
    int outOfOrder = 0;
    int outOfOrderCopies = 0;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string damaged = sound;
        const std::string changed = seededDamage(random, damaged, blocks);
        const Outcome o = damageAndRepair(sound, layout, damaged);
        if (o.verdict.empty()) continue;  // the file did not open (a header no file can have)
        ++damagedFiles;
        wholeRecords += o.whole;
        damagedRecords += o.before - o.whole;
        ASSERT_EQ(o.wholeKept, o.whole) << changed << ::testing::PrintToString(boxes.texts()) << o.verdict;
        ASSERT_EQ(o.madeUp, 0) << changed;
        ASSERT_FALSE(o.readTwice) << changed;
        ASSERT_TRUE(o.approvedAfter) << changed;
        ASSERT_EQ(o.parentLinksChanged, "") << changed;
        ASSERT_EQ(o.crossReferences, "") << changed;
        EXPECT_EQ(o.shownElsewhere, std::vector<std::int32_t>{}) << changed;
        EXPECT_EQ(o.outOfOrder, std::vector<std::int32_t>{}) << changed;
        shownElsewhere += static_cast<int>(o.shownElsewhere.size());
        shownElsewhereCopies += o.shownElsewhere.empty() ? 0 : 1;
        outOfOrder += static_cast<int>(o.outOfOrder.size());
        outOfOrderCopies += o.outOfOrder.empty() ? 0 : 1;
    }
    std::cout << seeds << " seeds: " << damagedFiles << " damaged files opened and repaired, " << wholeRecords
              << " whole records all kept whole in their own part, " << damagedRecords << " records damaged\n";
    std::cout << "  untouched persons shown outside the house that showed them: " << shownElsewhere << " in "
              << shownElsewhereCopies << " copies; untouched records out of their order: " << outOfOrder << " in "
              << outOfOrderCopies << " copies\n";
    EXPECT_GT(damagedFiles, static_cast<int>(seeds) * 9 / 10);
}

}  // namespace
}  // namespace vurn
