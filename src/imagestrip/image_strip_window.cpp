// The image strip window: dialog 232, made at start-up and hidden until the frame's "Vis &AO".
// It shows the current record's scan, grey, through a gamma table at one of five zoom levels,
// scrolled to the record's stored position, and writes every scroll back into the record's
// image reference field as path + " [x,y]" in unscaled pixels:
//
//   "C:\scan\data\b1\IMG0012.jpg [400,80]" at 50 %  ->  the view starts at (200, 40);
//   scrolled to (300, 100)                          ->  "C:\scan\data\b1\IMG0012.jpg [600,200]"
//
// Relayout after a size change and the copy to the screen wait 100 ms, so that a burst of size,
// scroll and wheel events costs one pass.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d232.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/field_windows.h"
#include "imagestrip/image_loaders.h"
#include "imagestrip/image_paths.h"
#include "imagestrip/image_strip_services.h"
#include "imagestrip/image_strip_state.h"
#include "imagestrip/strip_canvas.h"
#include "input/input_state.h"
#include "platform/qt_text.h"
#include "platform/timers.h"

namespace vurn {
namespace {


constexpr int kDeferMs = 100;
constexpr int kStartScroll = 200;
constexpr int kControlRow = 50;   // the controls' row lies this far above the window's bottom
constexpr int kBarWidth = 26;     // the vertical bar's column at the right
constexpr int kPictureBottom = 52;  // the picture ends this far above the window's bottom

ImageStripState& strip() { return installed<ImageStripState>(); }
DialogRecord& stripDialog() { return shellState().dialogs.imageStrip; }
QWidget* stripWindow() { return widgetOf(stripDialog().window); }

int number(int controlId, int selector = POSITION) {
    int value = 0;
    DLGGETNUMBER(stripDialog(), controlId, value, selector);
    return value;
}

void setNumber(int controlId, int value, int selector = POSITION) { DLGSETNUMBER(stripDialog(), controlId, value, selector); }

void REDRAW_AO_TIMER() {
    if (QWidget* picture = dialogControl(stripDialog(), dlg232::Picture)) picture->update();
}

void RESIZE_AO_TIMER() {
    RESIZE_AO_STRIP();
    armStripRedraw();
}

void refreshPlacement() {
    const QWidget* window = stripWindow();
    if (window == nullptr) return;
    const QRect r = window->geometry();
    ImageStripState& s = strip();
    s.left = std::max(r.left(), 0);
    s.top = r.top();
    s.width = r.width();
    s.height = r.height();
}

void hideStrip() {
    if (QWidget* window = stripWindow()) window->hide();
    strip().StripShown = false;
}

QSize pageSize() {
    const QWidget* picture = dialogControl(stripDialog(), dlg232::Picture);
    return picture == nullptr ? QSize() : picture->size();
}

// The bars' ranges for the rendered picture: a bar reaches the position that shows the picture's
// far edge at the control's far edge.
void setBarRanges() {
    const QSize page = pageSize();
    const ImageStripState& s = strip();
    const int level = number(dlg232::ZoomSlider);
    setNumber(dlg232::HorizontalBar, page.width(), PAGESTEP);
    setNumber(dlg232::VerticalBar, page.height(), PAGESTEP);
    setNumber(dlg232::HorizontalBar, std::max(0, zoomedSize(s.grey.width, level) - page.width()), RANGEMAX);
    setNumber(dlg232::VerticalBar, std::max(0, zoomedSize(s.grey.height, level) - page.height()), RANGEMAX);
}

// Step 12 of every call: the frame's button tells what it will do, and the focus goes back to
// the field the user was in.
void finish() {
    DLGSETTEXT(shellState().dialogs.frame, dlg101::VisAO, strip().StripShown ? "Skjul &AO" : "Vis &AO");
    const WindowHandle last = installed<InputState>().LastField;
    if (QWidget* field = widgetOf(last)) {
        if (!field->window()->isActiveWindow()) field->window()->activateWindow();
        setFocus(last);
    }
}

// The strip appears without taking the keyboard from the form: a window manager (or platform)
// that activates it when it is shown gets the activation handed back to the window that had it,
// and the focus to the widget that has it there. A click on the strip activates it as usual.
class ShownWithoutActivation : public QObject {
public:
    explicit ShownWithoutActivation(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (!activeBefore_) activeBefore_ = QApplication::activeWindow();
                break;
            case QEvent::MouseButtonPress: activeBefore_ = nullptr; break;
            case QEvent::WindowActivate:
                if (QWidget* window = activeBefore_) {
                    activeBefore_ = nullptr;
                    window->activateWindow();
                    if (QWidget* focus = window->focusWidget()) focus->setFocus();
                }
                break;
            default: break;
        }
        return false;
    }

private:
    QPointer<QWidget> activeBefore_;  // the active window when the strip was shown, until it is handed back
};

struct SliderSteps {
    int minimum, maximum, line, page, tick;
};

void setUpSlider(int controlId, const SliderSteps& steps, int value) {
    setNumber(controlId, steps.minimum, RANGEMIN);
    setNumber(controlId, steps.maximum, RANGEMAX);
    setNumber(controlId, steps.line, LINESTEP);
    setNumber(controlId, steps.page, PAGESTEP);
    setNumber(controlId, steps.tick, TICKSTEP);
    setNumber(controlId, value);
}

void initStrip() {
    ImageStripState& s = strip();
    if (QWidget* window = stripWindow()) {
        window->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setMouseTracking(true);
        new ShownWithoutActivation(*window);
        if (QWidget* picture = dialogControl(stripDialog(), dlg232::Picture)) attachStripCanvas(*picture);
    }
    s.zoomLevel = std::clamp(s.zoomLevel, 1, 5);
    setUpSlider(dlg232::ZoomSlider, {1, 5, 1, 1, 1}, s.zoomLevel);
    DLGSETTEXT(stripDialog(), dlg232::ZoomLabel, std::string(trimRight(s.zoomText)));
    if (s.gamma <= 1) s.gamma = 50;
    setUpSlider(dlg232::GammaSlider, {1, 100, 5, 10, 10}, s.gamma);
    DLGSETTEXT(stripDialog(), dlg232::GammaLabel, isBlank(s.gammaText) ? gammaLabel(s.gamma) : std::string(trimRight(s.gammaText)));
    setNumber(dlg232::HorizontalBar, 0, RANGEMIN);
    setNumber(dlg232::HorizontalBar, s.width, RANGEMAX);
    setNumber(dlg232::HorizontalBar, kStartScroll);
    setNumber(dlg232::VerticalBar, 0, RANGEMIN);
    setNumber(dlg232::VerticalBar, s.height, RANGEMAX);
    setNumber(dlg232::VerticalBar, kStartScroll);
    DLGSETFLAG(stripDialog(), dlg232::Lup, s.magnifierEnabled);
    s.StripShown = false;
}

// Scrolling: the view position, unscaled, goes into the record's image reference field (not in
// a child group's records, whose reference follows their parent's).
void writeViewPosition() {
    const ImageStripState& s = strip();
    const int g = entryState().currentGroup;
    if (g < 1 || isChildGroup(g) || s.referenceField < 1 || s.referenceField > fieldCountOf(g)) return;
    const int level = number(dlg232::ZoomSlider);
    const ViewPosition unscaled{toUnscaled(number(dlg232::HorizontalBar), level), toUnscaled(number(dlg232::VerticalBar), level)};
    setFieldText(g, s.referenceField, std::string(trimRight(s.currentImageFile)) + " " + positionText(unscaled));
}

void magnifierClicked() {
    ImageStripState& s = strip();
    bool checked = false;
    DLGGETFLAG(stripDialog(), dlg232::Lup, checked);
    s.magnifierEnabled = checked;
    DLGSETTEXT(stripDialog(), dlg232::Lup, "Lup");
    s.magnifierActive = s.magnifierEnabled;
    if (!s.magnifierEnabled) armStripRedraw();
    s.magnifierPinned = false;
}

// The current record's image file, loaded, turned grey and shown; a clear message when it
// cannot be.
void loadCurrentImage() {
    ImageStripState& s = strip();
    s.grey = {};
    s.rendered = {};
    const std::optional<std::string> file = resolveImagePath(s.currentImageFile);
    if (!file) {
        hideStrip();
        warnImageFileMissing(s.currentImageFile);
        finish();
        return;
    }
    const std::string extension = lowerExtension(*file);
    PictureKind kind = PictureKind::Tiff;
    if (extension.starts_with(".tif")) {
        kind = PictureKind::Tiff;
    } else if (extension == ".jpg") {
        kind = PictureKind::Jpeg;
    } else if (!extension.empty()) {
        hideStrip();
        WARN("Ukendt filtype: " + extension);
        finish();
        return;
    }
    LoadedPicture loaded;
    loaded.failure = LoadFailure::NotThisKind;  // a file without an extension is read by neither loader
    if (!extension.empty()) {
        WaitCursor wait;
        loaded = loadGreyPicture(*file, kind);
    }
    if (loaded.badGeometry) {
        hideStrip();
        WARN("Bad geometri");
        finish();
        return;
    }
    if (!loaded.picture) {
        // the window shows the file's name over an empty picture, never the page loaded before
        WARN("Error reading image file - error number: " + decimal(static_cast<int>(loaded.failure)) + " (" +
             loadFailureText(loaded.failure) + ")");
        s.loadedFile = s.currentImageFile;
        AO_STRIP();
        finish();
        return;
    }
    s.grey = std::move(*loaded.picture);
    s.StripShown = true;
    s.loadedFile = s.currentImageFile;
    AO_STRIP();
    finish();
}

void showButton() {
    if (entryState().TableMode) return;
    if (strip().StripShown) {
        hideStrip();
        finish();
        return;
    }
    loadCurrentImage();
}

}  // namespace

