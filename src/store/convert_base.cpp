#include "store/convert_base.h"

#include <memory>
#include <vector>

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/block_io.h"
#include "store/data_check.h"
#include "store/store_messages.h"
#include "store/field_packing.h"
#include "store/read_record.h"

namespace vurn {
namespace {

// The old file, read only.
struct OldFile {
    std::unique_ptr<BlockFile> file;
    RecordBlock bounds;  // its nParts and, as last, the blocks its header names and the file holds
    int level = 3;       // its format level
    BlockStore blocks() const { return BlockStore(file.get(), bounds, true); }
};

// The new file and what has been copied into it.
struct NewFile {
    OpenDatabase db;                        // its header and part heads, as a new database is created
    std::vector<std::int32_t> newBlockOf;   // [old block]: the block its post received; 0: not copied
    std::vector<std::pair<std::int32_t, std::int32_t>> crossReferences;  // (new post, old lk_x > 0)
    std::vector<std::int32_t> copied;       // [j-1]: posts copied into part j
    BlockStore blocks() { return databaseBlocks(db); }
};

// How the old parts map onto the new ones.
struct PartMap {
    OneBasedArray<int, kMaxParts> source{};  // [j]: the old part whose posts go into new part j; 0 none
    std::string censusCode;                   // derived from old part 1's first post; "" matches no group
};

void log(StoreState& store, const std::string& line) {
    if (store.log != nullptr) store.log->writeLine(line);
}

// The data group whose id is `id`, 0 when none (the special groups have no part in the file).
int groupWithId(const StoreHost& host, std::string_view id) {
    for (int g = 1; g <= host.form().dataGroupCount && g <= kMaxParts; ++g) {
        if (sameText(fixedWidth(host.groupId(g), 3), fixedWidth(id, 3))) return g;
    }
    return 0;
}

// The PostText of old post b (first block in `post`), as far as its continuation chain can be
// followed. False on a failed read.
bool oldPostText(const OldFile& old, std::int32_t b, const RecordBlock& post, std::string& text, Status& status) {
    RecordBlock work;
    status = continuePostText(old.blocks(), post, b, work, text);
    // A damaged continuation link ends the text there; only a failed read ends the conversion.
    if (status.kind() == Status::Kind::Corruption) status = Status::okStatus();
    return status.ok();
}

// The census code a census form's first post names in its "Tælling:" field: "CEN1845" and
// "CEN-1845 B" give "45 " and "45B"; any other value "?? ". Without such a field the code
// derived before stays.
Status deriveCensusCode(StoreState& store, const OldFile& old, PartMap& map) {
    const BlockStore blocks = old.blocks();
    RecordBlock head;
    Status s = blocks.read(2, head);
    if (!s.ok()) return s;
    RecordBlock post;
    if (!blocks.isPostBlock(head.link()) || !blocks.read(head.link(), post).ok()) return Status::okStatus();
    std::string text;
    if (!oldPostText(old, head.link(), post, text, s)) return s;
    const FormDefinition& form = store.host->form();
    FieldValues values;
    std::int32_t count = 0;
    unpackFields(text, form, 1, old.level, post.seq(), values, count);
    for (int f = 1; f <= count && f <= kMaxFields; ++f) {
        if (form.field(1, f).label.find("T\xE6lling:") == std::string::npos) continue;
        const std::string v = fixedWidth(values.at(f), 50);
        std::string code = "??";
        const std::size_t prefix = startsWith(v, "CEN1") ? 4 : (startsWith(v, "CEN-1") ? 5 : 0);
        if (prefix > 0) {
            const std::string r = v.substr(prefix);
            const std::string_view after = trimLeft(std::string_view(r).substr(3));
            code = r.substr(1, 2) + (after.empty() ? std::string(" ") : std::string(1, after[0]));
        }
        map.censusCode = caps(fixedWidth(code, 3));
        break;
    }
    return Status::okStatus();
}

// The posts of an old part's list from its first post, as far as its links can be followed.
std::int32_t postsOfPart(const BlockStore& blocks, std::int32_t first) {
    std::int32_t count = 0;
    WalkGuard guard(blocks.last());
    RecordBlock post;
    for (std::int32_t b = first; blocks.isPostBlock(b) && guard.visit(b) && blocks.read(b, post).ok(); b = post.next()) {
        ++count;
    }
    return count;
}

// Gives new part j the posts of old part i, unless another old part has it already.
bool claim(PartMap& map, int j, int i) {
    if (j < 1) return false;
    if (map.source.at(j) == 0) map.source.at(j) = i;
    return map.source.at(j) == i;
}

Status mapParts(StoreState& store, const OldFile& old, const std::string& censusType, const std::string& keptCopy,
                PartMap& map, Notices& notices) {
    const StoreHost& host = *store.host;
    const BlockStore blocks = old.blocks();
    for (int i = 1; i <= old.bounds.nParts(); ++i) {
        RecordBlock head;
        Status s = blocks.read(i + 1, head);
        if (!s.ok()) return s;
        const std::string id(head.textView().substr(0, 3));
        const bool hasPosts = blocks.isPostBlock(head.link());
        const int byId = groupWithId(host, id);
        bool placed = claim(map, byId, i);
        if ((byId != 0 && i > 1 && hasPosts && !sameText(id, fixedWidth(censusType, 3))) || (byId == 0 && hasPosts)) {
            s = deriveCensusCode(store, old, map);
            if (!s.ok()) return s;
            if (!map.censusCode.empty()) placed = claim(map, groupWithId(host, map.censusCode), i) || placed;
        }
        if (hasPosts && !placed) {
            const std::string text = partNotConvertedMessage(id, postsOfPart(blocks, head.link()), keptCopy);
            notices.push_back(text);
            log(store, text);
        }
    }
    return Status::okStatus();
}

// "CEN1" in the census part's posts is written "CEN-1": the hyphen goes in after "CEN" when
// "CEN1" stands in the first block but not at its very start; the text moves on by one.
void hyphenateCensusCode(std::string& text) {
    const std::size_t at = text.substr(0, kBlockTextSize).find("CEN1");
    if (at == std::string::npos || at == 0) return;
    text.insert(at + 3, 1, '-');
    text.resize(kPostTextSize);
}

// Copies the posts of old part i into new part j, repacked for group j.
Status copyPart(StoreState& store, OldFile& old, NewFile& target, int i, int j) {
    const FormDefinition& form = store.host->form();
    const BlockStore oldBlocks = old.blocks();
    BlockStore newBlocks = target.blocks();
    RecordBlock& header = target.db.header;
    RecordBlock& newHead = target.db.partHeads.at(j);
    RecordBlock oldHead;
    Status s = oldBlocks.read(i + 1, oldHead);
    if (!s.ok()) return s;
    const std::int32_t endMarker = -(j + 1);
    std::int32_t previous = j + 1;  // the block whose word 1 names the next post copied
    std::int32_t count = 0;
    WalkGuard guard(oldBlocks.last());
    RecordBlock post;
    for (std::int32_t p = oldHead.link(); oldBlocks.isPostBlock(p) && guard.visit(p); p = post.next()) {
        s = oldBlocks.read(p, post);
        std::string text;
        if (!s.ok() || !oldPostText(old, p, post, text, s)) return s;
        if (j == 1) hyphenateCensusCode(text);
        ++count;
        FieldValues values;
        std::int32_t unpacked = 0;
        unpackFields(text, form, j, old.level, count, values, unpacked);
        std::string packed(kPostTextSize, ' ');
        packFields(values, firstStoredField(form, j, 3), form.group(j).fieldCount, packed);

        const std::int32_t n = NEW_FREE(header);
        target.newBlockOf.at(static_cast<std::size_t>(p)) = n;
        const std::vector<std::string_view> pieces = continuationPieces(packed);
        std::vector<std::int32_t> continuations;
        for (std::size_t k = 0; k < pieces.size(); ++k) continuations.push_back(NEW_FREE(header));
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            RecordBlock c;
            c.owner() = n;
            c.nextContinuation() = k + 1 < pieces.size() ? continuations[k + 1] : 0;
            c.setText(pieces[k]);
            s = newBlocks.write(continuations[k], c);
            if (!s.ok()) return s;
        }
        RecordBlock copy;
        copy.next() = endMarker;
        copy.prev() = previous == j + 1 ? endMarker : previous;
        copy.lkData() = continuations.empty() ? 0 : continuations.front();
        copy.seq() = count;
        copy.lkX() = post.lkX();
        copy.nrX() = post.nrX();
        copy.setText(std::string_view(packed).substr(0, kBlockTextSize));
        s = newBlocks.write(n, copy);
        if (!s.ok()) return s;
        if (previous != j + 1) {
            RecordBlock before;
            s = newBlocks.read(previous, before);
            if (!s.ok()) return s;
            before.next() = n;
            s = newBlocks.write(previous, before);
            if (!s.ok()) return s;
        } else {
            newHead.link() = n;
        }
        if (post.lkX() > 0) target.crossReferences.emplace_back(n, post.lkX());
        previous = n;
        std::string line = "Datarecord " + decimal(p) + " saved as record: " + decimal(n);
        if (!continuations.empty()) line += " - with long data @ " + decimal(continuations.back());
        log(store, line);
    }
    newHead.lkLast() = count > 0 ? previous : 0;
    newHead.nSeq() = count;
    target.copied.at(static_cast<std::size_t>(j - 1)) = count;
    s = newBlocks.write(j + 1, newHead);
    return s.ok() ? newBlocks.write(1, header) : s;
}

// Cross references name blocks of the old file: each becomes the block its post received, or
// 0 (with no count) when that post was not copied.
Status translateCrossReferences(NewFile& target, std::int32_t oldLast) {
    BlockStore blocks = target.blocks();
    RecordBlock post;
    for (const auto& [block, oldLkX] : target.crossReferences) {
        const std::int32_t translated =
            oldLkX <= oldLast ? target.newBlockOf.at(static_cast<std::size_t>(oldLkX)) : 0;
        Status s = blocks.read(block, post);
        if (!s.ok()) return s;
        post.lkX() = translated;
        if (translated == 0) post.nrX() = 0;
        s = blocks.write(block, post);
        if (!s.ok()) return s;
    }
    return Status::okStatus();
}

Status openOldFile(StoreState& store, const std::string& path, OldFile& old) {
    Status s = store.fileSystem->open(path, OpenMode::ReadOnly, old.file);
    BlockBytes bytes;
    std::int64_t size = 0;
    if (s.ok()) s = old.file->readBlock(1, bytes);
    if (s.ok()) s = old.file->size(size);
    if (!s.ok()) return s;
    const RecordBlock header = decodeBlock(bytes);
    const std::int64_t last = std::min<std::int64_t>(header.last(), size / kBlockSize);
    if (header.nParts() < 1 || header.nParts() > kMaxParts || last <= header.nParts()) {
        return damagedHeader(header.nParts(), header.last());
    }
    old.bounds.nParts() = header.nParts();
    old.bounds.last() = static_cast<std::int32_t>(last);
    RecordBlock partOneHead;
    s = old.blocks().read(2, partOneHead);
    if (s.ok()) old.level = formatLevelOfHeadText(partOneHead.textView());
    return s;
}

// The new file, synced and closed, is proven by a whole-file check that finds nothing to repair
// and by the number of posts in each part.
Status proveNewFile(StoreState& store, const std::string& path, const NewFile& target) {
    std::unique_ptr<BlockFile> file;
    Status s = store.fileSystem->open(path, OpenMode::ReadOnly, file);
    if (!s.ok()) return s;
    RecordBlock bounds;
    bounds.nParts() = target.db.header.nParts();
    bounds.last() = target.db.header.last();
    bool whole = false;
    std::vector<std::int32_t> counts;
    s = analyseWholeFile(BlockStore(file.get(), bounds, true), store.host->form(), false, whole, counts);
    file->close().ignoreError();  // open for reading only: its close loses nothing
    if (s.ok() && (!whole || counts != target.copied)) s = Status::corruption("the new file does not check whole");
    return s;
}

// Builds the new file at newPath from the old one.
Status buildNewFile(StoreState& store, OldFile& old, const std::string& newPath, const PartMap& map, NewFile& target) {
    Status s = store.fileSystem->open(newPath, OpenMode::Replace, target.db.file);
    if (!s.ok()) return s;
    target.db.newFile = true;
    s = initBase(target.db, *store.host, false);
    if (!s.ok()) return s;
    const int newParts = target.db.header.nParts();
    target.newBlockOf.assign(static_cast<std::size_t>(old.bounds.last()) + 1, 0);
    target.copied.assign(static_cast<std::size_t>(newParts), 0);
    for (int j = 1; j <= newParts; ++j) {
        if (map.source.at(j) == 0) continue;
        s = copyPart(store, old, target, map.source.at(j), j);
        if (!s.ok()) return s;
    }
    s = translateCrossReferences(target, old.bounds.last());
    if (s.ok()) s = syncDatabase(target.db);
    return s;
}

}  // namespace

