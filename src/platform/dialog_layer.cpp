/*
 * Carries the program's numbered dialog calls over to Qt: a call finds its control by number in
 * the record's LayerDialog, and the widget's class and the selector decide what is read or
 * written. DLGLOAD comes first, because the calls on controls fail without its widget; callbacks
 * and values follow, then DLGRUNMODAL or DLGSHOWMODELESS sends INIT. Setters raise a count in the
 * record while they write. Closing sends DESTROY and hides the window but leaves the widget, so
 * its values can still be read until DLGRELEASE deletes it.
 */
#include "platform/dialog_layer.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "core/text.h"
#include "platform/dialog_templates.h"
#include "platform/layer_dialog.h"
#include "platform/qt_text.h"

namespace vurn {
namespace {

// How many ModalScope objects are alive: a modal dialog opened from another makes it 2, and it is
// 0 again when both have returned.
int g_modalDepth = 0;

// Changes made by the layer itself send no events: only what the user does reaches a callback.
class SuppressEvents {
public:
    explicit SuppressEvents(DialogRecord& r) : r_(r) { ++r_.eventsSuppressed; }
    ~SuppressEvents() { --r_.eventsSuppressed; }
    SuppressEvents(const SuppressEvents&) = delete;
    SuppressEvents& operator=(const SuppressEvents&) = delete;

private:
    DialogRecord& r_;
};

// Texts may come padded with blanks: "Name   " is shown, and compared with list entries, as
// "Name".
QString shownText(const std::string& text) { return toQString(trimRight(text)); }

// Entries of list boxes, combo boxes and tab controls, numbered from 1.
struct EntryList {
    QWidget* w;
    int count() const {
        if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
        if (auto* t = qobject_cast<QTabBar*>(w)) return t->count();
        if (auto* tw = qobject_cast<QTabWidget*>(w)) return tw->count();
        return 0;
    }
    QString text(int n) const {
        // Nothing selected reaches this as n = 0, and the null item of row -1 gives an empty text.
        if (auto* l = qobject_cast<QListWidget*>(w)) return l->item(n - 1) ? l->item(n - 1)->text() : QString();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->itemText(n - 1);
        if (auto* t = qobject_cast<QTabBar*>(w)) return t->tabText(n - 1);
        if (auto* tw = qobject_cast<QTabWidget*>(w)) return tw->tabText(n - 1);
        return {};
    }
    void append(const QString& s) const {
        if (auto* l = qobject_cast<QListWidget*>(w)) l->addItem(s);
        if (auto* c = qobject_cast<QComboBox*>(w)) c->addItem(s);
        if (auto* t = qobject_cast<QTabBar*>(w)) t->addTab(s);
        if (auto* tw = qobject_cast<QTabWidget*>(w)) tw->addTab(new QWidget, s);
    }
    // Writing past the end fills the gap with empty entries: with 2 entries, n = 5 appends three
    // and names the last. Ask isList() first, since for another widget count() stays 0 and the
    // loop would not end.
    void setText(int n, const QString& s) const {
        while (count() < n) append(QString());
        if (auto* l = qobject_cast<QListWidget*>(w)) l->item(n - 1)->setText(s);
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setItemText(n - 1, s);
        if (auto* t = qobject_cast<QTabBar*>(w)) t->setTabText(n - 1, s);
        if (auto* tw = qobject_cast<QTabWidget*>(w)) tw->setTabText(n - 1, s);
    }
    void removeLast() const {
        const int last = count() - 1;
        if (auto* l = qobject_cast<QListWidget*>(w)) delete l->takeItem(last);
        if (auto* c = qobject_cast<QComboBox*>(w)) c->removeItem(last);
        if (auto* t = qobject_cast<QTabBar*>(w)) t->removeTab(last);
        if (auto* tw = qobject_cast<QTabWidget*>(w)) {
            // removeTab() takes the page out but leaves it alive, so it is fetched before the
            // index goes and deleted afterwards.
            QWidget* page = tw->widget(last);
            tw->removeTab(last);
            delete page;
        }
    }
    void setCount(int n) const {
        if (auto* l = qobject_cast<QListWidget*>(w); l != nullptr && n == 0) {
            l->clear();
            return;
        }
        if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && n == 0) {
            c->clear();
            return;
        }
        while (count() > n) removeLast();
        while (count() < n) append(QString());
    }
    // 1-based selection, 0 = none.
    int selection() const {
        if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow() + 1;
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex() + 1;
        if (auto* t = qobject_cast<QTabBar*>(w)) return t->currentIndex() + 1;
        if (auto* tw = qobject_cast<QTabWidget*>(w)) return tw->currentIndex() + 1;
        return 0;
    }
    // Numbers outside 1..count() become -1: with 4 entries, 4 gives index 3, while 0 and 5 clear
    // the selection of a list or combo box. Tab controls ignore -1 and keep their current tab.
    void select(int n) const {
        const int index = (n >= 1 && n <= count()) ? n - 1 : -1;
        if (auto* l = qobject_cast<QListWidget*>(w)) l->setCurrentRow(index);
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(index);
        if (auto* t = qobject_cast<QTabBar*>(w)) t->setCurrentIndex(index);
        if (auto* tw = qobject_cast<QTabWidget*>(w)) tw->setCurrentIndex(index);
    }
    bool isList() const {
        return qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTabBar*>(w) ||
               qobject_cast<QTabWidget*>(w);
    }
};

// A caption's carriage return (the program's line break in button and static texts) is shown as a
// line break (shownLineBreaks), and read back as the carriage return.
QString withCarriageReturns(const QString& text) {
    QString read = text;
    return read.replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

// The first class that fits decides, so QPushButton has to stand before its base QAbstractButton,
// which would otherwise take push buttons too and bypass showButtonCaption. False means that the
// widget has no main text, as with a list box.
bool setMainText(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(shownLineBreaks(text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(shownLineBreaks(text));
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        showButtonCaption(push, shownLineBreaks(text));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(shownLineBreaks(text));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // findText() gives -1 for a text that is not in the list, which clears the choice; the
            // call still counts as done.
            c->setCurrentIndex(c->findText(text));
        }
    } else {
        return false;
    }
    return true;
}

bool getMainText(QWidget* w, QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        text = e->text();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        text = storedLineBreaks(m->toPlainText());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        text = withCarriageReturns(l->text());
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        text = withCarriageReturns(captionOf(push));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        text = withCarriageReturns(b->text());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        text = g->title();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        text = c->currentText();
    } else {
        return false;
    }
    return true;
}

// Range attributes of up-down controls, scroll bars, track bars and progress bars, read into
// *out or, when out is null, set to value.
template <typename Widget>
bool accessCommonRange(Widget* w, int selector, int* out, int value) {
    // out picks the direction, the caller's pair of member pointers the attribute. The function is
    // a template because spin boxes, progress bars and sliders share these member names but no
    // base class that declares them.
    auto access = [&](int (Widget::*getter)() const, void (Widget::*setter)(int)) {
        if (out != nullptr) {
            *out = (w->*getter)();
        } else {
            (w->*setter)(value);
        }
        return true;
    };
    switch (selector) {
        case kMainValue:
        // Set the range before the position: with a range of 0 to 99, a position of 150 becomes 99
        // in a slider or spin box, while a progress bar keeps its old value.
        case POSITION: return access(&Widget::value, &Widget::setValue);
        case RANGEMIN: return access(&Widget::minimum, &Widget::setMinimum);
        case RANGEMAX: return access(&Widget::maximum, &Widget::setMaximum);
        default: return false;
    }
}

bool accessRange(QWidget* w, int selector, int* out, int value = 0) {
    if (auto* s = qobject_cast<QSpinBox*>(w)) return accessCommonRange(s, selector, out, value);
    if (auto* p = qobject_cast<QProgressBar*>(w)) return accessCommonRange(p, selector, out, value);
    auto* a = qobject_cast<QAbstractSlider*>(w);
    if (a == nullptr) return false;
    auto step = [&](int (QAbstractSlider::*getter)() const, void (QAbstractSlider::*setter)(int)) {
        if (out != nullptr) {
            *out = (a->*getter)();
        } else {
            (a->*setter)(value);
        }
        return true;
    };
    auto* slider = qobject_cast<QSlider*>(w);
    switch (selector) {
        case PAGESTEP: return step(&QAbstractSlider::pageStep, &QAbstractSlider::setPageStep);
        case LINESTEP: return step(&QAbstractSlider::singleStep, &QAbstractSlider::setSingleStep);
        case TICKSTEP:
            if (slider == nullptr) return false;
            if (out != nullptr) {
                *out = slider->tickInterval();
            } else {
                slider->setTickInterval(value);
            }
            return true;
        default: return accessCommonRange(a, selector, out, value);
    }
}

void sendDialogEvent(DialogRecord& dialog, int eventKind) {
    if (dialog.widget) dialog.widget->dispatch(dialog.templateId, eventKind);
}

// DESTROY, then the window goes: hidden, its handle none. The widget and its values stay.
void destroyWindow(DialogRecord& dialog) {
    // A DESTROY callback that calls DLGCLOSE comes back here while the window handle is still set;
    // the flag keeps it from sending DESTROY again.
    if (dialog.destroying) return;
    dialog.destroying = true;
    sendDialogEvent(dialog, DESTROY);
    if (dialog.widget) dialog.widget->hide();
    dialog.window = kNoWindow;
    dialog.destroying = false;
}

}  // namespace

