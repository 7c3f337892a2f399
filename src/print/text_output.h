#pragma once
// Putting text on the printed page: four placements that print one text and say where it went,
// a line composer of four tab stops, and the page check that moves down a line and starts a new
// page when the next line would end below the bottom margin. Texts are cp1252, printed without
// their trailing blanks; widths are measured in the current font.
//
//   int x = 1000, y = page.y;
//   PRINT_C(page, x, y, text);        // a text 301 wide prints from 850; x == 850
//   TAB_STOP(page, {{{0, "L"}, {3.2f, "R"}, {3.5f, "L"}, {0, "R"}}});
//   LINE_OUT(page, {title, "", "", "side 1"});
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_page.h"

namespace vurn {

struct TabStop {
    float cm;                       // stop 1: from the left margin; see TAB_STOP for the others
    std::string alignment;          // only its first letter counts
};

// Centred on x: x becomes the left edge of the text.
void PRINT_C(PrintPage& page, int& x, int& y, std::string_view text);
// From x: x becomes the right edge of the text.
void PRINT_L(PrintPage& page, int& x, int& y, std::string_view text);
// Ending on x: x becomes the left edge of the text.
void PRINT_R(PrintPage& page, int& x, int& y, std::string_view text);
// Word-wrapped from x up to rightLimit, further lines from nextLineX one line lower each (y
// moves); a wrap drops one blank. A word longer than the room is printed whole, past the limit.
// No page check: the caller sees to it that the text fits.
void PRINT_W(PrintPage& page, int& x, int& y, std::string_view text, int rightLimit, int nextLineX);

// Stop 1 is measured from the left margin. Stop 2 from the left when above 0, else from the
// middle of the page; stop 3 from the left when above 0, the middle when 0, back from the right
// margin when below 0; stop 4 from the left when above 0, else back from the right margin.
void TAB_STOP(PrintPage& page, const std::array<TabStop, 4>& at);
// One text at one stop, at page.y: L from the stop; R ending on it (never left of the left
// margin); C centred on it (never left of stop 1). Another kind is refused with a warning.
void PRINT_TXT(PrintPage& page, int stopX, char kind, std::string_view text);
// Text k at stop k for k = 1..4; a blank text leaves its stop empty; y does not move.
void LINE_OUT(PrintPage& page, const std::array<std::string, 4>& texts);
// page.y moves one line down; when the line there would end below the bottom margin a new page
// starts, the font (delta, style) is made again and page.y is the top margin.
void CHECKPAGE(PrintPage& page, float delta, const std::string& style);

// The pieces a text is printed in between x and rightLimit, the first from x and every further
// one from nextLineX: a piece ends at the last blank that fits (that blank is dropped), and a
// word too long for a whole line is cut at the last character that fits, so nothing passes the
// limit and every piece holds at least one character. An empty text gives no pieces.
std::vector<std::string> wrappedPieces(const PrintPage& page, std::string_view text, int x, int rightLimit,
                                       int nextLineX);

int textWidth(const PrintPage& page, std::string_view text);
// The length of the longest prefix of text that is at most room wide (0 when not even one
// character fits); widths grow with the length, so a binary search finds it.
std::size_t longestFitting(const PrintPage& page, std::string_view text, int room);

}  // namespace vurn
