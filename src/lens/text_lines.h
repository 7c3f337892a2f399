#pragma once
// The lines of the tool's list, kept compactly in one buffer. A block line of the listing is
// kept as its block number, its six words (in a few bytes: see text_lines.cpp) and its shown
// text, and made into its line (the layout of block_text.h) only when it is asked for: when the
// view draws it, a find reads it or the print takes it. Any other line (a title, a marker, a
// line of the base pass) is kept as its text. A listing of 100,000 blocks so costs about its
// texts and 20 bytes a line, made without an allocation per line.
//
//   TextLines lines;
//   lines.pushBlockLine(7, block.words, "Hansen|Jens|12");
//   lines.push_back("      empty ...");
//   lines[0]         == "     7       9       5       0       2       0       0  Hansen|Jens|12"
//   lines.lengthOf(0) == 70                    // without making the line
//   std::vector<std::string> copies = lines;   // each line made
//
// Reading a line makes it: lines[i], back() and iteration give a std::string of its own, so
// `for (const std::string& line : lines)` is the way to walk them (a std::string_view taken
// from a line read so would outlive it).
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "lens/huge_page_allocator.h"
#include "store/block_format.h"

namespace vurn {

class TextLines {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using reference = std::string;
        using pointer = void;

        Iterator() = default;
        Iterator(const TextLines* lines, std::size_t at) : lines_(lines), at_(at) {}

        std::string operator*() const { return (*lines_)[at_]; }
        std::string operator[](difference_type n) const { return (*lines_)[at_ + static_cast<std::size_t>(n)]; }
        Iterator& operator++() { ++at_; return *this; }
        Iterator operator++(int) { Iterator was = *this; ++at_; return was; }
        Iterator& operator--() { --at_; return *this; }
        Iterator operator--(int) { Iterator was = *this; --at_; return was; }
        Iterator& operator+=(difference_type n) { at_ += static_cast<std::size_t>(n); return *this; }
        Iterator& operator-=(difference_type n) { at_ -= static_cast<std::size_t>(n); return *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

    private:
        const TextLines* lines_ = nullptr;
        std::size_t at_ = 0;
    };

    TextLines() = default;
    // The lines of a list of strings (the base pass's lines, shown and printed as a listing's).
    TextLines(const std::vector<std::string>& lines);
    // Each line made, as a string of its own.
    operator std::vector<std::string>() const;

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Line i (i < size()), made now.
    std::string operator[](std::size_t i) const;
    // Line i, or std::out_of_range when there is none.
    std::string at(std::size_t i) const;
    std::string back() const { return (*this)[size() - 1]; }
    // How many characters line i has, without making it.
    std::size_t lengthOf(std::size_t i) const;
    // The block number and the six words of line i, without making it; false when line i is
    // not a block line (pushed as text, even if it reads as one).
    bool blockNumbersOf(std::size_t i, std::int32_t& number, std::array<std::int32_t, kBlockWordCount>& words) const;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    void push_back(std::string_view line);
    // The block line of block `number` with its words and the shown text (already converted):
    // the line blockLine() makes.
    void pushBlockLine(std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words,
                       std::string_view shownText);
    // Room for about `lines` lines and `bytes` bytes of what they keep, so that the buffer is not
    // moved while they are added.
    void reserve(std::size_t lines, std::size_t bytes);
    void clear();

    // The same lines, however they are kept.
    friend bool operator==(const TextLines& a, const TextLines& b);

private:
    // What line i keeps: its text, or a block line's numbers and shown text.
    std::string_view kept(std::size_t i) const;
    bool isBlockLine(std::size_t i) const { return (ends_[i] & kBlockLineMark) != 0; }

    static constexpr std::uint64_t kBlockLineMark = 1;
    // What the lines keep, one after another.
    std::basic_string<char, std::char_traits<char>, HugePageAllocator<char>> bytes_;
    // Where each line's bytes end, times two, plus 1 for a block line.
    std::vector<std::uint64_t, HugePageAllocator<std::uint64_t>> ends_;
};

}  // namespace vurn
