#pragma once
// Reading posts: READRECORD (the post at a known block) and READ_DATA (the post with a given
// sequence number in a group's part, with the values of the computed fields), and their twins
// READRECORD_X / READ_DATA_X on the second database of an extract (unit 8). The store is told
// the group of every read: it asks the window above it for none.
//
//   readDataAndReport(store, store.ioStatus, 2, 7);  // post 7 of group 2, shown in the entry window
//   if (store.ioStatus != 0) ...              // not found: the cursor's current post is <= nParts+1
//
// READ_DATA finds a post through the part's index when it is trusted; otherwise it walks the
// list from the group's current post or from the part head, rewriting wrong seq-#s on the way
// (in memory only when the file is open for reading only). Every walk is bounded.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/status.h"
#include "store/block_io.h"
#include "store/read_ahead.h"
#include "store/store_state.h"

namespace vurn {

// Which database a read uses, and how its failures are named and reported.
struct ReadSource {
    BlockStore blocks;
    int unitNumber;                   // 3 or 8, for the I/O reports
    std::string_view readRecordName;  // "ReadRecord" / "ReadRecord_x"
    std::string_view readDataName;    // "Read_Data" / "Read_Data_x"
    bool reportRuleReads;             // failed reads of the "X+ref", "X-ref", "Kopi:" rules are reported
    bool indexed;                     // the open file's part indexes may be used
};
ReadSource databaseSource(StoreState& store);
ReadSource extractSource(StoreState& store);

// The whole PostText of a post whose first block is at hand (5000 characters, blank-padded):
// its text and that of up to 10 continuation blocks, read into work. A continuation link that
// names no post block, or a chain that comes back to a block, is damage.
Status continuePostText(const BlockStore& blocks, const RecordBlock& first, std::int32_t post, RecordBlock& work,
                        std::string& text);

// READRECORD: reads the post at block b into working block A and its text, and unpacks it into
// the current values by the fields of unpackGroup; cursorGroup (when > 0) gets b as its
// current post.
Status readRecord(StoreState& store, const ReadSource& source, std::int32_t b, int cursorGroup, int unpackGroup);

// What the search of READ_DATA found.
struct FoundPost {
    std::int32_t block = 0;  // the post, or the end marker (<= nParts+1) when s was not found
    std::int32_t seq = 0;    // its sequence number, or the number of posts counted
    bool postInA = false;    // working block A holds the post found or the last post counted
};
// Finds the post with sequence number s in part `part` for group g.
Status findPost(StoreState& store, const ReadSource& source, int group, int part, std::int32_t s, FoundPost& found);

// True for the keywords whose field value READ_DATA computes or the window layer fills in.
bool isComputedKeyword(std::string_view keyword);
// The first field of group g that the user types (no value computed): the entry window's focus.
// 0 when every field is computed.
int firstTypedField(const FormDefinition& form, int g);
// "AO" and four blanks (the keyword's first six characters, blank-padded): the image root folder.
bool isImageRootKeyword(std::string_view keyword);

// READ_DATA for group g: finds post s, unpacks it, computes the fields the store knows (the
// "Auto" sequence number, the cross references, "Kopi:" copies, the version texts) and hands
// the record to the installed RecordShower. quietFailure is set when a failure must not be
// reported (a failed read of a rule on unit 8).
Status readData(StoreState& store, const ReadSource& source, int group, std::int32_t s, bool& quietFailure);

// READ_DATA over many posts of the open database, one after the other in list order (the
// export): the same reads, through a ReadAheadBlockFile over the open file that lives from one
// read to the next, so that a part of 100,000 posts takes a few hundred reads of the file. The
// caller forgets it before it lets another routine at the file (a group's file opened, a lookup
// in the project base); a read after the store opened another file starts a new one in any case.
//
//   ReadingInOrder reads(store);
//   for (s = 1; s <= count && status.ok(); ++s) status = reads.readData(group, s, quiet);
class ReadingInOrder {
public:
    explicit ReadingInOrder(StoreState& store) : store_(store) {}
    Status readData(int group, std::int32_t s, bool& quietFailure);
    void forget() { ahead_.reset(); }

private:
    StoreState& store_;
    std::unique_ptr<ReadAheadBlockFile> ahead_;  // over aheadOf_, none until the first read
    const BlockFile* aheadOf_ = nullptr;
};

// The upper contracts of READRECORD and READ_DATA for group g on the open database: status is
// the status word (0: read; READ_DATA: -1 when the part's list loops), a failure is reported
// under the routine's name, and every READ_DATA of a group ends at the installed RecordShower.
// READRECORD unpacks by the fields of group g and makes block the group's current post.
void readRecordAndReport(StoreState& store, std::int32_t& status, int group, std::int32_t block);
void readDataAndReport(StoreState& store, std::int32_t& status, int group, std::int32_t seq);
// The same on the second database of an extract.
void readExtractRecordAndReport(StoreState& store, std::int32_t& status, int group, std::int32_t block);
void readExtractDataAndReport(StoreState& store, std::int32_t& status, int group, std::int32_t seq);

}  // namespace vurn
