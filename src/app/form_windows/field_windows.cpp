#include "app/form_windows/field_windows.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <algorithm>

#include "app/form_windows/form_fonts.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "platform/qt_text.h"
#include "platform/window_handles.h"

namespace vurn {
namespace {

QRect toQRect(const PixelRect& r) { return {r.x, r.y, std::max(0, r.width), std::max(0, r.height)}; }

// Registers a new child of the page and shows it (a page that is shown already does not show
// children added later by itself).
WindowHandle place(QWidget* w, const PixelRect& rect, const QFont& font) {
    w->setGeometry(toQRect(rect));
    w->setFont(font);
    w->show();
    return registerWindow(w);
}

// A static text as the classic form draws it: plain text from the top left of its box, on the
// page's own background, so that a frame's top line passing behind a label stops at it (the
// first label in a frame stands in the line like a group box's caption).
QLabel* staticText(QWidget* page, const std::string& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = new QLabel(toQString(text), page);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    return label;
}

WindowHandle makeButton(QWidget* page, const ButtonLayout& layout, const QFont& font, int controlId = 0) {
    auto* button = new QPushButton(toQString(layout.caption), page);
    // Enter in an edit of the page must never press a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(layout.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (controlId != 0) button->setObjectName(QStringLiteral("c%1").arg(controlId));
    return place(button, layout.rect, font);
}

WindowHandle makeFrame(QWidget* page, const PixelRect& rect) {
    auto* frame = new QFrame(page);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    // A frame surrounds fields: it must neither hide them nor take their clicks.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setGeometry(toQRect(rect));
    frame->show();
    frame->lower();
    return registerWindow(frame);
}

// A field's one-line edit. Left for another field it shows its value from the start: a value
// wider than the box ("Hans Jensen og Maren Olsdatter" in "Forældre" at the large font) is cut
// at its end, never at its beginning, as it would be with the cursor left after its last letter.
// A message box or a menu that takes the focus for a moment leaves the cursor where it was.
class FieldEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
            setCursorPosition(0);
        }
    }
};

WindowHandle makeInput(QWidget* page, const InputLayout& input, const QFont& font) {
    QWidget* w = nullptr;
    switch (input.kind) {
        case InputKind::None: return kNoWindow;
        case InputKind::Edit:
        case InputKind::Hidden: {
            auto* edit = new FieldEdit(page);
            edit->setMaxLength(kValueSize);
            w = edit;
            break;
        }
        case InputKind::MultiLineEdit: {
            auto* edit = new QPlainTextEdit(page);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setTabChangesFocus(true);
            w = edit;
            break;
        }
        case InputKind::Box:
        case InputKind::CentredBox:
        case InputKind::LinesBox: {
            const Qt::Alignment alignment = input.kind == InputKind::LinesBox   ? Qt::AlignLeft | Qt::AlignTop
                                            : input.kind == InputKind::CentredBox ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                                  : Qt::AlignLeft | Qt::AlignVCenter;
            QLabel* box = staticText(page, input.text, alignment);
            box->setFrameShape(QFrame::Box);
            box->setFrameShadow(QFrame::Plain);
            box->setIndent(2);
            w = box;
            break;
        }
    }
    if (input.controlId != 0) w->setObjectName(QStringLiteral("c%1").arg(input.controlId));
    const WindowHandle handle = place(w, input.rect, font);
    if (input.kind == InputKind::Hidden) w->hide();
    if (input.kind == InputKind::LinesBox) {
        // as many whole lines as its height holds: a further line is not shown cut in half
        const int frame = 2 * static_cast<QFrame*>(w)->frameWidth();
        const int lineSpacing = QFontMetrics(font).lineSpacing();
        w->resize(w->width(), std::max(1, (input.rect.height - frame) / lineSpacing) * lineSpacing + frame);
    }
    return handle;
}

void destroyWindow(WindowHandle& handle) {
    delete widgetOf(handle);
    handle = kNoWindow;
}

// The widget the focus is in, or goes back to when its window is active again.
bool hasFocusInItsWindow(QWidget* w) { return w->window()->focusWidget() == w; }

int cursorOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->cursorPosition();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return multi->textCursor().position();
    return -1;
}

void setCursorOf(QWidget* w, int position) {
    if (position < 0) return;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setCursorPosition(position);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor cursor = multi->textCursor();
        cursor.setPosition(std::min(position, multi->document()->characterCount() - 1));
        multi->setTextCursor(cursor);
    }
}

// What a group's layout gives besides windows: the kinds of its field buttons and its "L" code.
void recordGroupCodes(FormWindows& windows, const GroupLayout& layout) {
    const int g = layout.group;
    std::string kinds(kMaxFields, ' ');
    for (int f = 1; f <= static_cast<int>(layout.fields.size()); ++f) {
        kinds[static_cast<std::size_t>(f - 1)] = layout.field(f).buttonKind;
    }
    windows.buttonKind.at(g) = kinds;
    windows.L1.at(g) = layout.L1;
    windows.L2.at(g) = layout.L2;
}

