#include "core/text.h"

#include <cstring>
#include <string>

namespace vurn {

std::string fixedWidth(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string_view trimRight(std::string_view text) {
    // Fixed-width texts end in long runs of blanks (a 32,000-character line holding 80): step
    // over them a block at a time before the last few one by one.
    static constexpr char kBlankBlock[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                             ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (text.empty() || text.back() != ' ') return text;  // most texts that are not fixed-width
    std::size_t end = text.size();
    while (end >= sizeof kBlankBlock && std::memcmp(text.data() + end - sizeof kBlankBlock, kBlankBlock, sizeof kBlankBlock) == 0) {
        end -= sizeof kBlankBlock;
    }
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}

std::string_view trimLeft(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    return text.substr(begin);
}

std::string_view trim(std::string_view text) { return trimLeft(trimRight(text)); }

bool isBlank(std::string_view text) { return trimRight(text).empty(); }

std::string placesText(std::string_view parish, std::string_view hundred, std::string_view county) {
    std::string places;
    for (const std::string_view place : {parish, hundred, county}) {
        if (isBlank(place)) continue;
        if (!places.empty()) places += ", ";
        places += trim(place);
    }
    return places;
}

bool sameText(std::string_view a, std::string_view b) { return trimRight(a) == trimRight(b); }

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string decimal(long long n) { return std::to_string(n); }

}  // namespace vurn
