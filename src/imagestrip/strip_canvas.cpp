#include "imagestrip/strip_canvas.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "dialogs/d232.h"
#include "imagestrip/image_strip_services.h"
#include "imagestrip/image_strip_state.h"

namespace vurn {
namespace {

// A view of part of a grey picture, without copying: the rectangle clipped to the picture.
QImage viewOf(const GreyPicture& picture, QRect part) {
    part &= QRect(0, 0, picture.width, picture.height);
    if (part.isEmpty()) return {};
    const std::uint8_t* first = picture.pixels.data() + static_cast<std::size_t>(part.top()) * static_cast<std::size_t>(picture.width) +
                                static_cast<std::size_t>(part.left());
    return QImage(first, part.width(), part.height(), picture.width, QImage::Format_Grayscale8);
}

// The lens: the unscaled picture from the point under the mouse less (200, 60), at 1:1; what
// lies outside the picture stays dark.
void paintLens(QPainter& painter, const ImageStripState& strip, QPoint scroll, int zoomLevel) {
    const QRect lens(QPoint(strip.lens.left, strip.lens.top), QPoint(strip.lens.right - 1, strip.lens.bottom - 1));
    if (lens.isEmpty()) return;
    painter.setPen(Qt::black);
    painter.drawRect(lens.adjusted(-1, -1, 0, 0));
    painter.fillRect(lens, Qt::darkGray);
    const QPoint source(toUnscaled(scroll.x() + strip.mouseX, zoomLevel) - kLensHalfWidth,
                        toUnscaled(scroll.y() + strip.mouseY, zoomLevel) - kLensHalfHeight);
    const QRect wanted(source, lens.size());
    const QRect shown = wanted & QRect(0, 0, strip.grey.width, strip.grey.height);
    const QImage part = viewOf(strip.grey, shown);
    if (!part.isNull()) painter.drawImage(lens.topLeft() + (shown.topLeft() - source), part);
}

class StripCanvas : public QObject {
public:
    explicit StripCanvas(QWidget& picture) : QObject(&picture) { picture.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* picture = static_cast<QWidget*>(watched);
        DialogRecord& dialog = shellState().dialogs.imageStrip;
        int x = 0;
        int y = 0;
        int level = 1;
        DLGGETNUMBER(dialog, dlg232::HorizontalBar, x, POSITION);
        DLGGETNUMBER(dialog, dlg232::VerticalBar, y, POSITION);
        DLGGETNUMBER(dialog, dlg232::ZoomSlider, level, POSITION);
        QPainter painter(picture);
        paintStrip(painter, installed<ImageStripState>(), QPoint(x, y), picture->size(), level);
        return true;
    }
};

}  // namespace

void paintStrip(QPainter& painter, const ImageStripState& strip, QPoint scroll, QSize page, int zoomLevel) {
    painter.fillRect(QRect(QPoint(0, 0), page), Qt::darkGray);
    const QImage visible = viewOf(strip.rendered, QRect(scroll, page));
    if (!visible.isNull()) painter.drawImage(0, 0, visible);
    if (strip.magnifierActive) paintLens(painter, strip, scroll, zoomLevel);
}

void attachStripCanvas(QWidget& picture) {
    picture.setMouseTracking(true);
    new StripCanvas(picture);
}

}  // namespace vurn