// Where a group's windows go on its page: the import documentation's fields scroll in an area
// of their own (importFieldsArea).
QWidget* groupArea(const FormDefinition& def, int group, QWidget* page) {
    return group == def.importDocGroup ? importFieldsArea(page)->widget() : page;
}

}  // namespace

void setFieldLabel(FormWindows& windows, int group, int field, const std::string& text) {
    const WindowHandle label = windows.label.at(group).at(field);
    if (label == kNoWindow && windows.waitingGroups.count(group) != 0) {
        windows.waitingLabels[{group, field}] = text;
    } else {
        setWindowText(label, text);
    }
}

WindowHandle inputOfControl(const FormWindows& windows, int controlId) {
    const int group = (controlId - 5001) / 60;
    const int field = controlId - 5000 - 60 * group;
    if (group < 1 || group > kMaxGroups || field < 1 || field > kMaxFields) return kNoWindow;
    return windows.input.at(group).at(field);
}

std::pair<int, int> fieldOfInput(const FormWindows& windows, WindowHandle input) {
    if (input == kNoWindow) return {0, 0};
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int f = 1; f <= kMaxFields; ++f) {
            if (windows.input.at(g).at(f) == input) return {g, f};
        }
    }
    return {0, 0};
}

DialogRecord* pageOfGroup(const FormHost& host, int group) {
    const FormDefinition& def = *host.definition;
    if (group == def.userGroup) return host.userPage;
    if (group == def.docGroup) return host.documentationPage;
    if (group == def.importDocGroup) return host.importDocumentationPage;
    if (group < 1 || group > kMaxGroupPages) return nullptr;
    return &host.windows->groupPages.at(group);
}

void buildGroupWindows(FormWindows& windows, const GroupLayout& layout, QWidget* page, int fontSize) {
    const int g = layout.group;
    const QFont normal = formFont(FormFontRole::Normal, fontSize);
    const QFont bold = formFont(FormFontRole::Bold, fontSize);
    page->setGeometry(toQRect(layout.pane));
    windows.title.at(g) = place(staticText(page, layout.titleText, Qt::AlignHCenter | Qt::AlignTop), layout.title,
                                formFont(FormFontRole::Title, fontSize));
    const int fieldCount = static_cast<int>(layout.fields.size());
    for (int f = 1; f <= fieldCount; ++f) {
        const FieldLayout& fl = layout.field(f);
        if (fl.heading) windows.heading.at(g).at(f) = place(staticText(page, fl.headingText), *fl.heading, bold);
        if (fl.frame) windows.frame.at(g).at(f) = makeFrame(page, *fl.frame);
        if (fl.label) {
            windows.label.at(g).at(f) = place(staticText(page, fl.labelText), *fl.label, fl.labelBold ? bold : normal);
        }
    }
    if (layout.linkButton) {
        // The link button carries the id of the frame's hidden "&F", whose Alt+F jumps along the link.
        windows.linkButton.at(g) = makeButton(page, *layout.linkButton, normal, dlg101::F);
        showWindow(windows.linkButton.at(g), false);
    }
    for (int f = 1; f <= fieldCount; ++f) {
        const FieldLayout& fl = layout.field(f);
        const bool buttonBeforeInput = fl.letter == 'M' || fl.letter == 'L';
        if (fl.button && buttonBeforeInput) windows.button.at(g).at(f) = makeButton(page, *fl.button, normal);
        windows.input.at(g).at(f) = makeInput(page, fl.input, normal);
        if (fl.mark) windows.mark.at(g).at(f) = place(staticText(page, "*"), *fl.mark, normal);
        if (fl.button && !buttonBeforeInput) windows.button.at(g).at(f) = makeButton(page, *fl.button, normal);
    }
    if (layout.endFrame) windows.endFrame.at(g) = makeFrame(page, *layout.endFrame);
    recordGroupCodes(windows, layout);
}

void destroyGroupWindows(FormWindows& windows, int group, KeptTexts& kept) {
    for (int f = 1; f <= kMaxFields; ++f) {
        for (FieldWindows* table : {&windows.heading, &windows.label, &windows.mark, &windows.frame, &windows.button}) {
            destroyWindow(table->at(group).at(f));
        }
        WindowHandle& input = windows.input.at(group).at(f);
        if (QWidget* w = widgetOf(input)) {
            kept.texts[{group, f}] = windowText(input);
            if (hasFocusInItsWindow(w)) {
                kept.focusGroup = group;
                kept.focusField = f;
                kept.cursorPosition = cursorOf(w);
                // The focus waits on the page, so that no other field receives it meanwhile.
                w->parentWidget()->setFocus();
            }
        }
        destroyWindow(input);
    }
    destroyWindow(windows.title.at(group));
    destroyWindow(windows.linkButton.at(group));
    destroyWindow(windows.endFrame.at(group));
    windows.buttonKind.at(group) = std::string(kMaxFields, ' ');
    windows.L1.at(group) = 0;
    windows.L2.at(group) = 0;
}

