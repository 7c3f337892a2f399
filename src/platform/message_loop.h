#pragma once
// The message loop's routing. The input filters of the entry form (the click filter, the
// mouse filter and the key filter) see the user's key and mouse input before any window does,
// as the message records they were written for: the window, the Windows message number, wParam,
// lParam, the time and the pointer position. A filter that returns true consumes the input:
// no window gets it (a consumed key types nothing). Input that no filter consumed goes on to
// its window as usual.
//
//   message                               first            then, if not consumed
//   WM_LBUTTONUP, WM_RBUTTONDOWN          click filter     mouse filter
//   WM_KEYDOWN                            key filter       -
//   any other of 0x0200..0x020A           mouse filter     -
//   (mouse move, the other button messages, double clicks, the wheel)
//
// No filter sees input while a modal dialog, a message box, a file dialog or a menu is open,
// nor keys pressed with Alt (without Ctrl), nor keys that have no Windows key code.
//
//   MessageRecord record;                            // the loop's one message record
//   MessageLoopFilter loop({CLICKON, CHECKMOUSEACTION, KEYCLICKACTION}, record);
//   QApplication::exec();
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <string>

#include "platform/window_handles.h"

class QKeyEvent;
class QWidget;

namespace vurn {

namespace msg {
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
// The button and key state in the wParam of mouse messages.
constexpr std::uintptr_t MK_LBUTTON = 0x0001;
constexpr std::uintptr_t MK_RBUTTON = 0x0002;
constexpr std::uintptr_t MK_SHIFT = 0x0004;
constexpr std::uintptr_t MK_CONTROL = 0x0008;
constexpr std::uintptr_t MK_MBUTTON = 0x0010;
}  // namespace msg

struct MessagePoint {
    int x = 0;
    int y = 0;
};

// The message record (MSG) the filters receive by reference.
struct MessageRecord {
    WindowHandle window = kNoWindow;  // key: the focus window; mouse: the window under the pointer
                                      // (a static text's dialog for the text); wheel: the focus window
    std::uint32_t message = 0;        // the Windows message number
    std::uintptr_t wParam = 0;        // key: the virtual-key code; mouse: MK_ flags; wheel: delta << 16 | MK_ flags
    std::intptr_t lParam = 0;         // key: repeat count 1, bit 30 set for a held key; mouse: client x | y << 16;
                                      // wheel: screen x | y << 16
    std::uint32_t time = 0;           // milliseconds, as the input event carries them
    MessagePoint point;               // the pointer position in screen pixels
};

using LoopFilter = bool (*)(MessageRecord& message);

struct LoopFilters {
    LoopFilter clickFilter = nullptr;  // CLICKON
    LoopFilter mouseFilter = nullptr;  // CHECKMOUSEACTION
    LoopFilter keyFilter = nullptr;    // KEYCLICKACTION
};

// Offers the message to the filters by the table above; true when one of them consumed it.
bool routeLoopMessage(MessageRecord& message, const LoopFilters& filters);

// The Windows virtual-key code of a Qt key (keypad: the key is on the numeric keypad); 0 for
// keys that have none. The + and - of the main keyboard are 0xBB and 0xBD, the keypad's 0x6B
// and 0x6D.
int virtualKeyOf(int qtKey, bool keypad);

// The key being routed, as the key filter reads it where a Windows program asks the system's
// key-state query and key-to-character translation: whether Shift, Ctrl and Alt are down, and
// the character the key types under the current keyboard layout (cp1252; empty when it types
// none or more than one). Valid while the key filter runs.
struct RoutedKeyState {
    bool shift = false;
    bool control = false;
    bool alt = false;
    std::string text;
};
const RoutedKeyState& routedKeyState();

// The frame's Alt-letter keys. An Alt letter (without Ctrl) that no shown control took is
// offered to this handler first; only when it does not take the key does the loop's rule apply
// that such a letter types nothing. Offered by the loop itself, so the order in which the
// handler and the loop were installed does not matter. nullptr: none.
using AltLetterHandler = bool (*)(QWidget& receiver, const QKeyEvent& key);
void setAltLetterHandler(AltLetterHandler handler);

// The application-wide filter: while it exists, every key and mouse input is turned into the
// message record and routed to the filters, once per input (Qt hands an input that a window
// ignores on to its parents; only the first delivery counts).
class MessageLoopFilter : public QObject {
    Q_OBJECT
public:
    MessageLoopFilter(const LoopFilters& filters, MessageRecord& record);
    ~MessageLoopFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the event is the one routed last, handed on to a parent.
    bool isHandedOn(const QWidget* receiver, const QEvent* event) const;

    LoopFilters filters_;
    MessageRecord& record_;
    QPointer<QWidget> lastReceiver_;  // the widget of the input routed last
    int lastType_ = 0;                // its event type
    std::uint64_t lastTime_ = 0;      // its time stamp
};

}  // namespace vurn
