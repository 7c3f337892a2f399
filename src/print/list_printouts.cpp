#include "print/list_printouts.h"

#include <algorithm>

#include "core/text.h"
#include "print/text_output.h"

namespace vurn {
namespace {

constexpr std::size_t kListTitleLength = 100;

// One header per page: the page counter and the header's texts.
struct PageHeader {
    std::string title;
    std::string subtitle;
    int number = 0;
};

// The header line of a page: the title at stop 1, "side N" ending on stop 4, and the subtitle (a
// database's path) centred on stop 3 where it clears both by two blanks, else moved clear of
// them. A subtitle too long for the room between them stands whole on the lines under the
// header line instead, from the left margin, wrapped where a line is full: no text is drawn over
// another and no part of the path is lost. page.y ends on the header's last line.
//
//   VURN Database            /data/K1801               side 3
//
//   VURN Database                                      side 3
//   /home/anna/transcriptions/1801/ribe/amt/.../K1801
void printPageHeader(PrintPage& page, const PageHeader& header) {
    const TabStops& stops = page.tabStops;
    const std::string pageNumber = "side " + decimal(header.number);
    const std::string_view subtitle = trim(header.subtitle);
    const int clearance = 2 * textWidth(page, " ");
    const int from = isBlank(header.title) ? stops.x[0] : stops.x[0] + textWidth(page, trimRight(header.title)) + clearance;
    const int to = stops.x[3] - textWidth(page, pageNumber) - clearance;
    const int width = textWidth(page, subtitle);
    const bool onTheLine = width <= to - from;
    LINE_OUT(page, {header.title, " ", " ", " "});
    if (onTheLine) PRINT_TXT(page, std::clamp(stops.x[2] - width / 2, from, to - width), 'L', subtitle);
    PRINT_TXT(page, stops.x[3], stops.kind[3], pageNumber);
    if (onTheLine) return;
    for (const std::string& piece : wrappedPieces(page, subtitle, page.left, page.right, page.left)) {
        page.y += page.lineHeight;
        PRINT_TXT(page, page.left, 'L', piece);
    }
}

// Prints one text line at the left margin under the page check, wrapping it onto further
// lines where it is wider than the page.
void printWrappedLine(PrintPage& page, PageHeader& header, std::string_view line) {
    std::vector<std::string> pieces = wrappedPieces(page, line, page.left, page.right, page.left);
    if (pieces.empty()) pieces.emplace_back();
    for (const std::string& piece : pieces) {
        if (page.failed) return;
        CHECKPAGE(page, 0, "N");
        if (page.y <= page.top) {
            ++header.number;
            printPageHeader(page, header);
            page.y += 2 * page.lineHeight;
        }
        int x = page.left;
        PRINT_L(page, x, page.y, piece);
    }
}

void startJob(PrintPage& page, const std::string& title, const PrintFont& font) {
    SETDEFAULTFONT(page, font.name, font.size);
    STARTDOCUMENT(page, title);
    SELECTFONT(page, 0, "Normal");
}

}  // namespace

void printListEntries(PrintPage& page, const std::vector<std::string>& entries, const PrintFont& font) {
    if (entries.empty()) return;
    const std::string& first = entries.front();
    PageHeader header{std::string(trimRight(first.substr(0, std::min(first.size(), kListTitleLength)))), " ", 0};
    startJob(page, header.title, font);
    TAB_STOP(page, {{{0, "L"}, {3.2f, "R"}, {3.5f, "L"}, {0, "R"}}});
    page.y = page.top - page.lineHeight;
    page.itemsTotal = static_cast<int>(entries.size()) - 1;
    for (std::size_t i = 1; i < entries.size() && !page.failed; ++i) {
        page.itemsDone = static_cast<int>(i) - 1;
        printWrappedLine(page, header, entries[i]);
    }
    ENDDOCUMENT(page);
}

std::vector<TextLine> textLines(std::string_view text) {
    text = trimRight(text);
    std::vector<TextLine> lines;
    std::size_t position = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', position);
        std::string_view line = cr == std::string_view::npos ? text.substr(position) : text.substr(position, cr - position);
        if (cr == std::string_view::npos && position > 0 && line.empty()) break;
        TextLine printed{std::string(line), false};
        if (!lines.empty()) {
            if (const std::size_t ff = line.find('\f'); ff != std::string_view::npos) {
                printed = {std::string(line.substr(ff + 1)), true};
            }
        }
        lines.push_back(std::move(printed));
        if (cr == std::string_view::npos) break;
        position = cr + 2;  // past the CR and the one character after it, counted on the line as it stood
        if (position >= text.size()) break;
    }
    return lines;
}

void printTextLines(PrintPage& page, const std::string& title, const std::string& subtitle, std::string_view text,
                    const PrintFont& font) {
    PageHeader header{title, subtitle, 0};
    startJob(page, title, font);
    TAB_STOP(page, {{{0, "L"}, {3.2f, "L"}, {0, "C"}, {0, "R"}}});
    page.y = page.top - page.lineHeight;
    const std::vector<TextLine> lines = textLines(text);
    page.itemsTotal = static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size() && !page.failed; ++i) {
        const TextLine& line = lines[i];
        page.itemsDone = static_cast<int>(i);
        if (line.newPage) page.y = page.bottom;
        printWrappedLine(page, header, line.text);
    }
    ENDDOCUMENT(page);
}

}  // namespace vurn
