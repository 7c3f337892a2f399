#include "store/base_io.h"

#include <algorithm>
#include <vector>

#include "core/case_conversion.h"
#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "store/backup.h"
#include "store/block_io.h"
#include "store/file_in_place.h"
#include "store/part_index.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// The column names of data group g joined by "|": the first whole, every later one cut before
// its own first "|", trailing blanks removed before each "|".
std::string joinedColumnNames(const FormDefinition& form, int group) {
    std::string joined;
    if (group < 1 || group > kMaxGroups) return joined;
    const GroupDefinition& g = form.group(group);
    for (int f = 1; f <= g.fieldCount && f <= kMaxFields; ++f) {
        const std::string& name = g.fields.at(f).columnName;
        if (f == 1) {
            joined = name;
        } else {
            joined = std::string(trimRight(joined)) + "|" + name.substr(0, name.find('|'));
        }
    }
    return std::string(trimRight(joined));
}

// lead + names cut to what is left of the text, one NUL after them when there is room.
std::string headTextWith(std::string_view lead, std::string names) {
    const std::size_t room = kBlockTextSize - lead.size();
    if (names.size() > room) names.resize(room);
    std::string text = std::string(lead) + std::string(trimRight(names));
    if (text.size() < static_cast<std::size_t>(kBlockTextSize)) text += kNul;
    return fixedWidth(text, kBlockTextSize);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "CEN", an optional hyphen and a four-digit year beginning with 1: the year's last two digits
// and the first non-blank character after it; otherwise the code as it is.
std::string normalisedCensusCode(const std::string& code) {
    if (startsWith(code, "CEN")) {
        const std::size_t yearAt = code.size() > 3 && code[3] == '-' ? 4 : 3;
        const std::string year = code.substr(yearAt, 4);
        if (year.size() == 4 && year[0] == '1' && isDigit(year[1]) && isDigit(year[2]) && isDigit(year[3])) {
            const std::string_view after = trimLeft(std::string_view(code).substr(yearAt + 4));
            return year.substr(2, 2) + (after.empty() ? std::string(" ") : std::string(1, after[0]));
        }
    }
    if (isBlank(code)) return "???";
    return code;
}

void markClosed(OpenDatabase& db) {
    db.isOpen = false;
    db.repairedAtOpen = false;
    db.headerRepairPending = false;
    db.index.fill(PartIndex{});
}

// Takes the status for the shared word and shows the notices and a failure.
bool finish(StoreState& store, const Status& status, const Notices& notices, std::string_view routine) {
    store.ioStatus = status.ioStatus();
    showNotices(notices);
    reportFailure(status, unit::kDatabase, routine, false);
    return status.ok();
}

}  // namespace

std::string transcriptionHeaderText(const StoreHost& host) {
    std::string text = fixedWidth(host.transcriptionNumber(), 8);
    text.resize(kBlockTextSize, ' ');
    const int dataGroups = host.form().dataGroupCount;
    for (int g = 1; g <= dataGroups && g <= kMaxGroups; ++g) {
        text.replace(static_cast<std::size_t>(8 + 8 * (g - 1)), 11, fixedWidth(host.groupId(g), 3) + " -   ---");
    }
    return text;
}

std::string projectBaseHeaderText(std::string_view projectBaseName) {
    std::string text = std::string(trimRight(fixedWidth(projectBaseName, 16))) + " database";
    text += kNul;
    text += kNul;
    return fixedWidth(text, kBlockTextSize);
}

std::string partHeadText(const StoreHost& host, int part, bool projectBase) {
    const FormDefinition& form = host.form();
    std::string lead;
    if (projectBase) {
        lead = form.dataGroupCount + part == form.docGroup ? "Doc_ID - " : "User_ID - ";
    } else {
        lead = fixedWidth(host.groupId(part), 3) + " - ";
    }
    return headTextWith(lead, joinedColumnNames(form, part));
}

// The value of part 1's first post that the census check reads: the text after its first NUL.
constexpr int kCensusValue = 2;

