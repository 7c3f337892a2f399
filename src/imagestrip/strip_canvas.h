#pragma once
// The strip's picture control paints the rendered picture from the bars' positions, and the
// magnifier's lens over it: the unscaled grey picture around the mouse, at 1:1, inside a frame
// one pixel outside the lens.
#include <QPoint>
#include <QSize>

class QPainter;
class QWidget;

namespace vurn {

struct ImageStripState;

// One page of the strip: the dark grey control, the rendered picture from `scroll` (zoomed
// pixels) at the control's origin, and the lens when the magnifier is active.
void paintStrip(QPainter& painter, const ImageStripState& strip, QPoint scroll, QSize page, int zoomLevel);

// Makes the control paint the strip (the control is the image control 1009 of dialog 232).
void attachStripCanvas(QWidget& picture);

}  // namespace vurn
