#pragma once
// Where the start page's controls go for the frame's client size: the start page (dialog 142)
// fills the frame, its three rows of command buttons spread over the width, the version and
// path lines run up from the bottom, the picture and the status line sit above them.
//
// With s the window font size: B = 15s (button width), T = 7s + 6 (a tall button), R = 2s + 4
// (a row), xm = (W - B) / 2, xr = W - B - 50. Worked example, s = 8, W = 800: the three top
// buttons are 120 wide at x 50, 340 and 630. The rows of buttons never overlap: on a page 450
// high the third row starts at 147 (not 137, the bottom of "Oversigt") and the fourth at 219.
//
// A width or height of -1 keeps the control's own (the title keeps its height, the picture and
// the buttons of the last rows their own sizes as the table says).
#include <vector>

#include "app/form/form_layout.h"

namespace vurn {

struct ControlPlace {
    int controlId = 0;
    PixelRect rect;  // width or height -1: the control keeps its own
};

// pictureWidth: the width of the start page's picture (1156), which is centred.
std::vector<ControlPlace> startPageLayout(int clientWidth, int clientHeight, int winFontSize, int pictureWidth);

}  // namespace vurn
