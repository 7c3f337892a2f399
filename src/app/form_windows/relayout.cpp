#include "app/form_windows/relayout.h"

#include <QDialog>
#include <QEvent>
#include <algorithm>

#include "app/form_windows/field_windows.h"
#include "app/form_windows/tab_host.h"
#include "dialogs/d101.h"
#include "platform/timers.h"

namespace vurn {
namespace {

// The frame's bottom row: the navigation and record buttons keep their x and size.
constexpr int kBottomRowControls[] = {1089, 1090, 1062, 1052, 1053, 1057, 1058, 1054,
                                      1055, 1056, 1061, 1059, 1060, 1065, 1010, 1091};

void moveControl(DialogRecord& dialog, int controlId, int x, int y, int width, int height) {
    if (QWidget* w = dialogControl(dialog, controlId)) w->setGeometry(x, y, width, height);
}

// A control at a new place, keeping its own width and height (or the height given).
void moveKeepingSize(DialogRecord& dialog, int controlId, int x, int y, int height = -1) {
    if (QWidget* w = dialogControl(dialog, controlId)) w->setGeometry(x, y, w->width(), height < 0 ? w->height() : height);
}

void layOutBottomRow(DialogRecord& frame, int cw, int ch) {
    for (const int id : kBottomRowControls) {
        if (QWidget* w = dialogControl(frame, id)) moveKeepingSize(frame, id, w->x(), ch - 25);
    }
    if (QWidget* w = dialogControl(frame, dlg101::RecordNumber))
        moveKeepingSize(frame, dlg101::RecordNumber, w->x(), ch - 22);
    if (QWidget* w = dialogControl(frame, dlg101::StopKontrol))
        moveKeepingSize(frame, dlg101::StopKontrol, cw - w->width() - 4, ch - 25);
}

// The import page (dialog 160): its own controls below the fields of the import documentation.
void layOutImportPage(FormHost& host, int cw, int ch) {
    const FormDefinition& def = *host.definition;
    DialogRecord* page = host.importDocumentationPage;
    const int g = def.importDocGroup;
    if (page == nullptr || dialogWidget(*page) == nullptr || g < 1 || g > static_cast<int>(host.windows->layout.size())) return;
    const GroupLayout& layout = host.windows->layout[static_cast<std::size_t>(g - 1)];
    if (layout.fields.empty()) return;
    const int s = usableFontSize(*host.winFontSize);
    const int rowH = 2 * s + 4;
    const int yn = layout.fields.back().y;
    const int xn = layout.fields.back().inputX;
    const int ya = yn + 2 * s + 4;
    const int yb = ya + 2 * s + 6;
    const int yc = yb + 2 * s + 34;
    const int listWidth = 4 * cw / 7;
    dialogWidget(*page)->setGeometry(0, 0, cw, ch);
    const int bottom = ch - 35;
    const std::pair<int, int> skipRow[] = {{1173, 20}, {1170, 45}, {1172, 64}, {1174, 84}, {1182, 235}, {1175, 285}};
    for (const auto& [id, x] : skipRow) moveKeepingSize(*page, id, x, bottom, 16);
    const std::pair<int, int> optionRow[] = {{1168, 134}, {1159, 325}, {1160, 395}, {1169, 455}, {1176, 515}};
    for (const auto& [id, x] : optionRow) moveKeepingSize(*page, id, x, bottom);
    const std::pair<int, int> commandRow[] = {{1059, cw - 225}, {1060, cw - 160}, {1091, cw - 95}, {1161, cw - 70}};
    for (const auto& [id, x] : commandRow) moveKeepingSize(*page, id, x, bottom);
    moveKeepingSize(*page, 1163, 20, ya, rowH);
    moveControl(*page, 1164, xn, ya + 1, cw - xn - 20, 2 * s + 2);
    moveKeepingSize(*page, 1165, 20, yb + 4, 2 * rowH);
    moveControl(*page, 1166, xn, yb + 4, cw - xn - 130, 2 * rowH);
    moveControl(*page, 1167, cw - 120, yb + 4, 100, 20);
    moveControl(*page, 1171, cw - 120, yb + 30, 100, 20);
    moveControl(*page, 1157, 20, yc, listWidth, ch - yc - 45);
    moveControl(*page, 1162, listWidth + 25, yc, cw - listWidth - 45, ch - yc - 45);
}

// Arms the relayout when a minimised frame is restored: a restore need not change the frame's
// size, so no size change would come to lay out what was skipped while it was minimised.
class RelayoutWhenRestored : public QObject {
public:
    RelayoutWhenRestored(FormHost& host, QWidget* frame) : QObject(frame), host_(host) {
        setObjectName(QStringLiteral("relayoutWhenRestored"));
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && !static_cast<QWidget*>(watched)->isMinimized()) {
            VURN_RESIZING(host_);
            deleteLater();
        }
        return false;
    }

private:
    FormHost& host_;
};

void relayoutWhenRestored(FormHost& host, QWidget* frame) {
    if (frame->findChild<QObject*>(QStringLiteral("relayoutWhenRestored"), Qt::FindDirectChildrenOnly) == nullptr) {
        new RelayoutWhenRestored(host, frame);
    }
}

}  // namespace

FrameMinimum frameMinimum(int fontSize) {
    if (fontSize <= 8) return {800, 450};
    if (fontSize <= 10) return {900, 570};
    return {1000, 620};
}

void VURN_RESIZING(FormHost& host) {
    armTimer(TimerSlot::Relayout, kRelayoutDelayMs, [&host] { RESIZE_TIMER(host); });
}

void RESIZE_TIMER(FormHost& host) {
    killTimer(TimerSlot::Relayout);
    RESIZE_VURN(host);
    host.windows->tabs = makeTabMaps(*host.definition, *host.partInUse, true);
    showLinkButtons(host);
    ICON_TIMER(host);
}

bool RESIZE_VURN(FormHost& host) {
    QWidget* frame = dialogWidget(*host.frame);
    if (frame == nullptr) return false;
    if (frame->isMinimized()) {
        relayoutWhenRestored(host, frame);
        return false;
    }
    const FrameMinimum minimum = frameMinimum(*host.winFontSize);
    frame->setMinimumSize(minimum.width, minimum.height);
    if (frame->width() < minimum.width || frame->height() < minimum.height) {
        frame->resize(std::max(frame->width(), minimum.width), std::max(frame->height(), minimum.height));
    }
    const int cw = frame->width();
    const int ch = frame->height();
    layOutTabHost(host, cw, ch);
    layOutBottomRow(*host.frame, cw, ch);
    if (host.layOutOtherPages) host.layOutOtherPages(cw, ch);
    const KeptTexts kept = DESTROYALLWINDOWS(*host.windows);
    CREATEALLWINDOWS(host);
    frame->update();
    restoreTexts(*host.windows, kept);
    layOutImportPage(host, cw, ch);
    if (host.afterRelayout) host.afterRelayout();
    return true;
}

void ICON_TIMER(FormHost& host) {
    if (QWidget* frame = dialogWidget(*host.frame)) frame->setWindowIcon(host.frameIcon);
    armTimer(TimerSlot::FrameIcon, kFrameIconPeriodMs, [&host] { ICON_TIMER(host); });
}

void stopFormTimers() {
    killTimer(TimerSlot::Relayout);
    killTimer(TimerSlot::FrameIcon);
}

}  // namespace vurn
