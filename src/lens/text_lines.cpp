#include "lens/text_lines.h"

#include <cstring>
#include <stdexcept>

#include "lens/block_text.h"

namespace vurn {
namespace {

// A block line keeps its number and six words first, as they lie in memory.
constexpr std::size_t kNumbersSize = sizeof(std::int32_t) * (1 + kBlockWordCount);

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
    std::array<std::int32_t, 1 + kBlockWordCount> numbers;
    std::memcpy(numbers.data(), bytes.data(), kNumbersSize);
    std::array<std::int32_t, kBlockWordCount> words;
    std::copy(numbers.begin() + 1, numbers.end(), words.begin());
    std::string line;
    blockLine(numbers[0], words, bytes.substr(kNumbersSize), line);
    return line;
}

std::string TextLines::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("TextLines::at: no line " + std::to_string(i) + " of " + std::to_string(size()));
    return (*this)[i];
}

std::size_t TextLines::lengthOf(std::size_t i) const {
    const std::string_view bytes = kept(i);
    return isBlockLine(i) ? blockLineLength(bytes.substr(kNumbersSize)) : bytes.size();
}

void TextLines::push_back(std::string_view line) {
    bytes_.append(line);
    ends_.push_back(static_cast<std::uint64_t>(bytes_.size()) << 1);
}

void TextLines::pushBlockLine(std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words,
                              std::string_view shownText) {
    std::array<std::int32_t, 1 + kBlockWordCount> numbers;
    numbers[0] = number;
    std::copy(words.begin(), words.end(), numbers.begin() + 1);
    bytes_.append(reinterpret_cast<const char*>(numbers.data()), kNumbersSize);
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
