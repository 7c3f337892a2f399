#pragma once
// The dialog layer: every window of the programs except the per-field controls of the entry
// form is a dialog built from a template, and the program reaches it only through these
// operations. A DialogRecord is loaded once at start, shown or run any number of times and
// released at shutdown; it keeps its controls' values whether or not its window is shown, so
// an owner can set values before a run and read them after it.
//
//   DialogRecord query;
//   DLGLOAD(204, query);
//   DLGSETTEXT(query, 1160, "Navn p\xE5 udtrækket");
//   if (DLGRUNMODAL(query) == 1) DLGGETTEXT(query, 1161, answer);   // OK ends with its id, 1
//
// Events reach the callbacks registered per (control, event kind); an event is sent only for
// what the user did, never for a value the program set (a DLGSETTEXT fires no CHANGE).
// In a modal run a push button without a callback of its own ends the run with its control id;
// Esc and the close box press control 2 (its callback, or the end of the run with 2).
#include <QPointer>
#include <map>
#include <string>
#include <utility>

#include "platform/window_handles.h"

class QDialog;
class QWidget;

namespace vurn {

// Event kinds: the third argument of every callback.
enum EventKind : int {
    INIT = 0,
    CLICKED = -4,
    CHANGE = -6,
    SELCHANGE = -10,
    DBLCLICK = -14,
    DESTROY = -15,
    UPDATE = -19,
    SIZECHANGE = -24,
};

// Attribute selectors: the optional last argument of the get and set operations. kMainValue
// (the default) is the control's main value; a positive number is entry n of a list.
enum Selector : int {
    kMainValue = 0,
    SELECTION = -5,
    RANGEMAX = -8,
    POSITION = -9,
    PAGESTEP = -11,
    LINESTEP = -12,
    ITEMCOUNT = -13,
    RANGEMIN = -16,
    TICKSTEP = -17,
    APPEND = -21,
};

// Registered without an event kind, a callback gets the control's main event.
constexpr int kMainEvent = 1;

struct DialogRecord;
using DialogCallback = void (*)(DialogRecord& dialog, int controlId, int eventKind);

class LayerDialog;

// Not copyable: the built dialog calls back into its record, which stays where it was loaded.
struct DialogRecord {
    DialogRecord() = default;
    DialogRecord(const DialogRecord&) = delete;
    DialogRecord& operator=(const DialogRecord&) = delete;

    int templateId = 0;                 // the template the record was loaded from; 0 = not loaded
    WindowHandle window = kNoWindow;    // the dialog's window while it is shown (modal or modeless)
    std::map<std::pair<int, int>, DialogCallback> callbacks;  // (control id, event kind) -> routine
    int result = 0;                     // what the current or last modal run returns
    bool runningModal = false;          // a DLGRUNMODAL of this record is on the stack
    bool destroying = false;            // the DESTROY callback is running (a DLGCLOSE in it is a no-op)
    int eventsSuppressed = 0;           // > 0 while the layer itself changes control values
    QPointer<LayerDialog> widget;       // the built template; lives from DLGLOAD to DLGRELEASE
};

bool DLGLOAD(int templateId, DialogRecord& dialog);
// controlId: a control of the dialog, or the template id for the dialog's own events (INIT and
// DESTROY without a kind; SIZECHANGE with it). eventKind kMainEvent: the control's main event.
bool DLGSETCALLBACK(DialogRecord& dialog, int controlId, DialogCallback routine, int eventKind = kMainEvent);
bool DLGSETTEXT(DialogRecord& dialog, int controlId, const std::string& text, int selector = kMainValue);
bool DLGGETTEXT(DialogRecord& dialog, int controlId, std::string& text, int selector = kMainValue);
bool DLGSETNUMBER(DialogRecord& dialog, int controlId, int value, int selector = kMainValue);
bool DLGGETNUMBER(DialogRecord& dialog, int controlId, int& value, int selector = kMainValue);
bool DLGSETFLAG(DialogRecord& dialog, int controlId, bool flag, int selector = kMainValue);
bool DLGGETFLAG(DialogRecord& dialog, int controlId, bool& flag, int selector = kMainValue);
void DLGSETCAPTION(DialogRecord& dialog, const std::string& caption);
// Runs the dialog modally (owned by the active window) and returns its result.
int DLGRUNMODAL(DialogRecord& dialog);
// Shows the dialog modelessly: embedded in the parent window when one is given, else as a
// window of its own; showCommand 0 creates it hidden. INIT runs before this returns.
bool DLGSHOWMODELESS(DialogRecord& dialog, int showCommand, WindowHandle parent = kNoWindow);
void DLGSETRESULT(DialogRecord& dialog, int result);
// Ends a modal run, or closes a modeless dialog's window (DESTROY runs).
void DLGCLOSE(DialogRecord& dialog);
void DLGRELEASE(DialogRecord& dialog);

// The routine registered for the event of a control, resolved as DLGSETCALLBACK resolves it:
// kMainEvent is the control's main event, and INIT for the dialog's own id. nullptr when none.
DialogCallback registeredCallback(const DialogRecord& dialog, int controlId, int eventKind = kMainEvent);

// The control's widget (nullptr when the dialog has no such control), for the few places that
// need the widget itself (the list-view wrappers, the field windows' parent).
QWidget* dialogControl(const DialogRecord& dialog, int controlId);
// The dialog's top widget while the record is loaded.
QDialog* dialogWidget(const DialogRecord& dialog);

// Number of modal runs, message boxes and file dialogs open now: the input filters stay silent
// while it is above 0.
int modalDepth();
// Kept by everyone who runs a modal loop of their own (message boxes, file dialogs).
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};
// True while a modal dialog, a message box, a file dialog or a menu is open: it owns the user's
// keys and mouse (Qt gives none to the windows under it), and the input filters stay silent.
bool modalWindowOpen();

}  // namespace vurn
