#include "interchange/extract_copy.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/system_path.h"
#include "store/block_io.h"
#include "store/field_packing.h"
#include "store/link_words.h"
#include "store/read_ahead.h"
#include "store/read_record.h"
#include "store/store_messages.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// A copied post: where it is in each file, and its cross link as the source holds it.
struct CopiedPost {
    std::int32_t newBlock = 0;
    std::int32_t oldBlock = 0;
    std::int32_t oldFirstChild = 0;  // lk_x
    std::int32_t oldChildCount = 0;  // nr_x
};

class ExtractCopier {
public:
    ExtractCopier(StoreState& store, ExtractProgress& progress, ExtractCopy& copy)
        : store_(store),
          form_(store.host->form()),
          source_(readAhead(store.extract, sourceFile_)),
          progress_(progress),
          copy_(copy) {}

    Status run(const ExtractRun& run) {
        if (run.group < 1 || run.group > form_.dataGroupCount || run.first < 1 || run.last < run.first) {
            return Status::invalidArgument("Export_Setup: ingen poster er valgt");
        }
        Status s = readSourceLevel();
        std::vector<std::int32_t> blocks;
        if (s.ok()) s = findRun(run, blocks);
        if (!s.ok()) return sourceFailure(s);
        // No group has a current post: a post of a child part copied on its own is appended
        // without a parent (lk_x 0, nr_x 0).
        for (GroupCursor& cursor : store_.cursors) cursor = GroupCursor{};
        std::vector<CopiedPost> copied;
        const std::int32_t total = static_cast<std::int32_t>(blocks.size());
        for (std::int32_t i = 1; i <= total; ++i) {
            progress_.step(i, total);
            CopiedPost post;
            post.oldBlock = blocks[static_cast<std::size_t>(i - 1)];
            s = copyPost(run.group, post.oldBlock, post.newBlock);
            if (!s.ok()) return s;
            post.oldFirstChild = read_.lkX();
            post.oldChildCount = read_.nrX();
            copied.push_back(post);
            ++copy_.posts;
        }
        const int childGroup = form_.group(run.group).groupLink;
        if (childGroup > 0 && hasChildren(copied)) {
            if (childGroup > form_.dataGroupCount) return sourceFailure(Status::corruption("Export_Setup: ukendt undergruppe"));
            progress_.childrenPass(total);
            for (std::int32_t i = 1; i <= total; ++i) {
                progress_.step(i, total);
                s = copyChildren(run.group, childGroup, copied[static_cast<std::size_t>(i - 1)]);
                if (!s.ok()) return s;
            }
        }
        s = syncDatabase(store_.database);
        return s.ok() ? s : targetFailure(s);
    }

private:
    static BlockStore readAhead(ExtractDatabase& extract, std::optional<ReadAheadBlockFile>& file) {
        if (extract.file == nullptr) return extractBlocks(extract);  // every read fails: no file
        file.emplace(*extract.file, extract.bounds);
        return BlockStore(&*file, extract.bounds, /*readOnly=*/true);
    }

    static bool hasChildren(const std::vector<CopiedPost>& copied) {
        for (const CopiedPost& post : copied) {
            if (post.oldFirstChild > 0 && post.oldChildCount > 0) return true;
        }
        return false;
    }

    Status sourceFailure(Status s) {
        copy_.sourceFailed = true;
        return s;
    }
    Status targetFailure(Status s) {
        copy_.sourceFailed = false;
        return s;
    }

    // The source's posts are packed as its format level says (older files store every field).
    Status readSourceLevel() {
        RecordBlock partOneHead;
        Status s = source_.read(2, partOneHead);
        if (s.ok()) sourceLevel_ = formatLevelOfHeadText(partOneHead.textView());
        return s;
    }

