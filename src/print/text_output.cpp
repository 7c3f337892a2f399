/*
 * Places text on a page through its device: the current font's measured widths decide where a text
 * starts and where it breaks. PRINT_C, PRINT_L, PRINT_R and PRINT_W work on the caller's x and y,
 * while PRINT_TXT and LINE_OUT print at page.y. LINE_OUT reads the stops that TAB_STOP stored in
 * the page, so TAB_STOP must run first. CHECKPAGE moves page.y between lines.
 */
#include "print/text_output.h"

#include <cmath>

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/text.h"

namespace vurn {
namespace {

// On a failed page nothing is drawn, yet the callers still measure and move x and y as usual.
void draw(PrintPage& page, int x, int y, std::string_view text) {
    if (page.device && !page.failed && !text.empty()) page.device->drawText(x, y, text);
}

}  // namespace

std::size_t longestFitting(const PrintPage& page, std::string_view text, int room) {
    std::size_t low = 0, high = text.size();
    while (low < high) {
        // Rounding up keeps the search moving: with low 4 and high 5, mid is 5, whereas rounding
        // down would give 4 again and never end.
        const std::size_t mid = (low + high + 1) / 2;
        if (textWidth(page, text.substr(0, mid)) <= room) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

namespace {

// The largest k in 1..limit whose character after the first k is a blank; 0 when none.
std::size_t lastBlankBreak(std::string_view text, std::size_t limit) {
    // The blank at k may lie just past the part that fits, since it is not printed. "Ejer Navn"
    // with limit 6 gives 4: "Ejer" stays and "Navn" starts at 5.
    for (std::size_t k = limit; k >= 1; --k) {
        if (k < text.size() && text[k] == ' ') return k;
    }
    return 0;
}

// The sum is truncated, not the offset: origin 100, -2.5 cm and 10.5 units per cm give 73.75, so
// 73.
int stopFrom(long double origin, float cm, float unitsPerCm) {
    return static_cast<int>(std::trunc(origin + static_cast<long double>(cm) * unitsPerCm));
}

}  // namespace

int textWidth(const PrintPage& page, std::string_view text) {
    return page.device && !text.empty() ? page.device->textWidth(text) : 0;
}

void PRINT_C(PrintPage& page, int& x, int& y, std::string_view text) {
    text = trimRight(text);
    x -= textWidth(page, text) / 2;
    draw(page, x, y, text);
}

void PRINT_L(PrintPage& page, int& x, int& y, std::string_view text) {
    text = trimRight(text);
    draw(page, x, y, text);
    x += textWidth(page, text);
}

void PRINT_R(PrintPage& page, int& x, int& y, std::string_view text) {
    text = trimRight(text);
    x -= textWidth(page, text);
    draw(page, x, y, text);
}

void PRINT_W(PrintPage& page, int& x, int& y, std::string_view text, int rightLimit, int nextLineX) {
    for (;;) {
        text = trimRight(text);
        const int w = textWidth(page, text);
        // The size test also keeps size() - 2 below from wrapping around.
        if (x + w <= rightLimit || text.size() <= 2) {
            draw(page, x, y, text);
            x += w;
            return;
        }
        const std::size_t fitting = longestFitting(page, text, rightLimit - x);
        // The trimmed text ends in a non-blank, so size() - 2 is the last place a blank can be and
        // the rest is never empty.
        const std::size_t k = lastBlankBreak(text, std::min(fitting, text.size() - 2));
        if (k == 0) {
            draw(page, x, y, text);
            x += w;
            return;
        }
        draw(page, x, y, text.substr(0, k));
        y += page.lineHeight;
        x = nextLineX;
        text = text.substr(k + 1);
    }
}

std::vector<std::string> wrappedPieces(const PrintPage& page, std::string_view text, int x, int rightLimit,
                                       int nextLineX) {
    std::vector<std::string> pieces;
    text = trimRight(text);
    while (!text.empty()) {
        const int room = rightLimit - x;
        if (textWidth(page, text) <= room) {
            pieces.emplace_back(text);
            break;
        }
        const std::size_t fitting = longestFitting(page, text, room);
        const std::size_t k = lastBlankBreak(text, std::min(fitting, text.size() - 1));
        if (k > 0) {
            pieces.emplace_back(text.substr(0, k));
            text = trimRight(text.substr(k + 1));
        } else {
            // Taking at least one character shortens the text on every pass, so the loop ends even
            // when the room is zero or negative.
            const std::size_t cutAt = std::max<std::size_t>(fitting, 1);
            pieces.emplace_back(text.substr(0, cutAt));
            text = text.substr(cutAt);
        }
        x = nextLineX;
    }
    return pieces;
}

void TAB_STOP(PrintPage& page, const std::array<TabStop, 4>& at) {
    const float u = page.unitsPerCm;
    const long double left = page.left, right = page.right;
    const int middle = (page.left + page.right) / 2;
    TabStops& stops = page.tabStops;
    stops.x[0] = stopFrom(left, at[0].cm, u);
    stops.x[1] = stopFrom(at[1].cm > 0 ? left : middle, at[1].cm, u);
    stops.x[2] = at[2].cm > 0 ? stopFrom(left, at[2].cm, u) : at[2].cm == 0 ? middle : stopFrom(right, at[2].cm, u);
    stops.x[3] = stopFrom(at[3].cm > 0 ? left : right, at[3].cm, u);
    for (std::size_t k = 0; k < 4; ++k) {
        // An empty alignment becomes a blank kind, which PRINT_TXT warns about once a non-blank
        // text is put there.
        std::string first(1, at[k].alignment.empty() ? ' ' : at[k].alignment.front());
        CAPS(first);
        stops.kind[k] = first.front();
    }
}

void PRINT_TXT(PrintPage& page, int stopX, char kind, std::string_view text) {
    // Tested before the kind, so an unused stop gives no warning.
    if (isBlank(text)) return;
    switch (kind) {
        case 'L':
            draw(page, stopX, page.y, trimRight(text));
            break;
        case 'R': {
            const std::string_view shown = trim(text);
            // With left margin 100, stop 500 and a width of 600, the text starts at 100 and runs
            // on to 700.
            draw(page, std::max(page.left, stopX - textWidth(page, shown)), page.y, shown);
            break;
        }
        case 'C': {
            const std::string_view shown = trimRight(text);
            draw(page, std::max(page.tabStops.x[0], stopX - textWidth(page, shown) / 2), page.y, shown);
            break;
        }
        default:
            WARN(std::string("Unknown kind of print \"") + kind + "\"");
    }
}

void LINE_OUT(PrintPage& page, const std::array<std::string, 4>& texts) {
    for (std::size_t k = 0; k < 4; ++k) PRINT_TXT(page, page.tabStops.x[k], page.tabStops.kind[k], texts[k]);
}

void CHECKPAGE(PrintPage& page, float delta, const std::string& style) {
    page.y += page.lineHeight;
    // page.y is the top of the line: with line height 50 and bottom 1000, a line at 950 still
    // fits.
    if (page.y + page.lineHeight > page.bottom) {
        NEWPAGE(page);
        SELECTFONT(page, delta, style);
        page.y = page.top;
    }
}

}  // namespace vurn
