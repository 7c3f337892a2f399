#pragma once
// The page model of every printout: the printer opened, the four margins (cm) turned into a
// page rectangle in device units, a document of pages, and one current font whose size is a
// number of points above a base size.
//
//   PrintPage page;                                   // one per process (PrintState::page)
//   if (!startPrint(page, std::move(device), margins)) return;   // refused margins say why
//   SETDEFAULTFONT(page, "Liberation Serif", "10");
//   STARTDOCUMENT(page, "K1234_Personer_nr.1-3");
//   ... SELECTFONT(page, 3, "Bold"); PRINT_C(...); CHECKPAGE(page, 0, "N"); ...
//   ENDDOCUMENT(page); STOPPRINT(page);
//
// At 360 units per inch and 1 cm margins: left = top = 141 (cut), right = width - 142 and
// bottom = height - 142 (nearest), indent = 141 + 354 = 495.
//
// A device that refuses a step (the job, a page, the end) sets `failed`: the printouts stop
// drawing, and ENDDOCUMENT says that the printout is not complete. A job the user stops at the
// end of a page (print_progress.h) stops drawing the same way, but keeps the pages done.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "print/print_device.h"
#include "print/print_progress.h"

namespace vurn {

// The four stops of the line composer (text_output.h).
struct TabStops {
    std::array<int, 4> x{};      // the x of each stop, device units
    std::array<char, 4> kind{};  // 'L', 'R' or 'C' (another letter is refused when printing)
};

struct PrintPage {
    std::unique_ptr<PrintDevice> device;  // the open printer; null when idle
    int unitsPerInchX = 0;                // device resolution across
    int unitsPerInchY = 0;                // device resolution down
    int pageWidth = 0;                    // printable area in device units
    int pageHeight = 0;
    float unitsPerCm = 0;                 // unitsPerInchX / 2.54: every horizontal distance
    float unitsPerCmY = 0;                // unitsPerInchY / 2.54: the top and bottom margins
    int left = 0;                         // x of the left margin
    int indent = 0;                       // left + 2.5 cm: the documentation printout's label column
    int right = 0;                        // x of the right margin
    int top = 0;                          // y of the top margin
    int bottom = 0;                       // y of the bottom margin
    int y = 0;                            // top edge of the current line
    int lineHeight = 0;                   // distance between two lines of the current font
    bool hasFont = false;                 // a font was made for this page
    int lastDelta = 0;                    // the delta, cut to whole points, the font was made for
    char lastStyle = ' ';                 // the style letter the font was made for
    float baseSize = 0;                   // points; kept between print jobs
    std::string face;                     // the font family, at most 31 characters; kept between jobs
    TabStops tabStops;                    // the line composer's stops of this job
    bool documentOpen = false;            // STARTDOCUMENT succeeded and ENDDOCUMENT has not run
    bool failed = false;                  // nothing more is drawn: the device refused a step, or stoppedByUser
    PrintProgress* progress = nullptr;    // told the end of every page, may stop the job; null: nobody watches
    int pagesDone = 0;                    // the pages of this job ended so far
    int itemsDone = 0;                    // the items (records, lines) the printout has printed so far
    int itemsTotal = 0;                   // the items it prints in all; 0: it counts none
    bool stoppedByUser = false;           // the job was stopped after pagesDone pages, which are kept
};

// The smallest printable area the margins must leave, each way.
constexpr float kMinimumPrintableCm = 2.0f;
// Base sizes below this are raised to it, so that the smallest delta (-1) still makes a font.
constexpr float kSmallestBaseSize = 2.0f;

// The geometry of STARTPRINT for an opened device. False, with a message, when the margins
// leave less than kMinimumPrintableCm of the paper either way; the device is then released.
bool startPrint(PrintPage& page, std::unique_ptr<PrintDevice> device, const std::array<double, 4>& margins);
// Starts the job and its first page. False (with `failed` set) when the device refused; the
// user is told which printer (or PDF file) refused the printout, and ENDDOCUMENT says no more.
bool STARTDOCUMENT(PrintPage& page, const std::string& name);
// Ends the page and starts the next one; the font is dropped. The page's progress is told that
// the page is done first, and when it answers stop, no page is started (stoppedByUser).
void NEWPAGE(PrintPage& page);
// Ends the last page and the job and releases the printer; warns when the output is incomplete.
// A PDF file is named ("Udskriften er gemt som PDF-fil i /home/anna/liste.pdf"); a stopped job
// keeps its pages and says how many ("Udskriften er afbrudt: 12 sider er gemt som PDF-fil i
// /home/anna/liste.pdf"). True when the whole printout reached the printer or the file.
bool ENDDOCUMENT(PrintPage& page);
// Releases whatever is still held (a job left open is given up).
void STOPPRINT(PrintPage& page);
void SETDEFAULTFONT(PrintPage& page, const std::string& face, const std::string& size);
void SELECTFONT(PrintPage& page, float delta, const std::string& style);

// The size text as SETDEFAULTFONT reads it: its first 6 characters as a decimal number, a blank
// text as 0; nothing when it is not a number.
std::optional<float> readFontSize(const std::string& size);

}  // namespace vurn
