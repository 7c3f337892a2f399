// The writing stage of the whole-file check: the repairs decided on the tables go to the file
// through the store's block access. A level-1 file is converted on a new version of it that
// replaces it in one rename (writeNewVersion); any other is repaired in place (writeRepairs):
// the lost blocks, the header, then the words of every marked block over its words (its text
// stays), and a sync. A write that fails is reported in the outcome, so the verdict can say
// the file keeps errors.
// Relies on: a backup copy of the file already made by the caller, and tables whose every
// decision is made.
#include "store/data_check_tables.h"

#include <cerrno>

#include "core/io_status.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/field_packing.h"
#include "store/file_in_place.h"

namespace vurn::whole_file_check {

bool isReadOnlyStatus(int status) {
    return status == 47 || status == EROFS || status == EACCES || status == EPERM || status == EBADF;
}

namespace {

// The text of a level-1 post without its first `count` values and their NULs (blanks after).
std::string withoutLeadingValues(const std::string& text, int count) {
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t nul = text.find(kNul, at);
        if (nul == std::string::npos) break;
        at = nul + 1;
    }
    return text.substr(at) + std::string(at, ' ');
}

void reportReadFailure(const Status& s) { IOSTAT_ERROR(unit::kDatabase, s.ioStatus(), "DataCheck"); }

// A level-1 post of part p without its first `leading` values, over its whole text: the post's
// block and its continuation blocks are read, and their texts written back shifted.
void stripLeadingValues(const BlockStore& blocks, CheckRun& r, int p, std::int32_t post, int leading,
                        WriteOutcome& outcome) {
    std::vector<std::int32_t> chain = {post};
    for (std::int32_t c = r.w(post, 3); r.isContinuationIn(c, p) && chain.size() <= kMaxContinuationBlocks; c = r.w(c, 3)) {
        chain.push_back(c);
    }
    std::vector<RecordBlock> chainBlocks(chain.size());
    std::string text;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        Status s = blocks.read(chain[k], chainBlocks[k]);
        if (!s.ok()) {
            reportReadFailure(s);
            return;
        }
        text += chainBlocks[k].textView();
    }
    const std::string stripped = withoutLeadingValues(text, leading);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        chainBlocks[k].setText(std::string_view(stripped).substr(k * kBlockTextSize, kBlockTextSize));
        Status s = blocks.write(chain[k], chainBlocks[k]);
        if (!s.ok()) outcome = {true, s.ioStatus()};
    }
}

// Level 1 to level 2: the part heads lose their "???" texts (part 1's first, which makes the file
// level 2), then the posts lose their leading "Auto" and "X" values, each over its whole text.
// This is done on a new version of the file (see writeNewVersion): a check stopped half-way
// leaves the file at level 1 as it was.
void convertLevelOne(const BlockStore& blocks, CheckRun& r, WriteOutcome& outcome) {
    RecordBlock block;
    for (int p = 1; p <= r.nParts; ++p) {
        Status s = blocks.read(p + 1, block);
        if (!s.ok()) {
            reportReadFailure(s);
            continue;
        }
        std::string text(block.textView());
        const std::size_t marks = text.find("???");
        if (marks == std::string::npos) continue;
        text.replace(marks, std::string::npos, text.size() - marks, ' ');
        block.setText(text);
        s = blocks.write(p + 1, block);
        if (!s.ok()) outcome = {true, s.ioStatus()};
    }
    if (r.projectBase) return;
    for (int p = 1; p <= r.nParts; ++p) {
        const int leading = leadingComputedFields(r.form, p);
        if (leading == 0) continue;
        for (std::int32_t post : r.chains.at(static_cast<std::size_t>(p))) {
            stripLeadingValues(blocks, r, p, post, leading, outcome);
        }
    }
}

// The words of every marked block, written over the block's words; the text stays.
void rewriteMarkedBlocks(const BlockStore& blocks, CheckRun& r, WriteOutcome& outcome) {
    RecordBlock block;
    for (std::int32_t b = 2; b <= r.last && !outcome.failed; ++b) {
        if (!r.marked(b)) continue;
        Status s = blocks.read(b, block);
        if (s.ok()) {
            block.words = r.entry(b).words;
            s = blocks.write(b, block);
        }
        if (!s.ok()) outcome = {true, s.ioStatus()};
    }
}

}  // namespace

// Writes every repair decided: the level-1 texts, the lost blocks, the header, the words of the
// marked blocks, then syncs. False when a lost block or the header could not be written (the
// file then keeps errors the check cannot name); a failed rewrite of words goes to outcome.
bool writeRepairs(OpenDatabase& db, CheckRun& r, WriteOutcome& outcome) {
    const BlockStore blocks = databaseBlocks(db);
    if (r.level == 1) convertLevelOne(blocks, r, outcome);
    for (std::int32_t b : r.lostBlocks) {
        if (!blocks.write(b, makeFreeBlock(r.w(b, 2))).ok()) return false;
    }
    RecordBlock header = db.header;
    header.free() = r.free;
    header.last() = r.newLast;
    for (int n : {3, 5, 6}) header.word(n) = 0;
    const bool headerChanged = r.free != r.storedFree || r.newLast != r.storedLast || r.headerWordsCleared;
    if (headerChanged && !blocks.write(1, header).ok()) return false;
    rewriteMarkedBlocks(blocks, r, outcome);
    if (!outcome.failed) {
        const Status synced = syncDatabase(db);
        if (!synced.ok()) outcome = {true, synced.ioStatus()};
    }
    db.header = header;
    return true;
}

// A level-1 file is converted as a whole: the repairs are written to a copy of it, which then
// replaces it in one rename. Until that rename the file is the level-1 file as it was, so a
// check stopped at any point converts it from the start the next time (a level-2 file whose
// posts still hold their leading values would show every value in the wrong field). False as
// writeRepairs; a failure before the rename leaves the file as it was and goes to outcome.
bool writeNewVersion(StoreState& store, CheckRun& r, WriteOutcome& outcome) {
    FileOperations& files = *store.fileOps;
    const std::string database = store.database.path;
    // Built beside the file the database's path leads to, which it replaces by a rename: a
    // database reached through a link to another disk is converted in its own folder there.
    std::string target;
    Status s = files.replacementTarget(database, target);
    const std::string newVersion = newVersionPathFor(s.ok() ? target : database);
    OpenDatabase copy;
    copy.header = store.database.header;
    if (s.ok()) s = files.copyFile(database, newVersion);
    if (s.ok()) s = store.fileSystem->open(newVersion, OpenMode::ReadWrite, copy.file);
    bool written = true;
    if (s.ok()) {
        written = writeRepairs(copy, r, outcome);
        s = copy.file->close();
    }
    // The store goes on with the new version at once, so that it is never taken for a file
    // someone else put in the database's place.
    if (written && !outcome.failed && s.ok()) s = replaceOpenDatabase(store, newVersion);
    if (!s.ok() && !outcome.failed) outcome = {true, s.ioStatus()};
    if (written && !outcome.failed) store.database.header = copy.header;
    if (!written || outcome.failed) {
        // The file is the level-1 file as it was; a copy left behind goes at the next check.
        files.removeFile(newVersion).ignoreError();
    }
    return written;
}

}  // namespace vurn::whole_file_check