std::string censusTypeOfPostText(std::string_view postText, const FormDefinition& form) {
    std::string text(postText);
    const std::size_t firstNul = text.find(kNul);
    if (firstNul != std::string::npos) text[firstNul] = '|';
    const std::size_t bar = text.find('|');
    std::string code = bar == std::string::npos ? std::string() : text.substr(bar + 1, 10);
    code = fixedWidth(code.substr(0, code.find(kNul)), 10);
    for (int g = 2; g <= std::min(form.dataGroupCount, form.groupCount); ++g) {
        const std::string_view title = trimRight(form.group(g).groupTitle);
        if (!title.empty() && title.size() < code.size() && sameText(code.substr(0, title.size()), title) &&
            code[title.size()] == ' ') {
            code = fixedWidth(title, 10);
            break;
        }
    }
    CAPS(code);
    return fixedWidth(normalisedCensusCode(code).substr(0, 3), 10);
}

std::string databasePath(const StoreHost& host, std::string_view name) {
    const bool projectBase = sameText(name, host.projectBaseName());
    const std::string folder = projectBase ? host.startFolder() : host.dataFolder();
    return std::string(trimRight(folder)) + std::string(trimRight(name)) + ".vdb";
}

std::string databaseInUseMessage(const StoreState& store, const std::string& path, std::string_view consequence) {
    return fileInUseMessage(path, store.fileSystem->writerOf(path), consequence);
}

Status holdForReplacement(StoreState& store, const std::string& path, std::unique_ptr<BlockFile>& held) {
    const Status s = store.fileSystem->open(path, OpenMode::ReadWrite, held);
    if (s.kind() == Status::Kind::IoError && s.ioStatus() == kFileInUseStatus) return s;
    return Status::okStatus();
}

Status connectDatabase(StoreState& store, OpenMode mode) {
    OpenDatabase& db = store.database;
    // Whatever was connected before is let go: its saves were synced when they were made.
    disconnectDatabase(db).ignoreError();
    db.fileSize = 0;
    if (mode != OpenMode::Replace) {
        std::int64_t size = 0;
        if (store.fileSystem->fileSize(db.path, size).ok()) db.fileSize = size;
    }
    std::unique_ptr<BlockFile> file;
    Status s = store.fileSystem->open(db.path, mode, file);
    if (!s.ok()) return s;
    db.file = std::move(file);
    db.readOnly = mode == OpenMode::ReadOnly;
    db.newFile = mode == OpenMode::Replace;
    connectUnit(unit::kDatabase);
    return s;
}

Status disconnectDatabase(OpenDatabase& db) {
    markClosed(db);
    if (!db.file) return Status::okStatus();
    Status s = db.file->close();
    db.file.reset();
    disconnectUnit(unit::kDatabase);
    return s;
}

namespace {

// A part head's text begins with a 3-character id of printable characters and " - ".
bool hasHeadText(std::string_view text) {
    const auto printable = [](char c) { return static_cast<unsigned char>(c) >= 32; };
    return text.substr(3, 3) == " - " && std::all_of(text.begin(), text.begin() + 3, printable);
}

// True when blocks 2 .. parts+1 are the part heads of the form's data groups 1 .. parts.
bool headsFitForm(BlockFile& file, const StoreHost& host, int parts) {
    BlockBytes bytes;
    for (int p = 1; p <= parts; ++p) {
        if (!file.readBlock(p + 1, bytes).ok()) return false;
        const RecordBlock head = decodeBlock(bytes);
        if (!hasHeadText(head.textView()) || head.textView().substr(0, 3) != fixedWidth(host.groupId(p), 3)) return false;
    }
    return true;
}

// The highest block after `last` (up to the file's whole blocks) that is neither a free block
// nor blank; `last` when there is none or it cannot be read.
std::int32_t highestBlockInUse(BlockFile& file, std::int32_t last, std::int64_t wholeBlocks) {
    BlockBytes bytes;
    std::int32_t inUse = last;
    for (std::int64_t b = last + 1; b <= std::min<std::int64_t>(wholeBlocks, INT32_MAX); ++b) {
        if (!file.readBlock(static_cast<std::int32_t>(b), bytes).ok()) break;
        const bool blank = std::all_of(bytes.begin(), bytes.end(), [](unsigned char c) { return c == 0; });
        if (!blank && !hasFreeBlockShape(bytes.data())) inUse = static_cast<std::int32_t>(b);
    }
    return inUse;
}

// True when part p's head, whose id is no group's of the form, is the head of group p with a
// damaged id: the rest of its text is the text the form gives part p's head (its column names),
// and its posts name it: the first post's prev and the last post's next are its end marker.
// A file of another layout has other ids or other column names there; it is converted.
bool hasDamagedId(const BlockStore& blocks, const StoreHost& host, int p, const RecordBlock& head) {
    const std::string_view id = head.textView().substr(0, 3);
    for (int g = 1; g <= host.form().dataGroupCount && g <= kMaxGroups; ++g) {
        if (id == fixedWidth(host.groupId(g), 3)) return false;
    }
    if (head.textView().substr(3) != std::string_view(partHeadText(host, p, false)).substr(3)) return false;
    const std::int32_t endMarker = -(p + 1);
    if (head.link() <= 0) return head.lkLast() <= 0;
    RecordBlock post;
    if (!blocks.isPostBlock(head.link()) || !blocks.read(head.link(), post).ok() || post.prev() != endMarker) return false;
    return blocks.isPostBlock(head.lkLast()) && blocks.read(head.lkLast(), post).ok() && post.next() == endMarker;
}

}  // namespace

