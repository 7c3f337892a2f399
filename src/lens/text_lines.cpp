#include "lens/text_lines.h"

#include <stdexcept>

namespace vurn {

TextLines::TextLines(const std::vector<std::string>& lines) {
    std::size_t characters = 0;
    for (const std::string& line : lines) characters += line.size();
    reserve(lines.size(), characters);
    for (const std::string& line : lines) push_back(line);
}

TextLines::operator std::vector<std::string>() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::string_view line : *this) lines.emplace_back(line);
    return lines;
}

TextLines::Line TextLines::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("TextLines::at: no line " + std::to_string(i) + " of " + std::to_string(size()));
    return (*this)[i];
}

void TextLines::push_back(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
}

void TextLines::reserve(std::size_t lines, std::size_t characters) {
    ends_.reserve(lines);
    text_.reserve(characters);
}

void TextLines::clear() {
    text_.clear();
    ends_.clear();
}

}  // namespace vurn
