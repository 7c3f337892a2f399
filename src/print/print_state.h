#pragma once
// PrintState: the printing choices kept between runs in the settings, the page model of the one
// print job at a time, and what the table view hands the print options dialog. The program makes
// one at start-up and installs it (core/installed_state.h).
#include <array>
#include <string>

#include "app/shell/user_settings.h"
#include "print/print_page.h"

namespace vurn {

// The rows of the table view and its two range marks (record numbers, below 1 when not set),
// as the table view hands them to the print options dialog it runs.
struct TableSelection {
    int rows = 0;
    int from = 0;
    int to = 0;
};

struct PrintState {
    std::string FontName = kDefaultFontName;          // 32: the print font's family
    std::string FontSize = kDefaultFontSize;          // 6: the print font size as text
    std::array<double, 4> Margins = kDefaultMargins;  // cm: left, right, top, bottom
    PrintPage page;                                   // the printer, the page and the font of the job
    TableSelection selection;                         // for the print options dialog's range text
};

}  // namespace vurn