Status loadBase(OpenDatabase& db, const StoreHost& host, bool projectBase, Notices& notices) {
    if (!db.file) return Status::ioError(9, "no database file is open");
    BlockBytes bytes;
    Status s = db.file->readBlock(1, bytes);
    if (!s.ok()) return s;
    db.header = decodeBlock(bytes);
    RecordBlock& header = db.header;
    if (header.free() < 0) header.free() = 0;
    std::int64_t size = 0;
    s = db.file->size(size);
    if (!s.ok()) return s;
    const std::int64_t wholeBlocks = size / kBlockSize;
    if (header.nParts() < 1 || header.nParts() > kMaxParts) {
        // A count no file can have, in a transcription whose part heads are the form's: damage.
        const int parts = host.form().dataGroupCount;
        if (projectBase || parts < 1 || parts > kMaxParts || wholeBlocks <= parts + 1 ||
            !headsFitForm(*db.file, host, parts)) {
            return damagedHeader(header.nParts(), header.last());
        }
        notices.push_back(partCountRepairedMessage(header.nParts(), parts));
        header.nParts() = parts;
        if (header.last() > parts) db.headerRepairPending = true;
    }
    if (header.last() <= header.nParts()) {
        // A last below the part heads is damage; the file's blocks say how far it reaches.
        if (wholeBlocks <= header.nParts()) return damagedHeader(header.nParts(), header.last());
        const auto present = static_cast<std::int32_t>(std::min<std::int64_t>(wholeBlocks, INT32_MAX));
        notices.push_back(lastRaisedMessage(header.last(), present));
        header.last() = present;
    }
    if (header.last() < wholeBlocks) {
        // Past last lie only blocks the whole-file check freed when it lowered last; one that
        // holds anything else (a damaged last) would be overwritten by the next new block.
        const std::int32_t inUse = highestBlockInUse(*db.file, header.last(), wholeBlocks);
        if (inUse > header.last()) {
            notices.push_back(lastRaisedMessage(header.last(), inUse));
            header.last() = inUse;
        }
    }
    if (header.last() > wholeBlocks) {
        const auto present = static_cast<std::int32_t>(wholeBlocks);
        if (present <= header.nParts()) return damagedHeader(header.nParts(), header.last());
        notices.push_back(lastLoweredMessage(header.last(), present));
        header.last() = present;
    }
    if (startsWith(header.textView(), "????")) {
        header.setText(projectBase ? projectBaseHeaderText(host.projectBaseName()) : transcriptionHeaderText(host));
        db.headerRepairPending = true;
    }
    RecordBlock partOneHead;
    s = databaseBlocks(db).read(2, partOneHead);
    if (!s.ok()) return s;
    db.formatLevel = formatLevelOfHeadText(partOneHead.textView());
    return s;
}

Status initBase(OpenDatabase& db, const StoreHost& host, bool projectBase) {
    if (!db.newFile || !db.file) return Status::invalidArgument("INIT_BASE: no new database file is open");
    const FormDefinition& form = host.form();
    const int parts = projectBase ? 2 : form.dataGroupCount;
    if (parts < 1 || parts > kMaxParts) return Status::invalidArgument("INIT_BASE: the form has no data groups");
    db.header = RecordBlock();
    db.header.nParts() = parts;
    db.header.setText(projectBase ? projectBaseHeaderText(host.projectBaseName()) : transcriptionHeaderText(host));
    db.header.last() = 1;
    const BlockStore blocks = databaseBlocks(db);
    for (int p = 1; p <= parts; ++p) {
        RecordBlock& head = db.partHeads.at(p);
        head = RecordBlock();
        head.setText(partHeadText(host, p, projectBase));
        db.header.last() = p + 1;
        Status s = blocks.write(p + 1, head);
        if (!s.ok()) return s;
    }
    db.formatLevel = 3;
    return blocks.write(1, db.header);
}

