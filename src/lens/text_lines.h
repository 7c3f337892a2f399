#pragma once
// The lines of the tool's list, kept compactly in one buffer. A block line of the listing is
// kept as its block number, its six words (in a few bytes: see text_lines.cpp) and its shown
// text, and made into its line (the layout of block_text.h) only when it is asked for: when the
// view draws it, a find reads it or the print takes it. Any other line (a title, a marker, a
// line of the base pass) is kept as its text. A listing of 100,000 blocks so costs about its
// texts and 10 bytes a line, made without an allocation per line.
//
//   TextLines lines;
//   lines.pushBlockLine(7, block.words, "Hansen|Jens|12");
//   lines.push_back("      empty ...");
//   lines[0]         == "     7       9       5       0       2       0       0  Hansen|Jens|12"
//   lines.longest()  == 0                      // the line with the most characters, none made
//   std::vector<std::string> copies = lines;   // each line made
//
// Reading a line makes it: lines[i], back() and iteration give a std::string of its own, so
// `for (const std::string& line : lines)` is the way to walk them (a std::string_view taken
// from a line read so would outlive it).
#include <array>
#include <compare>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/large_table_memory.h"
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

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Line i (i < size()), made now.
    std::string operator[](std::size_t i) const;
    // Line i, or std::out_of_range when there is none.
    std::string at(std::size_t i) const;
    std::string back() const { return (*this)[size() - 1]; }
    // The line with the most characters (the first of them), known without a pass; 0 when
    // there are no lines.
    std::size_t longest() const { return longest_; }
    // Calls visit(number, words) with the block number and the six words of every block line
    // in turn, without making the lines; a line pushed as text gives none, even if it reads as
    // a block line.
    void forEachBlockLine(
        const std::function<void(std::int32_t number, const std::array<std::int32_t, kBlockWordCount>& words)>& visit) const;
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
    // Each line keeps its bytes after a leading length: the number of bytes it keeps, times
    // two, plus 1 for a block line (in the variable length of text_lines.cpp: a byte up to 63
    // bytes kept). The start of every 32nd line is noted, so line i is reached by stepping over
    // at most 31 lines: 8 bytes for 32 lines instead of for each.
    static constexpr std::size_t kLinesPerStart = 32;
    struct Kept {
        std::string_view bytes;  // its text, or a block line's numbers and shown text
        bool blockLine;
    };
    Kept kept(std::size_t i) const;
    // Counts a line of that many bytes kept and characters, and writes its leading length.
    void startLine(std::size_t keptBytes, bool blockLine, std::size_t length);

    // What the lines keep, one after another.
    std::basic_string<char, std::char_traits<char>, LargeTableAllocator<char, TablePages::atFirstTouch>> bytes_;
    std::vector<std::uint64_t> starts_;  // where lines 0, 32, 64 ... begin in bytes_
    std::size_t count_ = 0;
    std::size_t longest_ = 0;        // the first line with the most characters
    std::size_t longestLength_ = 0;  // its characters
};

}  // namespace vurn
