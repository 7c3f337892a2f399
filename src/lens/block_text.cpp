#include "lens/block_text.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kNumberWidth = 6;
constexpr std::size_t kColumnGap = 2;
constexpr std::size_t kTextColumn = 56;  // 0-based: column 57
constexpr int kLineNumbers = 1 + kBlockWordCount;
constexpr std::string_view kTooWide = "******";

}  // namespace

namespace {

// Puts the number right-aligned into the six blank columns from `columns` on (or the asterisks).
void putSixColumns(char* columns, std::int64_t number) {
    std::array<char, 24> digits{};
    const std::size_t length = static_cast<std::size_t>(std::to_chars(digits.begin(), digits.end(), number).ptr - digits.begin());
    if (length > kNumberWidth) {
        std::copy(kTooWide.begin(), kTooWide.end(), columns);
        return;
    }
    std::copy_n(digits.begin(), length, columns + (kNumberWidth - length));
}

}  // namespace

std::string sixColumns(std::int64_t number) {
    std::string columns(kNumberWidth, ' ');
    putSixColumns(columns.data(), number);
    return columns;
}

std::string blockLine(std::int32_t number, const RecordBlock& block, std::string_view shownText) {
    std::string line;
    blockLine(number, block.words, shownText, line);
    return line;
}

std::string_view blockLineText(std::string_view shownText) { return trimRight(shownText.substr(0, shownText.find(kNul))); }

std::size_t blockLineLength(std::string_view lineText) {
    return lineText.empty() ? kTextColumn - kColumnGap : kTextColumn + lineText.size();
}

// Its numbers first in a buffer of their own, then the whole line in one assignment.
void blockLine(std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words, std::string_view shownText,
               std::string& line) {
    const std::string_view text = blockLineText(shownText);
    std::array<char, kTextColumn> numbers;
    numbers.fill(' ');
    putSixColumns(numbers.data(), number);
    for (std::size_t k = 0; k < words.size(); ++k) {
        putSixColumns(numbers.data() + (k + 1) * (kNumberWidth + kColumnGap), words[k]);
    }
    line.assign(numbers.data(), blockLineLength(text) - text.size());
    line.append(text);
}

std::size_t firstNulPair(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == kNul && text[i + 1] == kNul) return i;
    }
    return std::string_view::npos;
}

namespace {

// Where a post's text ends as the listing shows it: the bytes before `converted` are converted,
// the text's line ends at `lineEnd` at the latest (the NUL pair, or the end of the text without
// its trailing blanks).
struct PostTextParts {
    std::size_t converted;
    std::size_t lineEnd;
};

PostTextParts postTextParts(std::string_view text) {
    const std::size_t pair = firstNulPair(text);
    if (pair != std::string_view::npos) return {pair, pair};
    const std::size_t used = trimRight(text).size();
    return {used == 0 ? 0 : used - 1, used};
}

void convertForListing(char* shown, std::size_t converted) {
    for (std::size_t i = 0; i < converted; ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        if (byte == 0) {
            shown[i] = '|';
        } else if (byte < 32) {
            shown[i] = kMiddleDot;
        }
    }
}

}  // namespace

std::string postTextForListing(std::string_view text) {
    std::string shown(text);
    convertForListing(shown.data(), postTextParts(text).converted);
    return shown;
}

// Only the bytes up to the line's end are copied and converted: the line ends there, and what
// follows is a NUL or blanks.
std::string_view postLineText(std::string_view text, std::string& room) {
    const PostTextParts parts = postTextParts(text);
    room.assign(text.substr(0, parts.lineEnd));
    convertForListing(room.data(), parts.converted);
    return blockLineText(room);
}

std::string continuationTextForListing(std::string_view text) {
    std::string shown(text);
    const std::size_t pair = firstNulPair(text);
    if (pair == std::string_view::npos) return shown;
    std::replace(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(pair), kNul, '|');
    return shown;
}

std::string pipedText(std::string_view text) {
    std::string shown(text);
    const std::size_t pair = firstNulPair(text);
    const std::size_t end = pair == std::string_view::npos ? shown.size() : pair;
    std::replace(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(end), kNul, '|');
    if (pair != std::string_view::npos) {
        std::fill(shown.begin() + static_cast<std::ptrdiff_t>(pair), shown.end(), ' ');
        shown.replace(pair, 2, "||");
    }
    return shown;
}

std::optional<std::int32_t> blockNumberOfLine(std::string_view line) {
    std::int32_t blockNumber = 0;
    for (int field = 0; field < kLineNumbers; ++field) {
        const std::size_t start = static_cast<std::size_t>(field) * (kNumberWidth + kColumnGap);
        const std::string_view piece = start < line.size() ? line.substr(start, kNumberWidth) : std::string_view{};
        // A word too wide for its columns shows as asterisks; the line is a block line all the
        // same, and a damaged block is the one most worth opening.
        if (field > 0 && piece == kTooWide) continue;
        const std::optional<std::int32_t> number = readInteger(piece);
        if (!number) return std::nullopt;
        if (field == 0) blockNumber = *number;
    }
    return blockNumber;
}

}  // namespace vurn
