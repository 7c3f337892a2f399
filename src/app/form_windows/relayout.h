#pragma once
// Relayout of the main frame: field widths and column starts are fractions of the frame's
// client width, so a size change lays the frame out again and rebuilds the entry form. Not at
// once: the frame's size-change callback calls VURN_RESIZING, which (re)arms a 1000 ms timer;
// the relayout runs when the size has stopped changing for a second, so dragging a border
// rebuilds the form once. What the user typed, and the field and cursor they were in, survive.
//
// The shell calls:
//   VURN_RESIZING(host)   from the frame's SIZECHANGE callback once the frame is initialised,
//                         and after the window font size changed;
//   VURN_TABSETUP(...)    (tab_host.h) from the tab host's INIT: the first build;
//   stopFormTimers()      at shutdown, before the FormHost goes away.
#include <span>

#include "app/form_windows/form_host.h"

namespace vurn {

constexpr int kRelayoutDelayMs = 1000;
constexpr int kFrameIconPeriodMs = 1000;

// Arms (or re-arms) the relayout timer: RESIZE_TIMER runs 1000 ms after the last call.
void VURN_RESIZING(FormHost& host);

// The relayout timer's procedure: RESIZE_VURN, the tab maps and link buttons of the parts in
// use (group 1 counted in use), and the repeating frame-icon timer.
void RESIZE_TIMER(FormHost& host);

// Lays the frame out for its client size and rebuilds the form windows, keeping their texts.
// While the frame is minimised nothing is done and the windows stay as they are; the relayout
// is armed again when the frame is restored. Returns true when it laid the frame out.
bool RESIZE_VURN(FormHost& host);

// Lays out the pages the start makes after its first drawing (the table view, the import page
// with its fields, which buildWaitingDataPages built) for the frame's size, as the last relayout
// would have; nothing while the frame is minimised (its restore lays the frame out).
void layOutPagesMadeLater(FormHost& host);

// The frame-icon timer's procedure: the frame gets the program's icon again, every second.
void ICON_TIMER(FormHost& host);

// Kills the relayout and frame-icon timers.
void stopFormTimers();

// A row of controls along the bottom of a page, at y, left to right in the order given, in the
// form's normal font of fontSize. Each is as wide as its template makes it, or wider where it
// needs more: a button or a fixed label as its caption on one line (Caption), a box whose text
// changes in proportion to the font (Scaled); each stands after the one before it with the
// template's gap, so that a wider control pushes the rest right instead of covering them.
enum class RowWidth { Caption, Scaled };
struct RowControl {
    int id;
    RowWidth width;
};
void layOutControlRow(DialogRecord& dialog, std::span<const RowControl> controls, int y, int fontSize);

// The smallest client size the frame may have at a window font size.
struct FrameMinimum {
    int width;
    int height;
};
FrameMinimum frameMinimum(int fontSize);

}  // namespace vurn