// An unknown template is refused before the release, so the dialog already in the record survives.
// A successful load drops the old callbacks, which is why they are registered after it.
bool DLGLOAD(int templateId, DialogRecord& dialog) {
    if (!hasDialogTemplate(templateId)) return false;
    DLGRELEASE(dialog);
    dialog.templateId = templateId;
    dialog.widget = new LayerDialog(dialog, templateId);
    return true;
}

// Callbacks are filed by control and event, and a second registration for the same pair replaces
// the first. kMainEvent is turned into the real event here, as registeredCallback does on lookup.
bool DLGSETCALLBACK(DialogRecord& dialog, int controlId, DialogCallback routine, int eventKind) {
    if (!dialog.widget) return false;
    if (controlId == dialog.templateId) {
        if (eventKind == kMainEvent) {
            dialog.callbacks[{controlId, INIT}] = routine;
            dialog.callbacks[{controlId, DESTROY}] = routine;
        } else {
            dialog.callbacks[{controlId, eventKind}] = routine;
        }
        return true;
    }
    if (dialog.widget->control(controlId) == nullptr) return false;
    const int kind = eventKind == kMainEvent ? dialog.widget->mainEventOf(controlId) : eventKind;
    dialog.callbacks[{controlId, kind}] = routine;
    return true;
}