void restoreTexts(const FormWindows& windows, const KeptTexts& kept) {
    for (const auto& [place, text] : kept.texts) {
        const WindowHandle input = windows.input.at(place.first).at(place.second);
        if (input != kNoWindow) setWindowText(input, text);
    }
    if (kept.focusGroup == 0) return;
    const WindowHandle focus = windows.input.at(kept.focusGroup).at(kept.focusField);
    if (QWidget* w = widgetOf(focus)) {
        setFocus(focus);
        setCursorOf(w, kept.cursorPosition);
    }
}

void CREATEALLWINDOWS(FormHost& host) {
    FormWindows& windows = *host.windows;
    FormDefinition& def = *host.definition;
    const int fontSize = usableFontSize(*host.winFontSize);
    if (host.startPage != nullptr) {
        if (QWidget* title = dialogControl(*host.startPage, dlg142::START))
            title->setFont(formFont(FormFontRole::Title, fontSize));
    }
    QWidget* frame = dialogWidget(*host.frame);
    if (frame == nullptr) return;
    windows.groupId = makeGroupIds(def);
    windows.headerTemplate = makeHeaderTemplate(def, windows.groupId);
    windows.layout = layOutForm(def, {frame->width(), frame->height(), fontSize}, FormTextMeasurer(fontSize));
    const bool dataPagesLater = host.dataPagesLater;
    host.dataPagesLater = false;
    // a group whose page the start makes later still waits for it
    const std::set<int> waitedBefore = std::move(windows.waitingGroups);
    windows.waitingGroups.clear();
    windows.waitingLabels.clear();
    for (const GroupLayout& layout : windows.layout) {
        const int g = layout.group;
        for (const std::string& warning : layout.warnings) WARN(warning);
        DialogRecord* page = pageOfGroup(host, g);
        if (page == nullptr) continue;
        QWidget* pageWidget = dialogWidget(*page);
        const bool pageLater = pageWidget == nullptr && (dataPagesLater || waitedBefore.count(g) != 0);
        if (pageWidget == nullptr && !pageLater) continue;
        if (pageLater || (dataPagesLater && !isSpecialGroup(def, g))) {
            windows.waitingGroups.insert(g);
            recordGroupCodes(windows, layout);
        } else {
            buildGroupWindows(windows, layout, groupArea(def, g, pageWidget), fontSize);
        }
        if (!layout.linkCaptionFromButton.empty()) {
            def.group(layout.group).linkCaption = fixedWidth(layout.linkCaptionFromButton, 40);
        }
    }
}

void buildWaitingDataPages(FormHost& host) {
    FormWindows& windows = *host.windows;
    const FormDefinition& def = *host.definition;
    const int fontSize = usableFontSize(*host.winFontSize);
    for (const GroupLayout& layout : windows.layout) {
        const int g = layout.group;
        if (windows.waitingGroups.count(g) == 0) continue;
        DialogRecord* page = pageOfGroup(host, g);
        QWidget* pageWidget = page == nullptr ? nullptr : dialogWidget(*page);
        if (pageWidget == nullptr) continue;
        buildGroupWindows(windows, layout, groupArea(def, g, pageWidget), fontSize);
        windows.waitingGroups.erase(g);
    }
    for (auto it = windows.waitingLabels.begin(); it != windows.waitingLabels.end();) {
        const auto [group, field] = it->first;
        if (windows.waitingGroups.count(group) != 0) {
            ++it;
            continue;
        }
        setWindowText(windows.label.at(group).at(field), it->second);
        it = windows.waitingLabels.erase(it);
    }
}

QScrollArea* importFieldsArea(QWidget* page) {
    const QString name = QStringLiteral("importFields");
    if (auto* area = page->findChild<QScrollArea*>(name, Qt::FindDirectChildrenOnly)) return area;
    auto* area = new QScrollArea(page);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(new QWidget);
    area->lower();
    area->show();
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now != nullptr && area->widget()->isAncestorOf(now)) area->ensureWidgetVisible(now);
    });
    return area;
}

KeptTexts DESTROYALLWINDOWS(FormWindows& windows) {
    KeptTexts kept;
    for (int g = 1; g <= kMaxGroups; ++g) destroyGroupWindows(windows, g, kept);
    return kept;
}

}  // namespace vurn
