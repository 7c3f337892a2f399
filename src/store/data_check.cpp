#include "store/data_check.h"

// The whole-file check as a whole: runs the stages on the tables in their order (analyse), then
// gives the verdict: a file that needs nothing is approved, one that needs repairs is backed up
// first and repaired, and the warnings, the log lines and the one-line verdict say what happened.
// The stages and their tables are in data_check_tables.h.
#include <algorithm>
#include <cassert>

#include "core/message_boxes.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/data_check_tables.h"
#include "store/file_in_place.h"

namespace vurn {

using namespace whole_file_check;

namespace {

// What the check did with records a broken chain had left out, in the user's words.
std::string recordCount(int count) { return decimal(count) + (count == 1 ? " post" : " poster"); }

std::string rejoinedRecordsMessage(const std::string& title, int count) {
    const char* they = count == 1 ? "den" : "de";
    return "I " + title + " var " + recordCount(count) + " faldet ud af listen - " + they + " er sat ind igen, hvor " +
           they + " h\xF8rer til";
}

std::string recordsPlacedAtEndMessage(const std::string& title, int count) {
    return "I " + title + " var " + recordCount(count) + " faldet ud af listen - " + (count == 1 ? "den" : "de") +
           " er sat ind sidst, fordi pladsen ikke kunne findes";
}

std::string recordsKeptInPlaceMessage(const std::vector<std::int32_t>& blocks) {
    std::string list;
    for (std::int32_t b : blocks) list += (list.empty() ? "" : ", ") + decimal(b);
    return recordCount(static_cast<int>(blocks.size())) + " h\xF8rer ikke til nogen del og er ladt ur\xF8rt i databasen (blok " + list + ") - kald p\xE5 hj\xE6lp";
}

// Every decision of the check, on the tables; nothing is written.
void analyse(CheckRun& r) {
    r.owner(1) = 0;
    r.headerWordsCleared = clearUnusedWords(r, 1);
    findPartsByEnd(r, findPartsOfRuns(r));
    r.tails.assign(static_cast<std::size_t>(r.nParts) + 1, 0);
    for (int p = 1; p <= r.nParts; ++p) r.owner(p + 1) = p;
    for (int p = 1; p <= r.nParts; ++p) walkChain(r, p, p + 1, r.w(p + 1, 1));
    findUnreached(r);
    rejoinChains(r);
    placeStrayRecords(r);
    rejoinContinuations(r);
    checkFreeList(r);
    freeLostBlocks(r);
    // The chains are final here: what follows changes no link that ends or moves one (a head
    // link below 0 becomes 0, a chain's last next becomes its end marker), so the posts the walks
    // took in serve the three passes over each part's posts; the links from the head name the
    // same posts in the same order.
    const std::vector<std::vector<std::int32_t>>& chains = r.chains;
    for (int p = 1; p <= r.nParts; ++p) assert(chains[static_cast<std::size_t>(p)] == chainOf(r, p));
    for (int p = 1; p <= r.nParts; ++p) checkSequence(r, p, chains[static_cast<std::size_t>(p)]);
    if (!r.projectBase) {
        for (int p = 1; p <= r.nParts; ++p) mendChildLinks(r, p, chains[static_cast<std::size_t>(p)]);
        for (int p = 1; p <= r.nParts; ++p) checkParents(r, p, chains[static_cast<std::size_t>(p)]);
        for (int p = 1; p <= r.nParts; ++p) checkChildren(r, p, chains[static_cast<std::size_t>(p)]);
    }
}

// The text of each continuation block that no text could take back goes to the log before the
// block is freed, its values parted by "|" (a blank block is passed over): the transcriber can
// type it again.
//   " Tekst fra blok 49, der ikke kunne s\xE6ttes sammen igen: 12|Smed|Ribe"
Status logLostTexts(const BlockStore& blocks, CheckRun& r) {
    RecordBlock block;
    for (std::int32_t b : r.lostTexts) {
        Status s = blocks.read(b, block);
        if (!s.ok()) return s;
        std::string text(block.textView());
        text.erase(text.find_last_not_of(std::string(" ") + kNul) + 1);
        std::replace(text.begin(), text.end(), kNul, '|');
        if (!text.empty()) logLine(r, "Tekst fra blok " + decimal(b) + ", der ikke kunne s\xE6ttes sammen igen: " + text);
    }
    return Status::okStatus();
}

// Prepares a run for the file: tables read, level found, everything decided.
Status runAnalysis(const BlockStore& blocks, CheckRun& r) {
    std::string partOneHeadText;
    Status s = readTables(blocks, r, partOneHeadText, kPiecesReadByTheCheck);
    if (!s.ok()) return s;
    r.level = formatLevelOfHeadText(partOneHeadText);
    r.storedFree = r.w(1, 2);
    r.storedLast = r.w(1, 4);
    r.free = r.storedFree > 0 ? r.storedFree : 0;
    analyse(r);
    return logLostTexts(blocks, r);
}

// The warnings and log lines of the analysis, in the order found. The renumbering is told of
// only when the repairs are made (`repairing`): a file that may not be changed keeps its numbers.
void reportFindings(StoreState& store, const CheckRun& r, bool repairing) {
    if (r.level == 1) WARN("Databasen " + r.name + " konverteres til version 2");
    for (const std::string& text : r.warnings) WARN(text);
    for (const auto& [p, count] : r.rejoined) {
        if (count > 0) WARN(rejoinedRecordsMessage(r.title(p), count));
    }
    for (const auto& [p, count] : r.placedAtEnd) {
        if (count > 0) WARN(recordsPlacedAtEndMessage(r.title(p), count));
    }
    if (!r.keptInPlace.empty()) WARN(recordsKeptInPlaceMessage(r.keptInPlace));
    if (store.log != nullptr) {
        for (const std::string& line : r.logLines) store.log->writeLine(line);
    }
    if (r.textLost) {
        WARN("Der er slettet tekst, der ikke kunne s\xE6ttes sammen igen - detailler ses i logfilen " +
             (store.log != nullptr ? store.log->path() : std::string()));
    }
    if (r.detached > 0) {
        WARN("Forkerte forbindelser mellem posterne er fjernet - detailler ses i logfilen " +
             (store.log != nullptr ? store.log->path() : std::string()));
    }
    if (repairing && r.renumbered > 0) {
        if (store.log != nullptr) store.log->writeLine(" Databasen omnummereres (L\xF8" "be nr.)");
        WARN("DataCheck - Databasen " + r.name + " omnummereres (L\xF8" "be nr.)");
    }
}

// Opens the file for the check: for update, or, when the user may not change it, for reading
// (its repairs are then refused). The file open for update under this name is used as it is; one
// open for reading is opened again, as another program that held it may have let it go.
bool openForCheck(StoreState& store, const std::string& name, bool projectBase) {
    OpenDatabase& db = store.database;
    if (db.isOpen && (!sameText(db.openName, name) || db.readOnly)) closeBase(store);
    if (db.isOpen || openBase(store, unit::kDatabase, name, projectBase, "O", false)) return true;
    // Only EACCES and EROFS: a refusal that is no I/O error leaves the status word at 1.
    const int refused = store.ioStatus;
    return (refused == EACCES || refused == EROFS) && openBase(store, unit::kDatabase, name, projectBase, "R", false);
}

// Ends the check: verdict in the status text, file closed.
void finishCheck(StoreState& store, const std::string& verdict) {
    if (store.statusLine != nullptr) store.statusLine->showStatus(verdict);
    closeBase(store);
}


}  // namespace

Status analyseWholeFile(const BlockStore& blocks, const FormDefinition& form, bool projectBase, bool& whole,
                        std::vector<std::int32_t>& postCounts) {
    CheckRun r(form, projectBase, "", blocks.nParts(), blocks.last());
    Status s = runAnalysis(blocks, r);
    if (!s.ok()) return s;
    whole = !r.needsWrites() && r.warnings.empty() && r.logLines.empty();
    postCounts.clear();
    for (int p = 1; p <= r.nParts; ++p) {
        postCounts.push_back(static_cast<std::int32_t>(r.chains.at(static_cast<std::size_t>(p)).size()));
    }
    return s;
}

bool dataCheck(StoreState& store, const std::string& name) {
    OpenDatabase& db = store.database;
    const StoreHost& host = *store.host;
    const std::string shownName(trimRight(name));
    const std::string prefix = "Databasen " + shownName;
    const std::string cannotOpen = "Jeg kan ikke \xE5" "bne Databasen " + shownName + " - (strukturfejl)";
    const std::string cannotRead = "Jeg kan ikke l\xE6se databasen " + shownName + " - kald p\xE5 hj\xE6lp";
    if (store.statusLine != nullptr) store.statusLine->showStatus(prefix + " kontrolleres");

    const bool projectBase = sameText(name, host.projectBaseName());
    if (!openForCheck(store, name, projectBase)) {
        // Another program writes the file and keeps it whole meanwhile; it is checked when it is
        // chosen again after that program has closed it. The opening for entry tells the user.
        if (store.ioStatus == kFileInUseStatus) {
            if (store.statusLine != nullptr) store.statusLine->showStatus(prefix + " er i brug af et andet program");
            return true;
        }
        WARN(cannotOpen);
        return false;
    }
    const std::string folder = projectBase ? host.startFolder() : host.dataFolder();
    removeLeftoverFiles(*store.fileOps, folder, name);
    // The size now, not at the open: posts appended since then lie beyond the size taken then. A
    // size that cannot be read is no check: with the size of the open, links to those posts
    // would look like damage and be cut.
    std::int64_t size = db.fileSize;
    if (db.file && !db.file->size(size).ok()) {
        WARN(cannotRead);
        closeBase(store);
        return false;
    }
    const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(size / kBlockSize, INT32_MAX));
    if (last <= db.header.nParts()) {
        closeBase(store);
        WARN(cannotOpen);
        return false;
    }
    db.header.last() = last;
    const BlockStore blocks = databaseBlocks(db);
    CheckRun r(host.form(), projectBase, shownName, db.header.nParts(), last);
    if (!runAnalysis(blocks, r).ok()) {
        // Not checked is no success: the callers stop on false.
        WARN(cannotRead);
        closeBase(store);
        return false;
    }
    const std::string unrepaired = prefix + " indeholder fejl, der ikke kunne repareres";
    const std::string readOnly = prefix + " er skrivebeskyttet og kan ikke repareres";
    // A file whose damaged part head the open has just set right is no file to approve.
    const std::string whole = prefix + (db.repairedAtOpen ? " er repareret" : " er godkendt");
    if (!r.needsWrites() || db.readOnly) {
        reportFindings(store, r, false);
        if (r.needsWrites()) WARN(readOnly);
        finishCheck(store, r.needsWrites() ? unrepaired : whole);
        return true;
    }
    // No repair without the copy of the file as it was: a repair that went wrong could not be
    // undone. The file is left as it is, and the user is told so instead of the repairs that
    // would have been made.
    const Status kept = backupDatabase(*store.fileOps, folder, name);
    if (!kept.ok()) {
        WARN(kept.message() + "\r" + prefix + " skal rettes, men er derfor ikke rettet: den er ladt, som den var.");
        finishCheck(store, unrepaired);
        return true;
    }
    reportFindings(store, r, true);

    WriteOutcome outcome;
    const bool written = r.level == 1 ? writeNewVersion(store, r, outcome) : writeRepairs(db, r, outcome);
    if (!written) {
        WARN("Jeg kan ikke reparere databasen - kald p\xE5 hj\xE6lp");
        closeBase(store);
        return false;
    }
    std::string verdict = whole;
    if (outcome.failed) {
        WARN(isReadOnlyStatus(outcome.status) ? readOnly : std::string("Skrivefejl under reparationen"));
        verdict = unrepaired;
    } else if (r.anyMarked() || r.textLost) {
        WARN("DataCheck - gennemf\xF8rt med rettelser");
        verdict = prefix + " er repareret";
    }
    finishCheck(store, verdict);
    if (r.level == 1 && !outcome.failed) db.formatLevel = 2;
    return true;
}

}  // namespace vurn
