#pragma once
// Two plain printouts: the entries of a list, one a line (the log viewer's list; its first
// entry is the title), and a text of CR LF lines (the inspection tool's listing). Each page
// starts with a header - the title at the left margin and "side N" at the right margin - and
// one empty line. A line wider than the page goes on on the next line, cut at a blank where
// one fits, so nothing runs off the paper.
//
//   printListEntries(page, {"Logfil 12-03-2025", "10:02 Start", "10:03 Gem post 4"}, font);
//   printTextLines(page, "Liste", "K1234.vdb", "a\r\nb\f c\r\n", font);   // " c" tops page 2
#include <string>
#include <string_view>
#include <vector>

#include "print/print_page.h"

namespace vurn {

struct PrintFont {
    std::string name;  // 32: the print font's family
    std::string size;  // 6: its size in points, as text
};

// Entries 2..n under the title entries[0]; nothing when the list is empty. The page must have
// been opened (startPrint); the job runs from STARTDOCUMENT to ENDDOCUMENT.
void printListEntries(PrintPage& page, const std::vector<std::string>& entries, const PrintFont& font);
// The lines of text (each ends with CR and one more character); a form feed in a line after the
// first starts a new page with what follows it.
void printTextLines(PrintPage& page, const std::string& title, const std::string& subtitle, std::string_view text,
                    const PrintFont& font);

// The lines printTextLines prints, and for each whether it starts a new page.
struct TextLine {
    std::string text;
    bool newPage = false;
};
std::vector<TextLine> textLines(std::string_view text);

}  // namespace vurn