    // The blocks of posts first..last of the group's part, in list order.
    Status findRun(const ExtractRun& run, std::vector<std::int32_t>& blocks) {
        const int part = partOfGroup(form_, run.group);
        if (part < 1 || part > source_.nParts()) return Status::notFound("Export_Setup: delen findes ikke i databasen");
        RecordBlock head;
        Status s = source_.read(part + 1, head);
        if (!s.ok()) return s;
        WalkGuard guard(source_.last());
        std::int32_t seq = 0;
        for (std::int32_t b = head.link(); source_.isPostBlock(b) && seq < run.last; b = read_.next()) {
            if (!guard.visit(b)) return chainLoops(b);
            s = source_.readPost(b, read_);
            if (!s.ok()) return s;
            if (++seq >= run.first) blocks.push_back(b);
        }
        // A part head may count posts deleted since (the count is kept lazily): a run to the
        // part's end takes the posts there are.
        if (blocks.empty()) return Status::notFound("Export_Setup: delen har kun " + std::to_string(seq) + " poster");
        return s;
    }

    // Reads the source post at oldBlock (its first block stays in read_) and appends it to the
    // group's part of the new file; newBlock receives its block there.
    Status copyPost(int group, std::int32_t oldBlock, std::int32_t& newBlock) {
        Status s = source_.readPost(oldBlock, read_);
        std::string text;
        RecordBlock continuation;
        if (s.ok()) s = continuePostText(source_, read_, oldBlock, continuation, text);
        if (!s.ok()) return sourceFailure(s);
        std::int32_t unpacked = 0;
        unpackFields(text, form_, group, sourceLevel_, read_.seq(), store_.values.current, unpacked);
        store_.values.currentCount = form_.group(group).fieldCount;
        Notices notices;
        s = writeRecord(store_, group, 0, notices);
        if (!s.ok()) return targetFailure(s);
        newBlock = store_.cursors.at(group).currentPost;
        return s;
    }

    // The children of one copied post, along the child part's list from its first child.
    Status copyChildren(int group, int childGroup, const CopiedPost& parent) {
        if (parent.oldFirstChild <= 0 || parent.oldChildCount <= 0) return Status::okStatus();
        // The append links a child to its parent group's current post; once the run is copied,
        // each child's link is written again with its place in the run, and the parent's with
        // its first child and their number.
        store_.cursors.at(group).currentPost = parent.newBlock;
        WalkGuard guard(source_.last());
        std::vector<CrossLink> links;
        std::int32_t firstChild = 0;
        std::int32_t j = 0;
        std::int32_t b = parent.oldFirstChild;
        while (j < parent.oldChildCount && source_.isPostBlock(b) && guard.visit(b)) {
            RecordBlock child;
            Status s = source_.readPost(b, child);
            if (!s.ok()) return sourceFailure(s);
            if (child.lkX() != parent.oldBlock) break;
            std::int32_t c = 0;
            s = copyPost(childGroup, b, c);
            if (!s.ok()) return s;
            ++j;
            links.push_back({c, parent.newBlock, j});
            if (j == 1) firstChild = c;
            ++copy_.children;
            b = child.next();
        }
        if (j < parent.oldChildCount) ++copy_.shortRuns;
        links.push_back({parent.newBlock, firstChild, j});
        const Status s = writeCrossLinks(store_.database, links);
        return s.ok() ? s : targetFailure(s);
    }

    StoreState& store_;
    const FormDefinition& form_;
    // The source, read in runs of blocks: its lists run through adjacent blocks, and the copy
    // reads them in order (the run, then each post's children). Nothing writes it meanwhile:
    // it is open for reading only.
    std::optional<ReadAheadBlockFile> sourceFile_;  // none while unit 8 is free
    BlockStore source_;
    ExtractProgress& progress_;
    ExtractCopy& copy_;
    int sourceLevel_ = 3;
    RecordBlock read_;  // the first block of the source post read last
};

}  // namespace

Status copyExtract(StoreState& store, const ExtractRun& run, ExtractProgress& progress, ExtractCopy& copy) {
    copy = ExtractCopy{};
    ExtractCopier copier(store, progress, copy);
    return copier.run(run);
}

std::error_code giveExtractItsName(const std::string& passingPath, const std::string& finalPath, bool& passingLeft) {
    std::error_code error;
    passingLeft = true;
    std::filesystem::create_hard_link(systemPath(passingPath), systemPath(finalPath), error);
    if (error) return error;
    std::error_code removeError;
    std::filesystem::remove(systemPath(passingPath), removeError);
    passingLeft = static_cast<bool>(removeError);
    return {};
}

}  // namespace vurn