bool DLGSETTEXT(DialogRecord& dialog, int controlId, const std::string& text, int selector) {
    QWidget* w = dialogControl(dialog, controlId);
    if (w == nullptr) return false;
    SuppressEvents quiet(dialog);
    const EntryList entries{w};
    const QString shown = shownText(text);
    // Tested before the entry numbers, so that APPEND is not mistaken for one whatever its value.
    if (selector == APPEND && entries.isList()) {
        entries.append(shown);
        return true;
    }
    if (selector > 0 && entries.isList()) {
        entries.setText(selector, shown);
        return true;
    }
    if (selector == SELECTION && entries.isList()) {
        // Entries written here have lost their trailing blanks as well, so "Jens   " finds "Jens".
        // Of equal entries the first is taken; without a match the old selection stays.
        for (int n = 1; n <= entries.count(); ++n) {
            if (entries.text(n) == shown) {
                entries.select(n);
                return true;
            }
        }
        return false;
    }
    return selector == kMainValue && setMainText(w, shown);
}

bool DLGGETTEXT(DialogRecord& dialog, int controlId, std::string& text, int selector) {
    QWidget* w = dialogControl(dialog, controlId);
    if (w == nullptr) return false;
    const EntryList entries{w};
    QString value;
    if (selector > 0 && entries.isList()) {
        if (selector > entries.count()) return false;
        value = entries.text(selector);
    } else if (selector == SELECTION && entries.isList()) {
        value = entries.text(entries.selection());
    } else if (selector != kMainValue || !getMainText(w, value)) {
        return false;
    }
    text = fromQString(value);
    return true;
}

