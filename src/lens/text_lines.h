#pragma once
// Lines of text kept one after another in a single buffer, with where each one ends: a listing
// of 100,000 blocks holds its lines in one piece of memory instead of 100,000 strings of their
// own, so it is made without an allocation per line and costs its characters and one number
// per line.
//
//   TextLines lines;
//   lines.push_back("...... Free list ......");
//   lines.push_back("      empty ...");
//   lines[1]          == "      empty ..."    // a view into the buffer, valid until the next change
//   lines.back()      == "      empty ..."
//   std::vector<std::string> copies = lines;  // each line a string of its own
//
// Iterating gives each line as a TextLines::Line, a view that also converts to a std::string
// of its own: `for (std::string_view line : lines)` copies nothing,
// `for (const std::string& line : lines)` copies each line.
#include <compare>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vurn {

class TextLines {
public:
    // A line as iteration gives it: a view into the buffer that converts to a string of its own.
    struct Line : std::string_view {
        operator std::string() const { return std::string(data(), size()); }
    };

    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = Line;
        using difference_type = std::ptrdiff_t;
        using reference = Line;
        using pointer = void;

        Iterator() = default;
        Iterator(const TextLines* lines, std::size_t at) : lines_(lines), at_(at) {}

        Line operator*() const { return (*lines_)[at_]; }
        Line operator[](difference_type n) const { return (*lines_)[at_ + static_cast<std::size_t>(n)]; }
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
    // The lines of a list of strings (a list of lines made elsewhere, shown or printed as these).
    TextLines(const std::vector<std::string>& lines);
    // Each line as a string of its own.
    operator std::vector<std::string>() const;

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Line i (i < size()); valid until the lines change.
    Line operator[](std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return Line{std::string_view(text_).substr(start, ends_[i] - start)};
    }
    // Line i, or std::out_of_range when there is none.
    Line at(std::size_t i) const;
    Line back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    void push_back(std::string_view line);
    // Room for about `lines` lines of `characters` characters in all, so that the buffer is not
    // moved while they are added (the pages of room never written are not taken from the system).
    void reserve(std::size_t lines, std::size_t characters);
    void clear();

    friend bool operator==(const TextLines& a, const TextLines& b) { return a.ends_ == b.ends_ && a.text_ == b.text_; }

private:
    std::string text_;               // the lines one after another, with nothing between them
    std::vector<std::size_t> ends_;  // where each line ends in text_
};

}  // namespace vurn