namespace {

// Takes the backup copy of the file as it was before the open's first repair write, once an
// open. A failed copy is told, and the repair goes on as it always did: without it the file
// cannot be opened for typing into.
void keepCopyBeforeOpenRepair(StoreState& store, Notices& notices) {
    OpenDatabase& db = store.database;
    if (db.repairedAtOpen) return;  // the file as it was is kept already
    db.repairedAtOpen = true;
    const std::string folder(trimRight(store.host->dataFolder()));
    if (store.fileOps != nullptr && startsWith(db.path, folder) && db.path.size() > folder.size() + 4) {
        const Status kept = backupDatabase(*store.fileOps, folder, db.path.substr(folder.size(), db.path.size() - folder.size() - 4));
        if (!kept.ok()) notices.push_back(kept.message());
    }
}

}  // namespace

Status writeRepairedHeader(StoreState& store, Notices& notices) {
    OpenDatabase& db = store.database;
    if (!db.headerRepairPending) return Status::okStatus();
    db.headerRepairPending = false;
    const BlockStore blocks = databaseBlocks(db);
    if (blocks.readOnly()) return Status::okStatus();
    keepCopyBeforeOpenRepair(store, notices);
    return blocks.write(1, db.header);
}

Status repairPartLayout(StoreState& store, Notices& notices) {
    OpenDatabase& db = store.database;
    const StoreHost& host = *store.host;
    const int parts = host.form().dataGroupCount;
    const BlockStore blocks = databaseBlocks(db);
    if (parts < 1 || parts > kMaxParts || parts + 1 > db.header.last()) return Status::okStatus();
    std::vector<int> destroyed;
    int fitting = 0;
    int damagedId = 0;  // the one part whose head names no group of the form but is its part's
    bool levelOne = false;
    RecordBlock head;
    for (int p = 1; p <= parts; ++p) {
        Status s = blocks.read(p + 1, head);
        if (!s.ok()) return s;
        const std::string_view text = head.textView();
        levelOne = levelOne || text.find("????") != std::string_view::npos;
        if (hasHeadText(text) && text.substr(0, 3) == fixedWidth(host.groupId(p), 3)) {
            ++fitting;
        } else if (hasHeadText(text)) {
            // another group's part: a file of another layout, unless one id is merely damaged
            if (damagedId != 0 || !hasDamagedId(blocks, host, p, head)) return Status::okStatus();
            damagedId = p;
        } else {
            destroyed.push_back(p);
        }
    }
    if (damagedId != 0 && (fitting == 0 || db.header.nParts() != parts)) return Status::okStatus();
    if (damagedId != 0) destroyed.insert(std::lower_bound(destroyed.begin(), destroyed.end(), damagedId), damagedId);
    if (destroyed.empty() && db.header.nParts() == parts) return Status::okStatus();
    keepCopyBeforeOpenRepair(store, notices);
    if (fitting == 0 && db.header.nParts() != parts) return Status::okStatus();
    if (db.header.nParts() > parts && parts + 2 <= db.header.last()) {
        Status s = blocks.read(parts + 2, head);
        if (!s.ok()) return s;
        if (hasHeadText(head.textView())) return Status::okStatus();  // one part more than the form has
    }
    for (int p : destroyed) {
        Status s = blocks.read(p + 1, head);
        if (!s.ok()) return s;
        head.setText(levelOne ? fixedWidth(host.groupId(p), 3) + " - ????" : partHeadText(host, p, false));
        s = blocks.writeRepair(p + 1, head);
        if (!s.ok()) return s;
        notices.push_back(std::string(message::kDamagePrefix) + "delhovedet for " +
                          std::string(trimRight(host.form().group(p).groupTitle)) +
                          " var \xF8" "delagt; dets tekst er skrevet igen");
    }
    if (db.header.nParts() != parts) {
        notices.push_back(partCountRepairedMessage(db.header.nParts(), parts));
        db.header.nParts() = parts;
        Status s = blocks.writeRepair(1, db.header);
        if (!s.ok()) return s;
    }
    if (!destroyed.empty() && destroyed.front() == 1) {
        Status s = blocks.read(2, head);
        if (!s.ok()) return s;
        db.formatLevel = formatLevelOfHeadText(head.textView());
    }
    return Status::okStatus();
}