bool DLGSETNUMBER(DialogRecord& dialog, int controlId, int value, int selector) {
    QWidget* w = dialogControl(dialog, controlId);
    if (w == nullptr) return false;
    SuppressEvents quiet(dialog);
    const EntryList entries{w};
    if (entries.isList()) {
        if (selector == ITEMCOUNT) {
            entries.setCount(std::max(0, value));
            return true;
        }
        if (selector == SELECTION || selector == kMainValue) {
            entries.select(value);
            return true;
        }
        return false;
    }
    return accessRange(w, selector, nullptr, value);
}

bool DLGGETNUMBER(DialogRecord& dialog, int controlId, int& value, int selector) {
    QWidget* w = dialogControl(dialog, controlId);
    if (w == nullptr) return false;
    const EntryList entries{w};
    if (entries.isList()) {
        if (selector == ITEMCOUNT) {
            value = entries.count();
            return true;
        }
        if (selector == SELECTION || selector == kMainValue) {
            value = entries.selection();
            return true;
        }
        return false;
    }
    return accessRange(w, selector, &value);
}

bool DLGSETFLAG(DialogRecord& dialog, int controlId, bool flag, int selector) {
    QWidget* w = dialogControl(dialog, controlId);
    if (w == nullptr || selector != kMainValue) return false;
    SuppressEvents quiet(dialog);
    auto* b = qobject_cast<QAbstractButton*>(w);
    // A checkable button takes the flag as its checked state; any other control, a plain push
    // button included, is enabled or disabled by it.
    if (b != nullptr && b->isCheckable()) {
        b->setChecked(flag);
    } else {
        w->setEnabled(flag);
    }
    return true;
}

bool DLGGETFLAG(DialogRecord& dialog, int controlId, bool& flag, int selector) {
    QWidget* w = dialogControl(dialog, controlId);
    if (w == nullptr || selector != kMainValue) return false;
    auto* b = qobject_cast<QAbstractButton*>(w);
    flag = (b != nullptr && b->isCheckable()) ? b->isChecked() : w->isEnabled();
    return true;
}

void DLGSETCAPTION(DialogRecord& dialog, const std::string& caption) {
    if (dialog.widget) dialog.widget->setWindowTitle(shownText(caption));
}

// Returns when the dialog has ended, with the result the callbacks left by DLGSETRESULT, 0 if they
// set none, or -1 if no dialog is loaded.
int DLGRUNMODAL(DialogRecord& dialog) {
    if (!dialog.widget) return -1;
    LayerDialog* d = dialog.widget;
    // Held until the return, so modalDepth() counts this run during INIT and DESTROY too, when the
    // dialog is not in exec().
    ModalScope modal;
    QWidget* owner = QApplication::activeWindow();
    if (owner == d) owner = nullptr;
    // Above the windows that stay on top (the image strip), as the message boxes and file
    // dialogs are: a modal dialog takes every key and click, so all of it must be in view.
    d->setParent(owner, Qt::Dialog | Qt::WindowStaysOnTopHint);
    d->setWindowModality(Qt::ApplicationModal);
    // Registered before INIT, so that the callback finds the handle in the record.
    dialog.window = registerWindow(d);
    dialog.result = 0;
    dialog.runningModal = true;
    // A request left from an earlier run would end this one before it is shown.
    d->clearEndRequest();
    sendDialogEvent(dialog, INIT);
    // An INIT callback may already have called DLGCLOSE; the dialog is then not shown at all.
    if (!d->endRequested() && dialog.widget) d->exec();
    // Cleared first: a DLGCLOSE from the DESTROY callback would otherwise ask a run to end that is
    // over already.
    dialog.runningModal = false;
    destroyWindow(dialog);
    // The record outlives its owner window: keep the dialog from being deleted with it.
    if (dialog.widget) dialog.widget->setParent(nullptr, Qt::Dialog);
    // Read after DESTROY, so that callback can still change it.
    return dialog.result;
}