void warnImageFileMissing(std::string_view path) { WARN("Jeg kan ikke finde billedfilen: " + std::string(trimRight(path))); }

void AO_STRIP_SUB(DialogRecord& /*dialog*/, int controlId, int eventKind) {
    ImageStripState& s = strip();
    if (s.StripShown) refreshPlacement();
    if (controlId == dlg232::Cancel) {
        hideStrip();
        finish();
        return;
    }
    if (eventKind == SIZECHANGE) {
        armTimer(TimerSlot::StripResize, kDeferMs, RESIZE_AO_TIMER);
        return;
    }
    if (controlId == dlg232::Template) {
        if (eventKind == INIT) initStrip();
        finish();
        return;
    }
    switch (controlId) {
        case dlg232::GammaSlider:
            s.gamma = number(dlg232::GammaSlider);
            s.gammaText = fixedWidth(gammaLabel(s.gamma), 4);
            DLGSETTEXT(stripDialog(), dlg232::GammaLabel, gammaLabel(s.gamma));
            AO_STRIP();
            break;
        case dlg232::ZoomSlider: AO_STRIP(); break;
        case dlg232::Redraw: armStripRedraw(); break;
        case dlg232::Lup: magnifierClicked(); break;
        case dlg232::VerticalBar:
        case dlg232::HorizontalBar:
            writeViewPosition();
            armStripRedraw();
            break;
        case dlg101::VisAO: showButton(); return;
        default: WARN("Not yet programmed"); break;
    }
    finish();
}

