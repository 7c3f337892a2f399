#include "lens/text_lines.h"

#include <stdexcept>

#include "lens/block_text.h"

namespace vurn {
namespace {

// Numbers are kept in a variable length, 7 bits a byte, the high bit set on every byte but the
// last: 5 -> 05, 300 -> AC 02.
constexpr std::size_t kMostBytesOfNumber = 10;  // 64 bits

char* putUnsigned(char* out, std::uint64_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<char>(value);
    return out;
}

std::uint64_t takeUnsigned(const char*& in) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*in++);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return value;
    }
}

// A signed number is kept as its zigzag code (0, -1, 1, -2 ... as 0, 1, 2, 3 ...), so that a
// small negative number takes a byte as a small positive one does.
char* putNumber(char* out, std::int64_t value) {
    return putUnsigned(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

std::int64_t takeNumber(const char*& in) {
    const std::uint64_t code = takeUnsigned(in);
    return static_cast<std::int64_t>(code >> 1) ^ -static_cast<std::int64_t>(code & 1);
}

// A block line keeps its seven numbers before its text: the block number, then its six words,
// next (word 1) and previous (word 2) as their distance from the block number, which in a list
// written in order is 1 or -1. A post of block 70,000 with next 70,001, previous 69,999, seq-#
// 12 and the other words 0 so keeps 3 + 1 + 1 + 1 + 1 + 1 + 1 = 9 bytes instead of 28.
constexpr std::size_t kMostNumberBytes = (1 + kBlockWordCount) * 5;  // 5 bytes hold 35 bits

std::int64_t baseOfWord(std::size_t k, std::int32_t number) { return k < 2 ? number : 0; }

// The block number and the words a block line keeps; the text follows at the returned position.
const char* takeNumbers(const char* in, std::int32_t& number, std::array<std::int32_t, kBlockWordCount>& words) {
    number = static_cast<std::int32_t>(takeNumber(in));
    for (std::size_t k = 0; k < words.size(); ++k) {
        words[k] = static_cast<std::int32_t>(takeNumber(in) + baseOfWord(k, number));
    }
    return in;
}

}  // namespace

TextLines::TextLines(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    reserve(lines.size(), bytes);
    for (const std::string& line : lines) push_back(line);
}

TextLines::operator std::vector<std::string>() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) lines.push_back((*this)[i]);
    return lines;
}

// Line i is found from the start of its stretch, stepping over the lines before it by their
// leading lengths.
TextLines::Kept TextLines::kept(std::size_t i) const {
    const char* at = bytes_.data() + starts_[i / kLinesPerStart];
    for (std::size_t before = i % kLinesPerStart; before > 0; --before) {
        const std::uint64_t lead = takeUnsigned(at);
        at += lead >> 1;
    }
    const std::uint64_t lead = takeUnsigned(at);
    return {std::string_view(at, static_cast<std::size_t>(lead >> 1)), (lead & 1) != 0};
}

std::string TextLines::operator[](std::size_t i) const {
    const Kept line = kept(i);
    if (!line.blockLine) return std::string(line.bytes);
    std::int32_t number = 0;
    std::array<std::int32_t, kBlockWordCount> words;
    const char* text = takeNumbers(line.bytes.data(), number, words);
    std::string made;
    blockLine(number, words, line.bytes.substr(static_cast<std::size_t>(text - line.bytes.data())), made);
    return made;
}

std::string TextLines::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("TextLines::at: no line " + std::to_string(i) + " of " + std::to_string(size()));
    return (*this)[i];
}

void TextLines::forEachBlockLine(
    const std::function<void(std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words)>& visit) const {
    std::int32_t number = 0;
    std::array<std::int32_t, kBlockWordCount> words;
    const char* at = bytes_.data();
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint64_t lead = takeUnsigned(at);
        if ((lead & 1) != 0) {
            takeNumbers(at, number, words);
            visit(number, words);
        }
        at += lead >> 1;
    }
}

void TextLines::startLine(std::size_t keptBytes, bool blockLine, std::size_t length) {
    if (count_ % kLinesPerStart == 0) starts_.push_back(bytes_.size());
    if (count_ == 0 || length > longestLength_) {
        longest_ = count_;
        longestLength_ = length;
    }
    ++count_;
    std::array<char, kMostBytesOfNumber> lead;
    const char* end = putUnsigned(lead.data(), (static_cast<std::uint64_t>(keptBytes) << 1) | (blockLine ? 1 : 0));
    bytes_.append(lead.data(), static_cast<std::size_t>(end - lead.data()));
}

void TextLines::push_back(std::string_view line) {
    startLine(line.size(), false, line.size());
    bytes_.append(line);
}

void TextLines::pushBlockLine(std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words,
                              std::string_view shownText) {
    std::array<char, kMostNumberBytes> numbers;
    char* end = putNumber(numbers.data(), number);
    for (std::size_t k = 0; k < words.size(); ++k) end = putNumber(end, words[k] - baseOfWord(k, number));
    const auto numberBytes = static_cast<std::size_t>(end - numbers.data());
    const std::string_view text = blockLineText(shownText);
    startLine(numberBytes + text.size(), true, blockLineLength(text));
    bytes_.append(numbers.data(), numberBytes);
    bytes_.append(text);
}

void TextLines::reserve(std::size_t lines, std::size_t bytes) {
    starts_.reserve(lines / kLinesPerStart + 1);
    bytes_.reserve(bytes + lines);  // a line's leading length takes a byte up to 63 bytes kept
}

void TextLines::clear() {
    bytes_.clear();
    starts_.clear();
    count_ = 0;
    longest_ = 0;
    longestLength_ = 0;
}

bool operator==(const TextLines& a, const TextLines& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace vurn