Status checkParts(StoreState& store, PartCheck& check) {
    OpenDatabase& db = store.database;
    const StoreHost& host = *store.host;
    const BlockStore blocks = databaseBlocks(db);
    check = PartCheck{};
    db.censusCode = fixedWidth("REG", 10);
    for (int p = 1; p <= db.header.nParts(); ++p) {
        RecordBlock head;
        Status s = blocks.read(p + 1, head);
        if (!s.ok()) return s;
        const std::string id = fixedWidth(host.groupId(p), 3);
        if (head.textView().substr(0, 3) != id) {
            check.misfit = true;
            break;
        }
        if (!host.form().CensusFormFlag) continue;
        if (p == 1) {
            if (!blocks.isPostBlock(head.link())) break;
            RecordBlock post;
            s = blocks.readPost(head.link(), post);
            if (!s.ok()) return s;
            db.censusCode = censusTypeOfPostText(post.textView(), host.form());
        } else if (host.form().group(p).groupLink < 0) {
            // a child part ("CEN-1845-Personer") holds the persons of its parent's census
            continue;
        } else if (blocks.isPostBlock(head.link()) && !sameText(db.censusCode, id)) {
            check.questionPart = p;
            break;
        }
    }
    return Status::okStatus();
}

Status repairCensusFields(StoreState& store, int questionPart, Notices& notices) {
    OpenDatabase& db = store.database;
    const StoreHost& host = *store.host;
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock head;
    Status s = blocks.read(2, head);
    if (!s.ok() || !blocks.isPostBlock(head.link())) return s;
    // Only a documentation that names the census of the file's records can repair it; one that
    // names another census, or none ("???": it was not found), would leave the question standing.
    const std::string form(trimRight(fixedWidth(host.sourceForm(), 200)));
    const std::string expected = fixedWidth(host.groupId(questionPart), 3);
    const std::string named = censusTypeOfPostText(std::string(" ") + kNul + form + kNul, host.form());
    if (!sameText(named, expected)) {
        notices.push_back(censusNotRepairedMessage(named, expected));
        return Status::okStatus();
    }
    const std::int32_t post = head.link();
    s = readRecord(store, databaseSource(store), post, 0, 1);
    if (!s.ok()) return s;
    const GroupDefinition& group = host.form().group(1);
    bool changed = false;
    for (int f = 1; f <= group.fieldCount; ++f) {
        std::string& value = store.values.current.at(f);
        const bool censusField = f == kCensusValue || (isBlank(value) && group.fields.at(f).label.find(": T\xE6lling:") !=
                                                                             std::string::npos);
        if (censusField && !sameText(value, form)) {
            value = fixedWidth(form, 200);
            changed = true;
        }
    }
    if (!changed) return Status::okStatus();
    store.values.currentCount = group.fieldCount;
    return writeRecord(store, 1, post, notices);
}

Status attachExtractFile(StoreState& store, std::unique_ptr<BlockFile> file) {
    ExtractDatabase& extract = store.extract;
    extract = ExtractDatabase{};
    disconnectUnit(unit::kExtractDatabase);
    if (!file) return Status::invalidArgument("no extract file");
    BlockBytes bytes;
    Status s = file->readBlock(1, bytes);
    std::int64_t size = 0;
    if (s.ok()) s = file->size(size);
    if (!s.ok()) return s;
    const RecordBlock header = decodeBlock(bytes);
    if (header.nParts() < 1 || header.nParts() > kMaxParts) return damagedHeader(header.nParts(), header.last());
    extract.bounds.nParts() = header.nParts();
    extract.bounds.last() = static_cast<std::int32_t>(std::min<std::int64_t>(size / kBlockSize, INT32_MAX));
    extract.file = std::move(file);
    connectUnit(unit::kExtractDatabase);
    return s;
}

Status detachExtractFile(StoreState& store) {
    ExtractDatabase& extract = store.extract;
    if (!extract.file) return Status::okStatus();
    const Status closed = extract.file->close();
    extract = ExtractDatabase{};
    disconnectUnit(unit::kExtractDatabase);
    return closed;
}