bool DLGSHOWMODELESS(DialogRecord& dialog, int showCommand, WindowHandle parent) {
    if (!dialog.widget) return false;
    LayerDialog* d = dialog.widget;
    if (QWidget* p = widgetOf(parent)) {
        d->setParent(p, Qt::Widget);
        // A dialog inside a window stays where its template puts it (a QDialog would centre itself),
        // and paints its own background as a window does: one shown over another (the column
        // chooser over the table view) hides what lies under it.
        d->setAttribute(Qt::WA_Moved);
        d->setAutoFillBackground(true);
    } else {
        d->setParent(nullptr, Qt::Window);
    }
    dialog.window = registerWindow(d);
    // Sent before the window shows, so the callback can fill the controls unseen.
    sendDialogEvent(dialog, INIT);
    switch (showCommand) {
        case 0: break;
        case 2: d->showMinimized(); break;
        case 3: d->showMaximized(); break;
        default: d->show(); break;
    }
    return true;
}

void DLGSETRESULT(DialogRecord& dialog, int result) { dialog.result = result; }

// In a modal run this merely asks exec() to end: DLGRUNMODAL sends DESTROY once it is back from
// it, so the caller's code still runs with the window there. A modeless dialog is destroyed at
// once, and one without a window is left alone.
void DLGCLOSE(DialogRecord& dialog) {
    if (!dialog.widget) return;
    if (dialog.runningModal) {
        dialog.widget->endModalRun();
        return;
    }
    if (dialog.window != kNoWindow) destroyWindow(dialog);
}

// Sends no DESTROY; a modeless dialog that needs it is closed with DLGCLOSE first. A record with
// no dialog is fine, as deleting a null pointer does nothing, and result keeps its value.
void DLGRELEASE(DialogRecord& dialog) {
    delete dialog.widget.data();
    dialog.widget = nullptr;
    dialog.callbacks.clear();
    dialog.window = kNoWindow;
    dialog.templateId = 0;
    dialog.runningModal = false;
}

// Resolves kMainEvent as DLGSETCALLBACK does, save that for the dialog itself it gives the INIT
// routine, one of the two filed. nullptr: nothing registered or no dialog.
DialogCallback registeredCallback(const DialogRecord& dialog, int controlId, int eventKind) {
    if (!dialog.widget) return nullptr;
    int kind = eventKind;
    if (eventKind == kMainEvent) kind = controlId == dialog.templateId ? INIT : dialog.widget->mainEventOf(controlId);
    const auto it = dialog.callbacks.find({controlId, kind});
    return it == dialog.callbacks.end() ? nullptr : it->second;
}

QWidget* dialogControl(const DialogRecord& dialog, int controlId) {
    return dialog.widget ? dialog.widget->control(controlId) : nullptr;
}

QDialog* dialogWidget(const DialogRecord& dialog) { return dialog.widget.data(); }

int modalDepth() { return g_modalDepth; }

ModalScope::ModalScope() { ++g_modalDepth; }

ModalScope::~ModalScope() { --g_modalDepth; }

// The count covers runs whose window is not showing yet; the Qt queries add menus, open combo box
// lists and modal windows run without a ModalScope.
bool modalWindowOpen() {
    return modalDepth() > 0 || QApplication::activePopupWidget() != nullptr ||
           QApplication::activeModalWidget() != nullptr;
}

}  // namespace vurn
