#include "lens/text_lines.h"

#include <stdexcept>

#include "lens/block_text.h"

namespace vurn {
namespace {

// A block line keeps its seven numbers first, each as a variable-length number of 7 bits a
// byte (the high bit set on every byte but its last) of its zigzag code (0, -1, 1, -2 ... as
// 0, 1, 2, 3 ...): the block number, then its six words. Next and previous are kept as their
// distance from the block number, which in a list written in order is 1 or -1. A post of block
// 70,000 with next 70,001, previous 69,999, seq-# 12 and the other words 0 so keeps 3 + 1 + 1
// + 1 + 1 + 1 + 1 = 9 bytes instead of 28.
constexpr std::size_t kMostNumberBytes = (1 + kBlockWordCount) * 5;  // 5 bytes hold 35 bits

// The number a word is kept against: next (word 1) and previous (word 2) against the block number.
std::int64_t baseOfWord(std::size_t k, std::int32_t number) { return k < 2 ? number : 0; }

char* putNumber(char* out, std::int64_t value) {
    auto code = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    while (code >= 0x80) {
        *out++ = static_cast<char>((code & 0x7F) | 0x80);
        code >>= 7;
    }
    *out++ = static_cast<char>(code);
    return out;
}

std::int64_t takeNumber(const char*& in) {
    std::uint64_t code = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*in++);
        code |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) break;
    }
    return static_cast<std::int64_t>(code >> 1) ^ -static_cast<std::int64_t>(code & 1);
}

// The block number and the words a block line keeps; the text follows at the returned position.
const char* takeNumbers(const char* in, std::int32_t& number, std::array<std::int32_t, kBlockWordCount>& words) {
    number = static_cast<std::int32_t>(takeNumber(in));
    for (std::size_t k = 0; k < words.size(); ++k) {
        words[k] = static_cast<std::int32_t>(takeNumber(in) + baseOfWord(k, number));
    }
    return in;
}

// Where the text of a block line's kept bytes begins: after seven numbers, each ending in a byte
// below 128.
std::size_t textStart(std::string_view kept) {
    std::size_t at = 0;
    for (std::size_t numbers = 0; numbers < 1 + kBlockWordCount; ++at) {
        if (static_cast<unsigned char>(kept[at]) < 0x80) ++numbers;
    }
    return at;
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

std::string_view TextLines::kept(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : static_cast<std::size_t>(ends_[i - 1] >> 1);
    return std::string_view(bytes_).substr(start, static_cast<std::size_t>(ends_[i] >> 1) - start);
}

std::string TextLines::operator[](std::size_t i) const {
    const std::string_view bytes = kept(i);
    if (!isBlockLine(i)) return std::string(bytes);
    std::int32_t number = 0;
    std::array<std::int32_t, kBlockWordCount> words;
    const char* text = takeNumbers(bytes.data(), number, words);
    std::string line;
    blockLine(number, words, bytes.substr(static_cast<std::size_t>(text - bytes.data())), line);
    return line;
}

std::string TextLines::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("TextLines::at: no line " + std::to_string(i) + " of " + std::to_string(size()));
    return (*this)[i];
}

std::size_t TextLines::lengthOf(std::size_t i) const {
    const std::string_view bytes = kept(i);
    return isBlockLine(i) ? blockLineLength(bytes.substr(textStart(bytes))) : bytes.size();
}

bool TextLines::blockNumbersOf(std::size_t i, std::int32_t& number, std::array<std::int32_t, kBlockWordCount>& words) const {
    if (!isBlockLine(i)) return false;
    takeNumbers(kept(i).data(), number, words);
    return true;
}

void TextLines::push_back(std::string_view line) {
    bytes_.append(line);
    ends_.push_back(static_cast<std::uint64_t>(bytes_.size()) << 1);
}

void TextLines::pushBlockLine(std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words,
                              std::string_view shownText) {
    std::array<char, kMostNumberBytes> numbers;
    char* end = putNumber(numbers.data(), number);
    for (std::size_t k = 0; k < words.size(); ++k) end = putNumber(end, words[k] - baseOfWord(k, number));
    bytes_.append(numbers.data(), static_cast<std::size_t>(end - numbers.data()));
    bytes_.append(blockLineText(shownText));
    ends_.push_back((static_cast<std::uint64_t>(bytes_.size()) << 1) | kBlockLineMark);
}

void TextLines::reserve(std::size_t lines, std::size_t bytes) {
    ends_.reserve(lines);
    bytes_.reserve(bytes);
}

void TextLines::clear() {
    bytes_.clear();
    ends_.clear();
}

bool operator==(const TextLines& a, const TextLines& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace vurn
