#pragma once
// RecordTextWalk: the texts of a few fields of a group's records, read straight from the file
// for a walk that compares them (the search), without READ_DATA: the posts are read by the
// part's index in runs of adjacent blocks (one read for up to 64 posts, 256 where they are read
// ahead), and only the field asked for is taken out of a post and made into the text its window
// would show.
//
//   std::unique_ptr<QuickRecordTexts> quick = quickRecordTexts(store, g, {6}, false, {1, 1, count});
//   if (quick && quick->read(17)) text = quick->text(6);   // else: readRecordTexts(store, 17, texts)
//
// It serves only where that gives what READ_DATA and showing the record would: the part's index
// is trusted and numbers every post as stored (so no post is renumbered), the records are shown
// through the entry window's link (EntryStoreLink), every field compared is a stored value (no
// "Auto", "X", "Kopi:" or version field; an "AOopsl" image reference shows as its showing makes
// it), and the group shows no value whose showing changes more than that record's own state
// (the "Skema " form type, the "AO" image root).
// It lives for one walk: nothing may write to the file meanwhile. On a file that may be read from
// several threads at once, a reading thread reads the runs of the walk's round ahead of it
// (PiecesAhead, store/pieces_ahead.h), so the walk compares one run while the next is read; a
// record out of the round's order ends the reading ahead, and the walk reads on by itself.
// The reading thread owns what it reads: the round's runs (shared with the walk, which reads them
// too), its own copy of the file's block handle, and the buffers it fills. It touches no member
// of the walk, and it is stopped and joined when the reading ahead ends, by the walk's own
// end at the latest; the file and its header, which the walk borrows from the open database,
// outlive the walk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/block_format.h"
#include "store/block_io.h"
#include "store/pieces_ahead.h"

namespace vurn {

// The texts of a few fields of group g's records read straight from the file, for a walk that
// compares them without READ_DATA (record_text_walk.h says where that serves). read(seq) is
// false for a record it does not read (the walk then reads it with readRecordTexts of entry/entry_partner.h, which
// reports a failure); text(f) is what field f's window would show for the record read last.
class QuickRecordTexts {
public:
    virtual ~QuickRecordTexts() = default;
    virtual bool read(std::int32_t seq) = 0;
    virtual std::string text(int field) const = 0;
};
// The records a walk visits in turn: from `first` on, one after the other in the walk's direction
// round the range from..to (after `to` comes `from`, going up), each once.
//   {first 8, from 5, to 9}, up:   8, 9, 5, 6, 7
struct RecordRound {
    std::int32_t first = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
};
// The record `step` records on from seq in a walk's direction round the range from..to: going
// up, after `to` comes `from`; going down, before `from` comes `to`. A step that would pass the
// range's end lands on its other end (the runs of a round end there).
//   from 5, to 9, up:  8 -> 9, 9 -> 5, 5 + 3 -> 8;  down: 5 -> 9, 9 - 2 -> 7
std::int32_t nextInRound(std::int32_t seq, std::int32_t step, bool backward, std::int32_t from, std::int32_t to);

// nullptr where it does not serve a walk of group g comparing these fields; backward: the walk
// goes down the records; round: the records it will visit, in their order.
std::unique_ptr<QuickRecordTexts> quickRecordTexts(StoreState& store, int group, const std::vector<int>& fields,
                                                   bool backward, RecordRound round);

class RecordTextWalk : public QuickRecordTexts {
public:
    // backward: the walk goes down the records (the runs are read towards the first); round:
    // the records it visits in order, whose runs are read ahead where the file allows it.
    RecordTextWalk(int group, const std::vector<std::int32_t>& posts, BlockStore blocks, int firstStored, bool backward,
                   RecordRound round);

    // Record seq read; false when it is not read here (a post that cannot be read, or links
    // that no longer agree with the index): the caller reads it with READ_DATA, which reports.
    bool read(std::int32_t seq) override;
    // The text field f of the record read last would show in its window.
    std::string text(int field) const override;

private:
    // A run of the round: `count` adjacent blocks from `first`, the posts of records seq.. (in the
    // walk's direction).
    struct Run {
        std::int32_t first = 0;
        std::int32_t count = 0;
        std::int32_t seq = 0;
    };
    // The posts next to record seq's in the walk's direction that lie in the blocks next to it,
    // up to `most` records: the run that holds them.
    Run runFrom(std::int32_t seq, std::int32_t most) const;
    // The runs of the round, in the walk's order, read ahead by a reading thread.
    void readRoundAhead(RecordRound round);
    // The run of adjacent posts holding record seq's first block read; false on a read failure.
    bool readRunOf(std::int32_t seq);
    // The next run of the round read ahead, when it begins with record seq; false when it does
    // not (the reading ahead then ends) or its read failed.
    bool takeNextRun(std::int32_t seq);

    int group_;
    const std::vector<std::int32_t>& posts_;  // the part's index: posts_[k-1] holds record k
    BlockStore blocks_;
    int firstStored_;                         // the first field a post stores
    bool backward_;
    std::int32_t runFirst_ = 0;               // the blocks of the run read last: runFirst_..+runCount_-1
    std::int32_t runCount_ = 0;
    const unsigned char* runBytes_ = nullptr;  // its bytes: run_, or the run read ahead
    std::vector<unsigned char> run_;
    // the runs of the round, in the walk's order; shared with the reading thread, and changed by
    // neither once it is made
    std::shared_ptr<const std::vector<Run>> round_;
    std::int32_t nextRun_ = 0;                 // the run of *round_ to be taken next
    // reads *round_ ahead, into buffers of its own (none: the walk reads each run itself); its
    // thread is joined when it goes
    std::unique_ptr<PiecesAhead<std::vector<unsigned char>>> ahead_;
    std::string postText_;                    // the PostText of the record read last, when it continues
                                              // past its first block
    std::string_view packed_;                 // its PostText: its first block's text in the run, or postText_
};

}  // namespace vurn