bool openBase(StoreState& store, int unitNumber, const std::string& name, bool projectBase, const std::string& mode,
              bool indexLists) {
    OpenDatabase& db = store.database;
    const StoreHost& host = *store.host;
    if (unitNumber == unit::kDatabase && db.isOpen) return false;
    // A file connected but not open (a failed open before) is let go; nothing was saved to it.
    disconnectDatabase(db).ignoreError();
    if (sameText(name, host.projectBaseName())) {
        db.header.nParts() = 2;
    } else if (isBlank(name)) {
        return false;
    }
    db.path = databasePath(host, name);
    const char modeLetter = mode.empty() ? ' ' : mode[0];
    Notices notices;
    Status s;
    bool checkTheParts = false;
    switch (modeLetter) {
        case 'R':
            s = connectDatabase(store, OpenMode::ReadOnly);
            if (s.ok()) s = loadBase(db, host, projectBase, notices);
            break;
        case 'N':
            s = connectDatabase(store, OpenMode::Replace);
            if (s.ok()) s = initBase(db, host, projectBase);
            break;
        case 'O':
            s = connectDatabase(store, OpenMode::ReadWrite);
            if (s.ok()) s = loadBase(db, host, projectBase, notices);
            if (s.ok()) s = writeRepairedHeader(store, notices);
            checkTheParts = s.ok() && !projectBase;
            break;
        default:
            WARN(std::string(message::kIllegalAccess) + modeLetter);
            return false;
    }
    showNotices(notices);
    notices.clear();
    if (checkTheParts) {
        PartCheck check;
        s = repairPartLayout(store, notices);
        showNotices(notices);
        notices.clear();
        if (s.ok()) s = checkParts(store, check);
        bool repairWanted = false;
        if (s.ok() && check.questionPart > 0) {
            repairWanted = ASK_YN2(wrongCensusQuestion(db.censusCode, host.groupId(check.questionPart)));
        }
        if (s.ok() && (check.misfit || db.header.nParts() != host.form().dataGroupCount)) {
            // The conversion reads the file through handles of its own. This one stays open until
            // the converted file is opened in its place: it holds the file for writing, so that no
            // other program writes to the file the conversion replaces.
            const bool cancelled = WARNC(message::kConverting);
            if (cancelled) {
                s = Status::cancelled();
            } else if (store.converter == nullptr) {
                s = Status::invalidArgument(std::string(message::kCannotConvert));
            } else if (!store.converter->convertBase(store, unitNumber, name, db.censusCode)) {
                // The file still does not fit the form: writing to it would put records into
                // the wrong parts. The conversion has said why.
                s = Status::cancelled();
            } else {
                WARN(message::kConverted);
                s = connectDatabase(store, OpenMode::ReadWrite);
                if (s.ok()) s = loadBase(db, host, projectBase, notices);
                if (s.ok()) s = writeRepairedHeader(store, notices);
            }
        } else if (s.ok() && repairWanted) {
            s = repairCensusFields(store, check.questionPart, notices);
        }
    }
    if (s.ok()) {
        if (indexLists) buildAllPartIndexes(db);
        // A current post names a block of the file open before: every group starts from its head.
        for (GroupCursor& cursor : store.cursors) cursor.currentPost = 0;
    }
    const bool result = finish(store, s, notices, "Open_Base");
    // The failed open has been reported; the close of its handle adds nothing to that.
    if (!result) disconnectDatabase(db).ignoreError();
    db.isOpen = result;
    if (result) db.openName = name;
    return result;
}

bool closeBase(StoreState& store) {
    OpenDatabase& db = store.database;
    const bool wasOpen = db.isOpen;
    // What was written since the open must not go with a file that was removed meanwhile. When
    // it cannot be put back, the close cannot keep it either, and the user is told so.
    Notices notices;
    if (!keepDatabaseInPlace(store, notices).ok()) notices.emplace_back(message::kClosedUnkept);
    showNotices(notices);
    const Status s = disconnectDatabase(db);
    if (!wasOpen) return false;
    store.ioStatus = s.ioStatus();
    return s.ok();
}

bool initBaseAndIndex(StoreState& store, bool projectBase) {
    const Status s = initBase(store.database, *store.host, projectBase);
    if (s.ok()) buildAllPartIndexes(store.database);
    store.ioStatus = s.ioStatus();
    return s.ok();
}

}  // namespace vurn
