#include "store/read_record.h"

#include <algorithm>

#include "core/io_status.h"
#include "core/number_text.h"
#include "core/text.h"
#include "store/field_packing.h"
#include "store/part_index.h"

namespace vurn {
namespace {

// n left-adjusted in width characters, or in as many as its digits need: the 100th person of a
// household shows "100" in its two-character place, never a number cut or starred.
std::string leftAdjusted(std::int32_t n, std::size_t width) {
    const std::string digits = decimal(n);
    return fixedWidth(digits, std::max(width, digits.size()));
}

// A version text cut before its first "-".
std::string versionWithoutSuffix(const std::string& version) { return version.substr(0, version.find('-')); }

// Whether the post read at position k of the index is still the k-th post of its part: its next
// link names the index's next post (or ends the list at the index's end), and its stored seq-#
// is k unless the index noted it as misnumbered. Another copy that deleted or inserted a post
// before it renumbered the posts after it, so a post that moved shows it by its seq-#; a post it
// deleted is a free block.
bool indexStillHolds(const PartIndex& index, std::int32_t k, const RecordBlock& post) {
    const std::vector<std::int32_t>& posts = index.posts;
    const auto count = static_cast<std::int32_t>(posts.size());
    const bool nextRight = k == count ? post.next() <= 0 : post.next() == posts[static_cast<std::size_t>(k)];
    if (!nextRight || hasFreeBlockShape(post)) return false;  // a post freed by another copy
    if (post.seq() == k || !isPostShaped(post)) return true;
    return std::binary_search(index.misnumbered.begin(), index.misnumbered.end(), k);
}

// The search through the part's index. Answers (returns true) when the index is trusted and
// still holds the post it names at that position; otherwise the file changed under it: the
// index is built again from the file and asked once more, and when that one does not hold
// either, it is dropped and the walks answer.
bool findByIndex(StoreState& store, const ReadSource& source, int part, std::int32_t s, FoundPost& found,
                 Status& status, bool rebuilt = false) {
    OpenDatabase& db = store.database;
    if (!source.indexed || s < 1 || !ensurePartIndex(db, part)) return false;
    const std::vector<std::int32_t>& posts = db.index.at(part).posts;
    const BlockStore& blocks = source.blocks;
    if (posts.empty()) {
        RecordBlock& head = db.partHeads.at(part);
        status = blocks.read(part + 1, head);
        if (status.ok() && head.link() > 0) {  // posts another copy added to the empty part
            forgetPartIndex(db, part);
            return !rebuilt && findByIndex(store, source, part, s, found, status, true);
        }
        found = FoundPost{head.link(), 0, false};
        return true;
    }
    const auto count = static_cast<std::int32_t>(posts.size());
    const std::int32_t k = std::min(s, count);
    const std::int32_t b = posts[static_cast<std::size_t>(k - 1)];
    RecordBlock& a = store.blockA;
    status = blocks.readPost(b, a);
    if (!status.ok()) return true;
    if (!indexStillHolds(db.index.at(part), k, a)) {
        forgetPartIndex(db, part);
        return !rebuilt && findByIndex(store, source, part, s, found, status, true);
    }
    status = renumberUpTo(blocks, db.index.at(part), k);
    if (!status.ok()) return true;
    if (a.seq() != k && isPostShaped(a)) a.seq() = k;
    found = s <= count ? FoundPost{b, k, true} : FoundPost{a.next(), count, true};
    return true;
}

// The walk from the current post counts on from stored seq-#s; one that no post of this file
// can have is damage, and the search from the part head, which counts from 1, takes over.
bool plausibleSeq(const BlockStore& blocks, std::int32_t seq) { return seq >= 1 && seq <= blocks.last(); }

Status seqOutOfRange(std::int32_t block, std::int32_t seq) {
    return Status::corruption("post " + decimal(block) + " har l\xF8" "benummer " + decimal(seq));
}

// Sequence numbers found wrong during a search, rewritten only when the search ends without
// meeting a loop (a walk round a loop would number it wrongly).
using SeqRepairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Post b, read into A, as the t-th post of its part: a repair is noted when its seq-# differs.
void numberAs(std::int32_t b, std::int32_t t, RecordBlock& a, SeqRepairs& repairs) {
    if (a.seq() != t && isPostShaped(a)) {
        a.seq() = t;
        repairs.emplace_back(b, t);
    }
}

Status readNumbered(const BlockStore& blocks, std::int32_t b, std::int32_t t, RecordBlock& a, SeqRepairs& repairs) {
    Status s = blocks.readPost(b, a);
    if (s.ok()) numberAs(b, t, a, repairs);
    return s;
}

// A step along next from the current post that reaches a post whose stored seq-# names an
// earlier place than the step gives it: the list may turn back to a post already read (a next
// that names an earlier post of the part). The walk from the current post sees only its own
// steps, so it cannot tell; the search from the part head, which counts every post from the
// first, can: it meets the post a second time and ends with "Looping during Read_Data". (A post
// that is only misnumbered is found by it too, and numbered on the way.)
//   posts 1..8, post 8's next names post 3: reading post 9 from post 8 reaches post 3, stored
//   as 3; the search from the head walks 1..8, meets post 3 again and stops there.
bool claimsEarlierPlace(const RecordBlock& post, std::int32_t t) {
    return isPostShaped(post) && post.seq() >= 1 && post.seq() < t;
}

// The same turn seen from the other side: a step along next from post `from` that reaches a
// post whose prev names another block. In a sound list every post names the one before it, so
// the step may have gone back to a post already read; the search from the part head decides.
// This holds whatever the stored seq-#s say, which a file open for reading only cannot mend: its
// list may count on past the turn, so the post met again claims the very place the step gives it.
//   posts 1..8, post 8's next names post 3, stored as 9: reading post 9 from post 8 reaches post
//   3, whose prev names post 2; the search from the head meets post 3 a second time and stops.
bool reachedAgainstItsPrev(const RecordBlock& post, std::int32_t from) {
    return isPostShaped(post) && post.prev() != from;
}

Status applyRepairs(const BlockStore& blocks, const SeqRepairs& repairs) {
    RecordBlock post;
    for (const auto& [block, seq] : repairs) {
        Status s = blocks.read(block, post);
        if (!s.ok()) return s;
        post.seq() = seq;
        s = blocks.writeRepair(block, post);
        if (!s.ok()) return s;
    }
    return Status::okStatus();
}

// The search from the group's current post: back along prev while the stored seq-# is above
// s, then forward along next, once round through the part head when the end comes first.
Status walkFromCurrentPost(StoreState& store, const ReadSource& source, int group, int part, std::int32_t s,
                           FoundPost& found) {
    SeqRepairs repairs;
    const BlockStore& blocks = source.blocks;
    RecordBlock& a = store.blockA;
    std::int32_t b = store.cursors.at(group).currentPost;
    Status st = blocks.readPost(b, a);
    if (!st.ok()) return st;
    std::int32_t from = b;  // the block of the post in A; 0 while A holds none (after the head)
    bool aHoldsPost = true;
    std::int32_t t = a.seq();
    if (!plausibleSeq(blocks, t)) return seqOutOfRange(b, t);
    // A file open for reading only keeps the numbers its reads found wrong: the post's stored
    // seq-# then differs from the place the last read gave it, and counting on from the stored
    // one would skip posts or read one twice. The search from the head counts afresh.
    const std::int32_t placed = store.cursors.at(group).seq;
    if (blocks.readOnly() && placed > 0 && t != placed) return seqOutOfRange(b, t);
    bool looping = false;
    if (t > 1 && t != s) b = a.prev();
    WalkGuard backward(blocks.last());
    while (b > 0 && t > s) {
        st = blocks.checkPost(b);
        if (!st.ok()) return st;
        if (!backward.visit(b)) {
            looping = true;
            break;
        }
        st = blocks.readPost(b, a);
        if (!st.ok()) return st;
        from = b;
        t = a.seq();
        if (!plausibleSeq(blocks, t)) return seqOutOfRange(b, t);
        if (t > 1 && t != s) b = a.prev();
    }
    WalkGuard forward(blocks.last());
    while (t != s && b > blocks.nParts() + 1) {
        b = a.next();
        if (b <= 0) {
            if (looping) return loopingStatus();
            looping = true;
            RecordBlock& head = store.database.partHeads.at(part);
            st = blocks.read(part + 1, head);
            if (!st.ok()) return st;
            t = 0;
            b = head.link();
            from = 0;
            aHoldsPost = false;
            forward.restart();
        }
        if (b <= blocks.nParts() + 1) break;
        st = blocks.checkPost(b);
        if (!st.ok()) return st;
        if (!forward.visit(b)) return loopingStatus();
        ++t;
        st = blocks.readPost(b, a);
        if (!st.ok()) return st;
        if (claimsEarlierPlace(a, t)) return seqOutOfRange(b, a.seq());
        if (from > 0 && reachedAgainstItsPrev(a, from)) return seqOutOfRange(b, a.seq());
        numberAs(b, t, a, repairs);
        from = b;
        aHoldsPost = true;
        if (t == s) break;
        b = a.next();
    }
    found = FoundPost{b, t, aHoldsPost};
    return applyRepairs(blocks, repairs);
}

// The search from the part head along next, counting.
Status searchFromHead(StoreState& store, const ReadSource& source, int part, std::int32_t s, FoundPost& found) {
    const BlockStore& blocks = source.blocks;
    RecordBlock& head = store.database.partHeads.at(part);
    Status st = blocks.read(part + 1, head);
    if (!st.ok()) return st;
    std::int32_t b = head.link();
    std::int32_t t = 0;
    SeqRepairs repairs;
    WalkGuard guard(blocks.last());
    while (b > blocks.nParts() + 1) {
        st = blocks.checkPost(b);
        if (!st.ok()) return st;
        if (!guard.visit(b)) return loopingStatus();
        ++t;
        st = readNumbered(blocks, b, t, store.blockA, repairs);
        if (!st.ok()) return st;
        if (t == s) break;
        b = store.blockA.next();
    }
    found = FoundPost{b, t, t > 0};
    return applyRepairs(blocks, repairs);
}

// A cross-reference rule's read of post b into B: false (and "---") when b names no post
// block, so that a damaged link does not hide the post that holds it.
bool readLinkedPost(const BlockStore& blocks, std::int32_t b, RecordBlock& into, Status& status) {
    if (!blocks.isPostBlock(b)) return false;
    status = blocks.read(b, into);
    return status.ok();
}

// The "Auto" rule: the value shows the post's sequence number.
void autoValue(std::string& value, std::int32_t seq, bool& modified) {
    std::optional<std::int32_t> n = readInteger(fixedWidth(value, 8));
    if (!n) {
        if (value.find("tom") != std::string::npos) {
            n = 0;
        } else {
            const std::size_t end = trimRight(value).size();
            if (end > 0 && value[end - 1] == '*') {
                value[end - 1] = ' ';
                n = readInteger(fixedWidth(value, 8));
                modified = true;
            }
        }
    }
    const std::string shown = fixedWidth(decimal(seq), 8);
    if (seq > 0 && (!n || *n != seq || !sameText(value, shown))) {
        value = shown;
        modified = true;
    }
}

// The state the rules of one record share.
struct RuleContext {
    StoreState& store;
    const ReadSource& source;
    int group;
    RecordBlock post;                  // the post being shown (working block A as the search left it)
    std::int32_t rememberedParent = 0;  // lk_x met in an "X-ref" field of this post
};

// The "Kopi:" rule: one blank and the start of value n of another post.
Status copyValue(RuleContext& rule, const std::string& keyword, std::string& value, bool& keepWindow) {
    const std::string afterKopi = fixedWidth(keyword, 50).substr(5);  // field number (4), word (6)
    const std::optional<std::int32_t> n = readInteger(afterKopi.substr(0, 4));
    if (!n || *n <= 0 || *n > kMaxFields) return Status::okStatus();
    const std::string word = afterKopi.substr(4, 6);
    StoreState& store = rule.store;
    const FormDefinition& form = store.host->form();
    std::int32_t sourcePost = 0;
    int sourceGroup = 0;
    if (word == "X-ref ") {
        const int parentGroup = -form.group(rule.group).groupLink;
        if (parentGroup >= 1 && parentGroup <= kMaxGroups) {
            sourceGroup = parentGroup;
            sourcePost = rule.rememberedParent > 0 ? rule.rememberedParent : store.cursors.at(parentGroup).currentPost;
        }
    } else if (word == "prev  ") {
        sourceGroup = rule.group;
        sourcePost = rule.post.prev();
    } else {
        keepWindow = true;
        return Status::okStatus();
    }
    Status status;
    if (sourceGroup == 0 || !readLinkedPost(rule.source.blocks, sourcePost, store.blockB, status)) {
        value = "---";
        return status;
    }
    std::string text;
    RecordBlock continuation;
    status = continuePostText(rule.source.blocks, store.blockB, sourcePost, continuation, text);
    if (!status.ok()) return status;
    unpackFields(text, form, sourceGroup, store.database.formatLevel, store.blockB.seq(), store.values.second,
                 store.values.secondCount);
    value = " " + store.values.second.at(*n).substr(0, kValueSize - 1);
    return status;
}

// The values of the computed fields, in field order, and what the entry window needs besides.
Status computeFieldValues(RuleContext& rule, std::int32_t seqShown, ShownRecordLayout& layout, bool& modified) {
    StoreState& store = rule.store;
    const FormDefinition& form = store.host->form();
    const GroupDefinition& group = form.group(rule.group);
    const RecordBlock& post = rule.post;
    layout.focusField = firstTypedField(form, rule.group);
    for (int f = 1; f <= group.fieldCount && f <= kMaxFields; ++f) {
        const std::string& keyword = group.fields.at(f).keyword;
        if (!isComputedKeyword(keyword)) continue;
        std::string& value = store.values.current.at(f);
        Status status;
        if (isAutoKeyword(keyword)) {
            autoValue(value, seqShown, modified);
        } else if (startsWith(keyword, "X+ref") || startsWith(keyword, "X-ref")) {
            if (startsWith(keyword, "X-ref")) {
                layout.linkButtonEnabled = true;
                rule.rememberedParent = post.lkX();
            }
            value = readLinkedPost(rule.source.blocks, post.lkX(), store.blockB, status)
                        ? leftAdjusted(store.blockB.seq(), 6)
                        : std::string("---");
        } else if (startsWith(keyword, "X+nr") || startsWith(keyword, "X-nr")) {
            if (startsWith(keyword, "X+nr")) layout.linkButtonEnabled = true;
            value = leftAdjusted(post.nrX(), 2);
        } else if (startsWith(keyword, "Kopi:")) {
            status = copyValue(rule, keyword, value, layout.windowKept.at(f));
        } else if (sameText(keyword, "Version_VURN")) {
            value = versionWithoutSuffix(fixedWidth(store.host->programVersion(), 60));
        } else if (sameText(keyword, "Version_def")) {
            value = versionWithoutSuffix(form.DefinitionVersion);
        }
        if (!status.ok()) return status;
    }
    return Status::okStatus();
}

}  // namespace

ReadSource databaseSource(StoreState& store) {
    return ReadSource{databaseBlocks(store.database), unit::kDatabase, "ReadRecord", "Read_Data", true, true};
}

ReadSource extractSource(StoreState& store) {
    return ReadSource{extractBlocks(store.extract), unit::kExtractDatabase, "ReadRecord_x", "Read_Data_x", false, false};
}

Status continuePostText(const BlockStore& blocks, const RecordBlock& first, std::int32_t post, RecordBlock& work,
                        std::string& text) {
    text.assign(kPostTextSize, ' ');
    std::copy(first.text.begin(), first.text.end(), text.begin());
    WalkGuard guard(blocks.last());
    guard.visit(post);
    std::int32_t c = first.lkData();
    for (int k = 1; c > 0 && k <= kMaxContinuationBlocks; ++k) {
        Status s = blocks.readPost(c, work);
        if (!s.ok()) return s;
        if (!guard.visit(c)) return chainLoops(c);
        const std::size_t at = static_cast<std::size_t>(kBlockTextSize) * static_cast<std::size_t>(k);
        const std::size_t length = std::min<std::size_t>(kBlockTextSize, kPostTextSize - at);
        std::copy_n(work.text.begin(), length, text.begin() + static_cast<std::ptrdiff_t>(at));
        c = work.nextContinuation();
    }
    return Status::okStatus();
}

Status readRecord(StoreState& store, const ReadSource& source, std::int32_t b, int cursorGroup, int unpackGroup) {
    Status s = source.blocks.readPost(b, store.blockA);
    if (!s.ok()) return s;
    store.values.currentCount = 0;
    store.blockB = store.blockA;
    std::string text;
    s = continuePostText(source.blocks, store.blockA, b, store.blockB, text);
    if (!s.ok()) return s;
    if (cursorGroup >= 1 && cursorGroup <= kMaxGroups) store.cursors.at(cursorGroup).currentPost = b;
    unpackFields(text, store.host->form(), unpackGroup, store.database.formatLevel, store.blockA.seq(),
                 store.values.current, store.values.currentCount);
    return s;
}

// True when the walk from the current post cannot be trusted to reach post s: the file is open
// for reading only, so it keeps the seq-#s its reads found wrong, and the part's list as the
// index found it at the open is damaged before post s. A step on past the damage may reach a
// post read before whose own words make it look like the next one (a next that turns back to an
// earlier post, whose seq-# and prev were damaged to match the step): only the search from the
// head, which counts every post, meets it a second time.
//   persons 1..36, person 36's next := person 12, whose seq-# := 37 and prev := 36: reading
//   post 37 ends with "Looping during Read_Data", as it does in mode O, and never shows 12 again.
bool pastDamageReadOnly(const StoreState& store, const ReadSource& source, int part, std::int32_t s) {
    const PartIndex& index = store.database.index.at(part);
    return source.indexed && source.blocks.readOnly() && index.unsound &&
           s > static_cast<std::int32_t>(index.posts.size());
}

Status findPost(StoreState& store, const ReadSource& source, int group, int part, std::int32_t s, FoundPost& found) {
    Status status;
    if (findByIndex(store, source, part, s, found, status)) return status;
    if (store.cursors.at(group).currentPost > 0 && !pastDamageReadOnly(store, source, part, s)) {
        status = walkFromCurrentPost(store, source, group, part, s, found);
        // Damage met on the way from the current post: the part head's way along next decides.
        if (status.kind() != Status::Kind::Corruption || isLooping(status)) return status;
    }
    return searchFromHead(store, source, part, s, found);
}

bool isComputedKeyword(std::string_view keyword) {
    // Each of them begins with one of these letters: most fields' keywords are settled at once
    // (a walk over many records asks for every field of each).
    if (keyword.empty() || std::string_view("AXKVS").find(keyword.front()) == std::string_view::npos) return false;
    return isAutoKeyword(keyword) || isCrossKeyword(keyword) || startsWith(keyword, "Kopi:") ||
           sameText(keyword, "Version_VURN") || sameText(keyword, "Version_def") || startsWith(keyword, "Skema ") ||
           isImageRootKeyword(keyword) || startsWith(keyword, "AOopsl");
}

bool isImageRootKeyword(std::string_view keyword) { return startsWith(keyword, "AO") && isBlank(keyword.substr(2, 4)); }

Status readData(StoreState& store, const ReadSource& source, int group, std::int32_t s, bool& quietFailure) {
    quietFailure = false;
    if (group < 1 || group > kMaxGroups) return Status::invalidArgument("Read_Data: ingen gruppe er valgt");
    const FormDefinition& form = store.host->form();
    const int part = partOfGroup(form, group);
    if (part < 1 || part > source.blocks.nParts()) {
        return Status::invalidArgument("Read_Data: gruppen har ingen del i databasen");
    }
    GroupCursor& cursor = store.cursors.at(group);
    cursor.modified = false;
    store.blockA.setText("");
    FoundPost found;
    Status status = findPost(store, source, group, part, s, found);
    if (!status.ok()) return status;
    // A search that did not find its number ends at the part's end marker.
    cursor.currentPost = found.block >= -(source.blocks.nParts() + 1) ? found.block : -(part + 1);
    cursor.seq = found.seq;
    ShownRecordLayout layout;
    bool modified = false;
    if (found.postInA) {
        std::string text;
        store.blockB = store.blockA;
        status = continuePostText(source.blocks, store.blockA, found.block > 0 ? found.block : 0, store.blockB, text);
        if (!status.ok()) return status;
        unpackFields(text, form, group, store.database.formatLevel, store.blockA.seq(), store.values.current,
                     store.values.currentCount);
        RuleContext rule{store, source, group, store.blockA};
        status = computeFieldValues(rule, found.seq, layout, modified);
        if (!status.ok()) {
            quietFailure = !source.reportRuleReads;
            return status;
        }
    } else {
        store.values.current.fill(std::string());
        store.values.currentCount = 0;
        layout.focusField = firstTypedField(form, group);
    }
    if (store.shower != nullptr && store.shower->showRecord(store, group, store.values.current, layout)) modified = true;
    if (modified) cursor.modified = true;
    return status;
}

Status ReadingInOrder::readData(int group, std::int32_t s, bool& quietFailure) {
    OpenDatabase& db = store_.database;
    if (db.file == nullptr) {
        forget();
        return vurn::readData(store_, databaseSource(store_), group, s, quietFailure);
    }
    if (ahead_ == nullptr || aheadOf_ != db.file.get()) {
        ahead_ = std::make_unique<ReadAheadBlockFile>(*db.file, db.header);
        aheadOf_ = db.file.get();
    }
    ReadSource source = databaseSource(store_);
    source.blocks = BlockStore(ahead_.get(), db.header, db.readOnly);
    return vurn::readData(store_, source, group, s, quietFailure);
}

namespace {

void readRecordRoutine(StoreState& store, const ReadSource& source, std::int32_t& status, int group,
                       std::int32_t block) {
    const Status s = readRecord(store, source, block, group, group);
    status = s.ioStatus();
    reportFailure(s, source.unitNumber, source.readRecordName);
}

void readDataRoutine(StoreState& store, const ReadSource& source, std::int32_t& status, int group, std::int32_t seq) {
    bool quiet = false;
    const Status s = readData(store, source, group, seq, quiet);
    status = isLooping(s) ? -1 : s.ioStatus();
    if (!quiet) reportFailure(s, source.unitNumber, source.readDataName);
    if (store.shower != nullptr && group >= 1 && group <= kMaxGroups) store.shower->readDataEnded(group);
}

}  // namespace

int firstTypedField(const FormDefinition& form, int g) {
    const GroupDefinition& group = form.group(g);
    for (int f = 1; f <= group.fieldCount && f <= kMaxFields; ++f) {
        if (!isComputedKeyword(group.fields.at(f).keyword)) return f;
    }
    return 0;
}

void readRecordAndReport(StoreState& store, std::int32_t& status, int group, std::int32_t block) {
    readRecordRoutine(store, databaseSource(store), status, group, block);
}

void readDataAndReport(StoreState& store, std::int32_t& status, int group, std::int32_t seq) {
    readDataRoutine(store, databaseSource(store), status, group, seq);
}

void readExtractRecordAndReport(StoreState& store, std::int32_t& status, int group, std::int32_t block) {
    readRecordRoutine(store, extractSource(store), status, group, block);
}

void readExtractDataAndReport(StoreState& store, std::int32_t& status, int group, std::int32_t seq) {
    readDataRoutine(store, extractSource(store), status, group, seq);
}

}  // namespace vurn
