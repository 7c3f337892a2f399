#include "lens/chain_dump.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/replace_file.h"
#include "core/text.h"
#include "lens/block_text.h"
#include "store/read_ahead.h"

namespace vurn {
namespace {

constexpr std::string_view kRunningNumberHeading = "L\xF8""be nr";
constexpr std::size_t kIdLength = 3;

// A character of a part id as it may stand in a file name, or '_'.
char fileNameCharacter(unsigned char byte) {
    const bool asciiLetterOrDigit = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    const bool latinLetter = byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
    return asciiLetterOrDigit || byte == '-' || latinLetter ? static_cast<char>(byte) : '_';
}

std::string csvValue(std::string_view value) {
    if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The "|"-separated pieces of a text as CSV columns: "Jens|a;b||" -> "Jens;\"a;b\";;".
std::string csvColumns(std::string_view text) {
    std::string line;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        line += csvValue(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        line += ';';
        start = bar + 1;
    }
    return line;
}

// The block's text and its continuation chain; the chain ends at a link <= 0, a block read
// before or a block that cannot be read.
std::string chainText(BlockFile& file, const RecordBlock& first, std::int32_t firstNumber) {
    std::string text(first.textView());
    std::vector<std::int32_t> read{firstNumber};
    std::int32_t c = first.nextContinuation();
    while (c > 0 && std::find(read.begin(), read.end(), c) == read.end()) {
        BlockBytes bytes;
        if (!file.readBlock(c, bytes).ok()) break;
        read.push_back(c);
        const RecordBlock block = decodeBlock(bytes);
        text += block.textView();
        c = block.nextContinuation();
    }
    return text;
}

bool readChainBlock(BlockFile& file, std::int32_t b, RecordBlock& block) {
    BlockBytes bytes;
    if (!file.readBlock(b, bytes).ok()) return false;
    block = decodeBlock(bytes);
    return true;
}

}  // namespace

std::string chainDumpPath(const std::string& databasePath, std::string_view headText) {
    const std::filesystem::path database(databasePath);
    std::string extension = database.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::string id;
    for (char c : trimRight(headText.substr(0, kIdLength))) id += fileNameCharacter(static_cast<unsigned char>(c));
    const std::string name = database.stem().string() + "_" + extension + "_" + id + ".csv";
    return (database.parent_path() / name).string();
}

std::string chainDumpLine(std::string_view chainText) {
    std::string text(trimRight(pipedText(chainText)));
    const std::size_t firstBar = text.find('|');
    const std::size_t heading = text.find(kRunningNumberHeading);
    if (heading != std::string::npos && firstBar != std::string::npos && heading < firstBar) text.erase(0, firstBar + 1);
    return ";" + csvColumns(text);
}

std::size_t postValueCount(std::string_view postText) {
    const std::string text = pipedText(postText);
    const std::size_t end = text.find("||");
    return static_cast<std::size_t>(std::count(text.begin(), end == std::string::npos ? text.end() : text.begin() + static_cast<std::ptrdiff_t>(end), '|')) + 1;
}

std::string chainDumpHeading(std::string_view headText, std::size_t postValues) {
    if (postValues == 0) return chainDumpLine(headText);
    std::string text(trimRight(pipedText(headText)));
    if (!text.empty() && text.back() == '|') text.pop_back();
    // The headings the posts' values fill are the last ones; the part id goes with the first
    // heading: "P01 - Løbe nr|Husstand|Nr i husstand|Kalenderår|Navn" over posts of two values
    // names the columns Kalenderår and Navn.
    std::size_t headings = static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')) + 1;
    for (std::size_t bar = 0; headings > postValues && (bar = text.find('|')) != std::string::npos; --headings) {
        text.erase(0, bar + 1);
    }
    return ";" + csvColumns(text) + ";";
}

std::int32_t chainStart(const LinkTables& tables, std::int32_t shownNext, std::int32_t shownBlock) {
    std::int32_t b = tables.inTables(shownNext) ? shownNext : shownBlock;
    if (!tables.inTables(b)) return 0;
    std::vector<bool> met(static_cast<std::size_t>(tables.blocksInFile) + 1, false);
    auto step = [&](std::int32_t to) {
        if (to <= 0 || !tables.inTables(to) || met[static_cast<std::size_t>(to)]) return false;
        met[static_cast<std::size_t>(to)] = true;
        b = to;
        return true;
    };
    met[static_cast<std::size_t>(b)] = true;
    while (step(tables.nextLink(b))) {
    }
    std::fill(met.begin(), met.end(), false);
    met[static_cast<std::size_t>(b)] = true;
    while (step(tables.previousLink(b))) {
    }
    const std::int32_t before = tables.previousLink(b);
    if (before < 0 && before != INT32_MIN && tables.inTables(-before)) return -before;
    return b;
}

Status dumpChain(BlockFileSystem& files, const std::string& databasePath, const DatabaseListing& listing,
                 std::int32_t shownNext, std::int32_t shownBlock, std::string& csvPath) {
    const LinkTables tables(listing);
    std::int32_t b = chainStart(tables, shownNext, shownBlock);
    if (b <= 0) return Status::notFound("No chain to dump: show a block of the listed file first");
    std::unique_ptr<BlockFile> opened;
    Status s = files.open(databasePath, OpenMode::ReadOnly, opened);
    if (!s.ok()) return s;
    // The chain is read twice, in runs of blocks: once to find its blocks and the widest post
    // (which the heading line needs first), then again as its lines are written. Only the block
    // numbers are held, never the texts: a chain of 100,000 posts costs 400 KB, not the 50 MB
    // of its text.
    RecordBlock bounds;
    bounds.last() = listing.blocksInFile;
    ReadAheadBlockFile file(*opened, bounds);
    const std::int32_t start = b;
    const bool startsAtHead = b >= 2 && b <= listing.header.nParts() + 1;
    std::vector<std::int32_t> chain;
    std::string headText;
    std::size_t postValues = 0;
    std::vector<bool> dumped(static_cast<std::size_t>(listing.blocksInFile) + 1, false);
    bool freeBlock = false;
    while (b > 0 && tables.inTables(b) && !dumped[static_cast<std::size_t>(b)]) {
        dumped[static_cast<std::size_t>(b)] = true;
        RecordBlock block;
        if (!readChainBlock(file, b, block)) break;
        // A free block belongs to no chain: the free list is not dumped, and a chain ends there.
        freeBlock = hasFreeBlockText(block.textView());
        if (freeBlock) break;
        const std::string text = chainText(file, block, b);
        if (chain.empty()) headText = text;
        if (!chain.empty() || !startsAtHead) postValues = std::max(postValues, postValueCount(text));
        chain.push_back(b);
        b = tables.nextLink(b);
    }
    if (chain.empty() && freeBlock) {
        return Status::notFound("Block " + std::to_string(start) + " is a free block: there is no chain to dump");
    }
    if (chain.empty()) return Status::notFound("No block of the chain could be read");
    const std::string path = chainDumpPath(databasePath, headText);
    FileReplacement out(path);
    s = out.open();
    for (std::size_t k = 0; s.ok() && k < chain.size(); ++k) {
        RecordBlock block;
        if (!readChainBlock(file, chain[k], block)) {
            s = Status::ioError(EIO, "block " + std::to_string(chain[k]) + " could not be read again");
            break;
        }
        const std::string text = chainText(file, block, chain[k]);
        s = out.write((k == 0 && startsAtHead ? chainDumpHeading(text, postValues) : chainDumpLine(text)) + "\r\n");
    }
    // Opened for reading only: nothing to lose on a failed close.
    file.close().ignoreError();
    if (s.ok()) s = out.commit();
    if (!s.ok()) return Status::ioError(s.ioStatus(), "The chain could not be written to " + path + ": " + s.message());
    csvPath = path;
    return s;
}

}  // namespace vurn
