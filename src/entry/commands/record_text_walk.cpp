#include "entry/commands/record_text_walk.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "core/installed_state.h"
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "store/field_packing.h"
#include "store/part_index.h"
#include "store/read_record.h"
#include "store/store_state.h"

namespace vurn {
namespace {

constexpr std::int32_t kRunBlocks = 64;
// The runs a reading thread reads ahead of the walk: longer, and up to kRunsAhead of them (2 MiB)
// ready, so the walk seldom waits for one even when the system keeps the thread waiting.
constexpr std::int32_t kRunBlocksAhead = 256;
constexpr unsigned kRunsAhead = 16;
// A round of fewer runs is read by the walk itself: it ends before a reading thread pays.
constexpr std::size_t kRunsWorthReadingAhead = 4;

// A keyword whose showing changes state beyond the record shown (see the header).
bool showingChangesState(std::string_view keyword) {
    return startsWith(keyword, "Skema ") || isImageRootKeyword(keyword);
}

bool isImageReferenceKeyword(std::string_view keyword) { return startsWith(keyword, "AOopsl"); }

}  // namespace

std::int32_t nextInRound(std::int32_t seq, std::int32_t step, bool backward, std::int32_t from, std::int32_t to) {
    if (backward) return seq - step < from ? to : seq - step;
    return seq + step > to ? from : seq + step;
}

std::unique_ptr<QuickRecordTexts> quickRecordTexts(StoreState& store, int group, const std::vector<int>& fields,
                                                   bool backward, RecordRound round) {
    OpenDatabase& db = store.database;
    const FormDefinition& form = formDefinition();
    if (!installed<EntryShell>().showsRecordsOf(store) || !db.isOpen) return nullptr;
    if (group < 1 || group > form.groupCount) return nullptr;
    const int part = partOfGroup(form, group);
    if (part < 1 || part > db.header.nParts() || !ensurePartIndex(db, part)) return nullptr;
    const PartIndex& index = db.index.at(part);
    if (!index.misnumbered.empty()) return nullptr;
    for (int f = 1; f <= fieldCountOf(group); ++f) {
        if (showingChangesState(form.field(group, f).keyword)) return nullptr;
    }
    for (const int f : fields) {
        if (f < 1 || f > fieldCountOf(group)) return nullptr;
        const std::string& keyword = form.field(group, f).keyword;
        if (isComputedKeyword(keyword) && !isImageReferenceKeyword(keyword)) return nullptr;
    }
    const int firstStored = firstStoredField(form, group, db.formatLevel);
    return std::make_unique<RecordTextWalk>(group, index.posts, databaseBlocks(db), firstStored, backward, round);
}

RecordTextWalk::RecordTextWalk(int group, const std::vector<std::int32_t>& posts, BlockStore blocks, int firstStored,
                               bool backward, RecordRound round)
    : group_(group), posts_(posts), blocks_(blocks), firstStored_(firstStored), backward_(backward) {
    if (blocks_.allowsParallelReads()) readRoundAhead(round);
}

RecordTextWalk::Run RecordTextWalk::runFrom(std::int32_t seq, std::int32_t most) const {
    const auto k = static_cast<std::size_t>(seq - 1);
    const std::int32_t b = posts_[k];
    std::int32_t n = 1;
    if (backward_) {
        while (n < most && n <= static_cast<std::int32_t>(k) && posts_[k - static_cast<std::size_t>(n)] == b - n &&
               blocks_.isPostBlock(b - n)) {
            ++n;
        }
        return Run{b - n + 1, n, seq};
    }
    while (n < most && k + static_cast<std::size_t>(n) < posts_.size() && posts_[k + static_cast<std::size_t>(n)] == b + n &&
           blocks_.isPostBlock(b + n)) {
        ++n;
    }
    return Run{b, n, seq};
}

void RecordTextWalk::readRoundAhead(RecordRound round) {
    const std::int32_t from = std::max(round.from, 1);
    const std::int32_t to = std::min(round.to, static_cast<std::int32_t>(posts_.size()));
    if (from > to || round.first < from || round.first > to) return;
    // a run ends at the range's end, where the walk goes on at its other end
    auto runs = std::make_shared<std::vector<Run>>();
    std::int32_t seq = round.first;
    for (std::int32_t left = to - from + 1; left > 0;) {
        const std::int32_t toTheEnd = backward_ ? seq - from + 1 : to - seq + 1;
        const std::int32_t taken =
            blocks_.isPostBlock(posts_[static_cast<std::size_t>(seq - 1)])
                ? runs->emplace_back(runFrom(seq, std::min({left, toTheEnd, kRunBlocksAhead}))).count
                : 1;  // a post the walk reads by READ_DATA: the reading ahead ends there
        left -= taken;
        seq = nextInRound(seq, taken, backward_, from, to);
    }
    if (runs->size() < kRunsWorthReadingAhead) return;
    round_ = runs;
    // the reading thread holds the runs and the block handle itself: it reads nothing of the walk
    ahead_ = std::make_unique<PiecesAhead<std::vector<unsigned char>>>(
        static_cast<std::int32_t>(runs->size()), 1,
        [runsAhead = round_, blocks = blocks_](std::int32_t k, std::vector<unsigned char>&, std::vector<unsigned char>& run) {
            const Run& r = (*runsAhead)[static_cast<std::size_t>(k)];
            return blocks.readRange(r.first, r.count, run);
        },
        kRunsAhead);
}

bool RecordTextWalk::takeNextRun(std::int32_t seq) {
    if (ahead_ == nullptr) return false;
    const std::vector<Run>& round = *round_;
    const auto next = static_cast<std::size_t>(nextRun_);
    const std::vector<unsigned char>* bytes = nullptr;
    if (next < round.size() && round[next].seq == seq) {
        if (nextRun_ > 0) ahead_->release(nextRun_ - 1);
        if (ahead_->wait(nextRun_, bytes).ok()) {
            runFirst_ = round[next].first;
            runCount_ = round[next].count;
            runBytes_ = bytes->data();
            ++nextRun_;
            return true;
        }
    }
    // out of the round's order, or a run that could not be read: the walk reads on by itself
    ahead_.reset();
    runCount_ = 0;
    return false;
}

bool RecordTextWalk::readRunOf(std::int32_t seq) {
    const Run run = runFrom(seq, kRunBlocks);
    runCount_ = 0;
    if (!blocks_.readRange(run.first, run.count, run_).ok()) return false;
    runFirst_ = run.first;
    runCount_ = run.count;
    runBytes_ = run_.data();
    return true;
}

bool RecordTextWalk::read(std::int32_t seq) {
    if (seq < 1 || static_cast<std::size_t>(seq) > posts_.size()) return false;
    const std::int32_t b = posts_[static_cast<std::size_t>(seq - 1)];
    if (!blocks_.isPostBlock(b)) return false;
    if ((b < runFirst_ || b >= runFirst_ + runCount_) && !takeNextRun(seq) && !readRunOf(seq)) return false;
    // the words alone are decoded; the text is compared where the run holds it
    const unsigned char* block = runBytes_ + static_cast<std::size_t>(b - runFirst_) * kBlockSize;
    const std::array<std::int32_t, kBlockWordCount> words = decodeWords(block);
    const std::int32_t next = words[0];
    // READ_DATA trusts the index only while the post's next link agrees with it
    const bool last = static_cast<std::size_t>(seq) == posts_.size();
    if (last ? next > 0 : next != posts_[static_cast<std::size_t>(seq)]) return false;
    if (words[2] > 0) {  // lkData: the text goes on in continuation blocks
        const RecordBlock post = decodeBlock(block);
        RecordBlock work;
        if (!continuePostText(blocks_, post, b, work, postText_).ok()) return false;
        packed_ = postText_;
    } else {
        packed_ = std::string_view(reinterpret_cast<const char*>(block) + 4 * kBlockWordCount, kBlockTextSize);
    }
    return true;
}

std::string RecordTextWalk::text(int field) const {
    const std::string_view value = storedValue(packed_, firstStored_, field);
    if (isImageReferenceKeyword(formDefinition().field(group_, field).keyword)) {
        return textAsShown(group_, field, installed<EntryShell>().imageReferenceAsShown(value));
    }
    return textAsShown(group_, field, value);
}

}  // namespace vurn