std::int32_t NEW_FREE(RecordBlock& newHeader) { return ++newHeader.last(); }

Status convertDatabase(StoreState& store, const std::string& name, const std::string& censusType, bool& converted,
                       Notices& notices) {
    converted = false;
    const std::string folder = store.host->dataFolder();
    const std::string database = backupCopyName(folder, name, 0);
    FileOperations& files = *store.fileOps;
    // A database reached through a link is converted in the file the link leads to, and the
    // new version is built beside that file: the link stays a link and leads to the new version.
    std::string replaced;
    Status s = files.replacementTarget(database, replaced);
    if (!s.ok()) {
        notices.push_back(std::string(message::kConversionProblem) + ": " + s.message());
        return s;
    }
    const std::string newPath = newVersionPathFor(replaced);
    // The copy of the old file: .vdx, or when an earlier conversion left one, .vdx2, .vdx3, ...
    const std::string keptCopy = separateCopyName(files, folder, name, ".vdx");

    log(store, "Database conversion");
    s = backupDatabase(files, folder, name);
    if (!s.ok()) notices.push_back(s.message());

    OldFile old;
    NewFile target;
    PartMap map;
    s = openOldFile(store, database, old);
    if (s.ok()) s = mapParts(store, old, censusType, keptCopy, map, notices);
    if (s.ok()) s = buildNewFile(store, old, newPath, map, target);
    if (old.file) old.file->close().ignoreError();  // read only: its close loses nothing
    // The new file was synced when it was built, and the proof below reads it again through a
    // handle of its own: a failed close shows there, if at all.
    if (target.db.file) target.db.file->close().ignoreError();
    if (s.ok()) s = proveNewFile(store, newPath, target);
    if (s.ok()) s = files.copyFile(database, keptCopy);
    if (!s.ok()) {
        // The database is as it was; a new file left behind is removed at the next check.
        files.removeFile(newPath).ignoreError();
        // An I/O error also says why: "... databasen: disken er fuld".
        std::string problem(message::kConversionProblem);
        if (s.kind() == Status::Kind::IoError && s.ioStatus() > 0) problem += ": " + fileErrorText(s.ioStatus());
        notices.push_back(problem);
        return s;
    }
    s = files.renameFile(newPath, replaced);
    if (!s.ok()) {
        notices.emplace_back(message::kOldDatabaseInTheWay);
        return s;
    }
    converted = true;
    store.database.formatLevel = 3;
    return s;
}

bool convertBaseAndReport(StoreState& store, const std::string& name, const std::string& censusType) {
    bool converted = false;
    Notices notices;
    // Every failure is among the notices; the shared status word says which.
    store.ioStatus = convertDatabase(store, name, censusType, converted, notices).ioStatus();
    showNotices(notices);
    return converted;
}

}  // namespace vurn
