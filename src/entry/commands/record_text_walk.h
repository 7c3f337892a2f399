#pragma once
// RecordTextWalk: the texts of a few fields of a group's records, read straight from the file
// for a walk that compares them (the search), without READ_DATA: the posts are read by the
// part's index in runs of adjacent blocks (one read for up to 64 posts), and only the field
// asked for is taken out of a post and made into the text its window would show.
//
//   std::unique_ptr<QuickRecordTexts> quick = quickRecordTexts(g, {6}, false);
//   if (quick && quick->read(17)) text = quick->text(6);   // else: readRecordTexts(17, texts)
//
// It serves only where that gives what READ_DATA and showing the record would: the part's index
// is trusted and numbers every post as stored (so no post is renumbered), the records are shown
// through the entry window's link (EntryStoreLink), every field compared is a stored value (no
// "Auto", "X", "Kopi:" or version field; an "AOopsl" image reference shows as its showing makes
// it), and the group shows no value whose showing changes more than that record's own state
// (the "Skema " form type, the "AO" image root).
// It lives for one walk: nothing may write to the file meanwhile.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/block_format.h"
#include "store/block_io.h"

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
// nullptr where it does not serve a walk of group g comparing these fields; backward: the walk
// goes down the records.
std::unique_ptr<QuickRecordTexts> quickRecordTexts(int group, const std::vector<int>& fields, bool backward);

class RecordTextWalk : public QuickRecordTexts {
public:
    // backward: the walk goes down the records (the runs are read towards the first).
    RecordTextWalk(int group, const std::vector<std::int32_t>& posts, BlockStore blocks, int firstStored, bool backward)
        : group_(group), posts_(posts), blocks_(blocks), firstStored_(firstStored), backward_(backward) {}

    // Record seq read; false when it is not read here (a post that cannot be read, or links
    // that no longer agree with the index): the caller reads it with READ_DATA, which reports.
    bool read(std::int32_t seq) override;
    // The text field f of the record read last would show in its window.
    std::string text(int field) const override;

private:
    // The run of adjacent posts holding record seq's first block read; false on a read failure.
    bool readRunOf(std::int32_t seq);

    int group_;
    const std::vector<std::int32_t>& posts_;  // the part's index: posts_[k-1] holds record k
    BlockStore blocks_;
    int firstStored_;                         // the first field a post stores
    bool backward_;
    std::int32_t runFirst_ = 0;               // the blocks of the run read last: runFirst_..+runCount_-1
    std::int32_t runCount_ = 0;
    std::vector<unsigned char> run_;
    RecordBlock post_;                        // the first block of the record read last
    std::string postText_;                    // its PostText when it continues past that block
    std::string_view packed_;                 // its PostText: post_'s text or postText_
};

}  // namespace vurn
