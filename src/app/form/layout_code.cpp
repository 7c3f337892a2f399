#include "app/form/layout_code.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

// The widest number a button width may hold: 10 digits are read, but no page is this wide.
constexpr long long kMaxButtonWidth = 9999;

std::string_view slice(std::string_view text, std::size_t from, std::size_t count) {
    return from >= text.size() ? std::string_view() : text.substr(from, count);
}

// A fixed-format integer item; an unreadable one counts as 0 and sets the flag.
int readItem(std::string_view item, bool& unreadable) {
    const auto value = readInteger(item);
    if (!value) unreadable = true;
    return value.value_or(0);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

LayoutCode readLayoutCode(std::string_view code) {
    LayoutCode layout;
    const std::string padded = fixedWidth(code, kLayoutCodeWidth);
    if (isBlank(padded)) {
        layout.whole = LayoutCode::Whole::Blank;
    } else if (sameText(padded, "usynlig")) {
        layout.whole = LayoutCode::Whole::Usynlig;
    }
    if (layout.whole != LayoutCode::Whole::Ordinary) {
        layout.text = fixedWidth("", kLayoutTextWidth);
        return layout;
    }
    layout.column = readItem(slice(padded, 0, 4), layout.numbersUnreadable);
    layout.labelWidth = readItem(slice(padded, 4, 4), layout.numbersUnreadable);
    layout.rightEdgePercent = readItem(slice(padded, 8, 4), layout.numbersUnreadable);
    layout.text = padded.substr(12);
    return layout;
}

CodePrefixes readCodePrefixes(const std::string& text, int column) {
    CodePrefixes p;
    std::string rest = fixedWidth(text, kLayoutTextWidth);
    p.beginsWithFrame = rest[0] == 'R';
    if (rest[0] == 'N') {
        p.bold = true;
        rest.erase(0, 1);
    }
    p.opensFrame = !rest.empty() && rest[0] == 'R';
    if (column == 0 && !p.opensFrame && !rest.empty()) {
        if (rest[0] == '+') {
            p.beside = true;
            p.besideOffset = readItem(slice(rest, 1, 5), p.offsetUnreadable);
            rest.erase(0, std::min<std::size_t>(6, rest.size()));
        } else {
            while (p.underSteps < 3 && !rest.empty() && rest[0] == '-') {
                ++p.underSteps;
                rest.erase(0, 1);
            }
        }
    }
    if (p.opensFrame) rest.erase(0, 1);
    p.rest = rest;
    return p;
}

LetterData readLetterData(const CodePrefixes& prefixes) {
    LetterData data;
    const std::string_view after = slice(prefixes.rest, 1, std::string_view::npos);
    switch (prefixes.letter()) {
        case 'M':
            data.height = readItem(slice(after, 0, 5), data.unreadable);
            data.caption = std::string(trimRight(slice(after, 5, 20)));
            break;
        case 'L':
            data.first = readItem(slice(after, 0, 4), data.unreadable);
            data.second = readItem(slice(after, 4, 4), data.unreadable);
            data.caption = std::string(trimRight(slice(after, 8, 20)));
            break;
        case 'P':
        case 'C':
        case 'B': {
            std::size_t digits = 0;
            long long width = 0;
            while (digits < 10 && digits < after.size() && isDigit(after[digits])) {
                width = std::min(kMaxButtonWidth, width * 10 + (after[digits] - '0'));
                ++digits;
            }
            std::size_t captionStart = digits;
            if (digits > 0) {
                data.width = static_cast<int>(width);
                // The classic form: the width in a 10-character field, blank-filled after the digits.
                if (digits < 10 && after.size() >= 10 && isBlank(after.substr(digits, 10 - digits))) captionStart = 10;
            }
            data.caption = std::string(trimRight(slice(after, captionStart, std::string_view::npos)));
            break;
        }
        default: break;
    }
    return data;
}

}  // namespace vurn
