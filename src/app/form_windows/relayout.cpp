#include "app/form_windows/relayout.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "app/form_windows/field_windows.h"
#include "app/form_windows/form_fonts.h"
#include "app/form_windows/tab_host.h"
#include "dialogs/d101.h"
#include "dialogs/d160.h"
#include "platform/layer_dialog.h"
#include "platform/timers.h"

namespace vurn {
namespace {

// The frame's bottom row, left to right in the order of the template. The boxes whose text
// changes (the record number, the count, the status letter) grow with the font; the record number
// sits 3 pixels lower than the buttons. So at the large font "Tabe&l visning" is not cut and
// nothing covers the next control.
constexpr RowControl kBottomRowControls[] = {
    {dlg101::Post, RowWidth::Caption},     {dlg101::RecordNumber, RowWidth::Scaled}, {dlg101::Af, RowWidth::Caption},
    {dlg101::RecordCount, RowWidth::Scaled}, {dlg101::First, RowWidth::Caption},    {dlg101::Previous, RowWidth::Caption},
    {dlg101::Next, RowWidth::Caption},     {dlg101::Last, RowWidth::Caption},        {dlg101::Indsaet, RowWidth::Caption},
    {dlg101::Slet, RowWidth::Caption},     {dlg101::Ny, RowWidth::Caption},          {dlg101::Ret, RowWidth::Caption},
    {dlg101::Gem, RowWidth::Caption},      {dlg101::Tilbage, RowWidth::Caption},     {dlg101::TabelVisning, RowWidth::Caption},
    {dlg101::VisAO, RowWidth::Caption},    {dlg101::StatusLetter, RowWidth::Scaled}};
constexpr int kTemplateFontSize = 8;
constexpr int kRowCaptionPadding = 6;  // room beside a caption, which the template's widths give at size 8
// "Vis &AO" says "Skjul &AO" while the strip is shown, without a relayout: it has the room of both.
const QString kLongerStripCaption = QStringLiteral("Skjul &AO");

void moveControl(DialogRecord& dialog, int controlId, int x, int y, int width, int height) {
    if (QWidget* w = dialogControl(dialog, controlId)) w->setGeometry(x, y, width, height);
}

// A control at a new place, keeping its own width and height (or the height given).
void moveKeepingSize(DialogRecord& dialog, int controlId, int x, int y, int height = -1) {
    if (QWidget* w = dialogControl(dialog, controlId)) w->setGeometry(x, y, w->width(), height < 0 ? w->height() : height);
}

// The width a control of a row needs in its font; never less than in the template.
int rowControlWidth(QWidget* w, int controlId, RowWidth rule, const QRect& place, int fontSize) {
    int needed = place.width() * fontSize / kTemplateFontSize;
    if (rule == RowWidth::Caption) {
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            needed = unwrappedCaptionWidth(button) + kRowCaptionPadding;
            if (controlId == dlg101::VisAO) {
                needed = std::max(needed, unwrappedCaptionWidth(button, kLongerStripCaption) + kRowCaptionPadding);
            }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            needed = QFontMetrics(w->font()).horizontalAdvance(label->text()) + 2;
        }
    }
    return std::max(place.width(), needed);
}

void layOutBottomRow(DialogRecord& frame, int cw, int ch, int fontSize) {
    layOutControlRow(frame, kBottomRowControls, ch - 25, fontSize);
    if (QWidget* number = dialogControl(frame, dlg101::RecordNumber)) {
        // the number box grows upwards with its font
        const QRect place = templateGeometry(number);
        const int height = std::max(place.height(), QFontMetrics(number->font()).height() + 4);
        number->setGeometry(number->x(), ch - 22 - (height - place.height()), number->width(), height);
    }
    if (QWidget* stop = dialogControl(frame, dlg101::StopKontrol)) {
        const QRect place = templateGeometry(stop);
        stop->setFont(formFont(FormFontRole::Normal, fontSize));
        const int width = rowControlWidth(stop, dlg101::StopKontrol, RowWidth::Caption, place, fontSize);
        stop->setGeometry(cw - width - 4, ch - 25, width, place.height());
    }
}

// The rows of the panel's lists that stay in view however small the frame: the documentation's
// fields scroll first.
constexpr int kListRowsKept = 8;
// The documentation's fields in view at the least, in rows.
constexpr int kFieldRowsKept = 6;

// The command row from its places at the right edge, left to right: a control wider than its
// place (a long status such as "Exp1", a wide "Af&bryd") pushes the next one right instead of
// covering it, and the row then moves left as a whole to stay inside the page.
void layOutCommandRow(DialogRecord& page, int cw, int y) {
    const std::pair<int, int> places[] = {
        {dlg160::OK, cw - 225}, {dlg160::Afbryd, cw - 160}, {dlg160::Status, cw - 95}, {dlg160::Reset, cw - 70}};
    std::vector<std::pair<QWidget*, int>> row;
    int right = 0;
    for (const auto& [id, x] : places) {
        QWidget* w = dialogControl(page, id);
        if (w == nullptr) continue;
        const int at = row.empty() ? x : std::max(x, right + 4);
        row.emplace_back(w, at);
        right = at + w->width();
    }
    const int excess = std::max(0, right - (cw - 4));
    for (const auto& [w, x] : row) w->setGeometry(x - excess, y, w->width(), w->height());
}

// The row of the rule buttons from its first place, left to right: each button at least as wide
// as its caption on one line ("Opsæt regel" and "Drop last" would otherwise wrap inside a button
// of their template's width and lose a line), its caption shown again for the new width.
void layOutOptionRow(DialogRecord& page, int x, int y) {
    for (const int id : {dlg160::OpsaetRegel, dlg160::GemRegler, dlg160::Laenkning, dlg160::DropLast}) {
        auto* button = qobject_cast<QPushButton*>(dialogControl(page, id));
        if (button == nullptr) continue;
        const int width = std::max(button->width(), unwrappedCaptionWidth(button));
        button->setGeometry(x, y, width, button->height());
        showButtonCaption(button, captionOf(button));
        x += width + 4;
    }
}

// The import page (dialog 160): its own controls below the fields of the import documentation.
void layOutImportPage(FormHost& host, int cw, int ch) {
    const FormDefinition& def = *host.definition;
    DialogRecord* page = host.importDocumentationPage;
    const int g = def.importDocGroup;
    if (page == nullptr || dialogWidget(*page) == nullptr || g < 1 || g > static_cast<int>(host.windows->layout.size()) ||
        host.windows->waitingGroups.count(g) != 0) {
        return;
    }
    const GroupLayout& layout = host.windows->layout[static_cast<std::size_t>(g - 1)];
    if (layout.fields.empty()) return;
    const int s = usableFontSize(*host.winFontSize);
    const int rowH = 2 * s + 4;
    const int yn = layout.fields.back().y;
    const int xn = layout.fields.back().inputX;
    // The fields end at fieldsEnd; when the lists below them would get fewer than their rows,
    // the fields scroll in a shorter area and everything below moves up by the difference.
    const int fieldsEnd = yn + 2 * s + 4;
    const int below = (2 * s + 6) + (2 * s + 34) + kListRowsKept * rowH + 45;
    const int fieldsShown = std::clamp(ch - below, std::min(fieldsEnd, kFieldRowsKept * rowH), fieldsEnd);
    const int ya = fieldsShown;
    const int yb = ya + 2 * s + 6;
    const int yc = yb + 2 * s + 34;
    const int listWidth = 4 * cw / 7;
    dialogWidget(*page)->setGeometry(0, 0, cw, ch);
    QScrollArea* fields = importFieldsArea(dialogWidget(*page));
    const bool scrolls = fieldsShown < fieldsEnd;
    fields->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    fields->setGeometry(0, 0, cw, fieldsShown);
    fields->widget()->resize(cw - (scrolls ? fields->verticalScrollBar()->sizeHint().width() : 0), fieldsEnd);
    const int bottom = ch - 35;
    const std::pair<int, int> skipRow[] = {{dlg160::Skip, 20},    {dlg160::SkipCount, 45},  {dlg160::SkipCountSpin, 64},
                                           {dlg160::RecordS, 84}, {dlg160::Label1182, 235}, {dlg160::Records, 285}};
    for (const auto& [id, x] : skipRow) moveKeepingSize(*page, id, x, bottom, 16);
    moveKeepingSize(*page, dlg160::UdenFeltnavne, 134, bottom);
    layOutOptionRow(*page, 325, bottom);
    layOutCommandRow(*page, cw, bottom);
    moveKeepingSize(*page, dlg160::ImportFil, 20, ya, rowH);
    moveControl(*page, dlg160::ImportFileChoice, xn, ya + 1, cw - xn - 20, 2 * s + 2);
    moveKeepingSize(*page, dlg160::NaesteSkridt, 20, yb + 4, 2 * rowH);
    moveControl(*page, dlg160::Label1166, xn, yb + 4, cw - xn - 130, 2 * rowH);
    moveControl(*page, dlg160::Udfoer, cw - 120, yb + 4, 100, 20);
    moveControl(*page, dlg160::KunKonvertering, cw - 120, yb + 30, 100, 20);
    moveControl(*page, dlg160::List1157, 20, yc, listWidth, ch - yc - 45);
    moveControl(*page, dlg160::List1162, listWidth + 25, yc, cw - listWidth - 45, ch - yc - 45);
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

void layOutControlRow(DialogRecord& dialog, std::span<const RowControl> controls, int y, int winFontSize) {
    const int fontSize = usableFontSize(winFontSize);
    const QFont font = formFont(FormFontRole::Normal, fontSize);
    int right = 0;          // the right edge of the control before, as laid out
    int templateRight = 0;  // ... and in the template
    for (const auto& [id, rule] : controls) {
        QWidget* w = dialogControl(dialog, id);
        if (w == nullptr) continue;
        const QRect place = templateGeometry(w);
        w->setFont(font);
        const int x = std::max(place.x(), right + place.x() - templateRight);
        const int width = rowControlWidth(w, id, rule, place, fontSize);
        w->setGeometry(x, y, width, place.height());
        right = x + width;
        templateRight = place.x() + place.width();
    }
}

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
    layOutBottomRow(*host.frame, cw, ch, usableFontSize(*host.winFontSize));
    if (host.layOutOtherPages) host.layOutOtherPages(cw, ch);
    const KeptTexts kept = DESTROYALLWINDOWS(*host.windows);
    CREATEALLWINDOWS(host);
    frame->update();
    restoreTexts(*host.windows, kept);
    layOutImportPage(host, cw, ch);
    if (host.afterRelayout) host.afterRelayout();
    return true;
}

void layOutPagesMadeLater(FormHost& host) {
    const QWidget* frame = dialogWidget(*host.frame);
    if (frame == nullptr || frame->isMinimized()) return;
    if (host.layOutOtherPages) host.layOutOtherPages(frame->width(), frame->height());
    layOutImportPage(host, frame->width(), frame->height());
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