void AO_STRIP() {
    ImageStripState& s = strip();
    QWidget* window = stripWindow();
    if (window == nullptr) return;
    window->setWindowTitle(toQString(trimRight(s.currentImageFile)));
    window->setGeometry(s.left, s.top, s.width, s.height);
    window->show();
    window->raise();
    // a strip shown at a new size is laid out at once, not 100 ms later with the picture on it
    const QWidget* picture = dialogControl(stripDialog(), dlg232::Picture);
    if (picture != nullptr && picture->size() != QSize(s.width - kBarWidth, s.height - kPictureBottom)) RESIZE_AO_STRIP();
    const GammaTable table = gammaTable(number(dlg232::GammaSlider));
    int level = number(dlg232::ZoomSlider);
    if (!isZoomLevel(level)) {
        WARN("Illegal zoom-#");
        level = 1;
    }
    s.zoomLevel = level;
    s.shownPosition = readPositionText(trim(s.positionText), s.shownPosition);
    showControl(stripDialog(), dlg232::Lup, true);
    s.rendered = renderZoomed(s.grey, level, table);
    s.zoomText = fixedWidth(zoomStep(level).label, 4);
    DLGSETTEXT(stripDialog(), dlg232::ZoomLabel, zoomStep(level).label);
    setBarRanges();
    setNumber(dlg232::HorizontalBar, toZoomed(s.shownPosition.x, level));
    setNumber(dlg232::VerticalBar, toZoomed(s.shownPosition.y, level));
    armStripRedraw();
}

void armStripRedraw() { armTimer(TimerSlot::StripRedraw, kDeferMs, REDRAW_AO_TIMER); }

void StripRecordImageView::followRecordImage() {
    ImageStripState& s = strip();
    if (!s.StripShown || isBlank(s.currentImageFile)) return;
    if (sameText(s.currentImageFile, s.loadedFile)) {
        AO_STRIP();
        return;
    }
    s.StripShown = false;
    AO_STRIP_SUB(shellState().dialogs.frame, dlg101::VisAO, CLICKED);
}

void RESIZE_AO_STRIP() {
    const QWidget* frame = widgetOf(shellState().FrameWindow);
    if (frame != nullptr && frame->isMinimized()) return;
    QWidget* window = stripWindow();
    if (window == nullptr) return;
    refreshPlacement();
    const int w = window->width();
    const int h = window->height();
    const int row = h - kControlRow;
    struct Place {
        int id, x, y, width, height;
    };
    const Place places[] = {
        {dlg232::Picture, 0, 0, w - kBarWidth, h - kPictureBottom},     {dlg232::Gamma, 2, row, 40, 16},
        {dlg232::GammaSlider, 46, row, 60, 16},              {dlg232::GammaLabel, 106, row, 30, 16},
        {dlg232::HorizontalBar, 260, row, w - 480, 16},      {dlg232::Lup, w - 214, row, 52, 16},
        {dlg232::Zoom, w - 158, row, 30, 16},         {dlg232::ZoomSlider, w - 126, row, 60, 16},
        {dlg232::ZoomLabel, w - 64, row, 34, 16},            {dlg232::Redraw, w - 24, row, 16, 16},
        {dlg232::VerticalBar, w - 24, 2, 16, h - kPictureBottom},
    };
    for (const Place& p : places) {
        if (QWidget* control = dialogControl(stripDialog(), p.id)) control->setGeometry(p.x, p.y, std::max(p.width, 0), std::max(p.height, 0));
    }
    setBarRanges();
    window->update();
}

}  // namespace vurn
