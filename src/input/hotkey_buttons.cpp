// FDVI_BUTTONS: the frame's hidden letter buttons, by what the frame shows.
//
//   shown             letters and what they press
//   the start page    D "&Dokumentation af Indtastning", I "&Indtastning etc.", E "Eksport"
//                     (only once the project base holds a user or a documentation record)
//   the table view    F "&Fra", T "&Til", E "&Enkelt post", O "Felt&opsætning", P "&Print",
//                     R "&Reset"; D, V, I and U show "FDVI-ukendt"
//   a group's page    F, D or V as the group's link button's letter: the jump along the link;
//                     U on a special page whose print button begins "Udskriv" or "&Udskriv"
#include "input/hotkey_buttons.h"

#include <QKeyEvent>
#include <QWidget>
#include <array>

#include "core/installed_state.h"
#include "entry/entry_context.h"
#include "entry/entry_services.h"
#include "input/click_handler.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "platform/message_loop.h"

namespace vurn {
namespace {

constexpr int kFirstHotkey = 1111;
constexpr std::array<Qt::Key, 10> kHotkeyLetters{Qt::Key_F, Qt::Key_D, Qt::Key_V, Qt::Key_T, Qt::Key_E,
                                                  Qt::Key_I, Qt::Key_O, Qt::Key_P, Qt::Key_R, Qt::Key_U};
constexpr int kStartDocumentation = 1020, kStartEntry = 1016, kStartExport = 30020;
constexpr int kTableStatus = 1153;

// The start page: "&D", "&I" and "&E" once there are project records.
void startPageHotkey(int controlId) {
    if (!entryState().AnyProjectRecords) return;
    DialogRecord& startPage = shellState().dialogs.startPage;
    if (controlId == 1112) VURN_SETUP(startPage, kStartDocumentation, CLICKED);
    if (controlId == 1116) VURN_SETUP(startPage, kStartEntry, CLICKED);
    if (controlId == 1115) VURN_APPLY(startPage, kStartExport, CLICKED);
}

// The table view: its buttons by their letters.
void tableViewHotkey(int controlId) {
    DialogRecord& table = shellState().dialogs.tableView;
    switch (controlId) {
        case 1111: SHOW_TABLE(table, 1053, CLICKED); break;
        case 1114: SHOW_TABLE(table, 1054, CLICKED); break;
        case 1115: SHOW_TABLE(table, 1058, CLICKED); break;
        case 1117: SHOW_TABLE(table, 3, CLICKED); break;
        case 1118: SHOW_TABLE(table, 1055, CLICKED); break;
        case 1119: SHOW_TABLE(table, 1161, CLICKED); break;
        default: setCaption(table, kTableStatus, "FDVI-ukendt"); break;
    }
}

// A special page's print button answers Alt+U: its caption is "&Udskriv", or, as the shipped
// definitions give it, the "B" button's own caption "Udskriv dokumentation" without the "&".
bool printsWithU(std::string_view caption) {
    if (!caption.empty() && caption.front() == '&') caption.remove_prefix(1);
    return !caption.empty() && caption.front() == 'U';
}

// A group's page: the link jump of a data group by its link button's letter, the print of a
// special page by "&U".
void groupPageHotkey(int g, int controlId) {
    const FormDefinition& form = formDefinition();
    if (g > form.groupCount) return;
    const std::string caption = fixedWidth(form.group(g).linkCaption, 2);
    int field = 0;
    if (g <= form.dataGroupCount) {
        const bool letterMatches = (controlId == 1111 && caption == "&F") || (controlId == 1112 && caption == "&D") ||
                                   (controlId == 1113 && caption == "&V");
        if (form.group(g).groupLink != 0 && letterMatches) field = 1;
    } else if (controlId == 1120 && printsWithU(form.group(g).linkCaption)) {
        const std::string& kinds = shellState().formWindows.buttonKind.at(g);
        const std::size_t printButton = kinds.find('B');
        field = printButton == std::string::npos || static_cast<int>(printButton) >= fieldCountOf(g)
                    ? 1
                    : static_cast<int>(printButton) + 1;
    }
    if (field == 0) return;
    installed<InputState>().PendingClick.kind = msg::WM_LBUTTONUP;
    deferFieldAction(g, field);
}

// Alt+letter anywhere in the frame's window, when no shown control took the letter (Qt gives a
// shown control's Alt letter to that control before the key reaches any widget). The message
// loop offers the letter here before its rule that an Alt letter in a field types nothing.
bool frameHotkey(QWidget& receiver, const QKeyEvent& key) {
    DialogRecord& frame = shellState().dialogs.frame;
    const QWidget* frameWidget = widgetOf(frame.window);
    if (frameWidget == nullptr || receiver.window() != frameWidget->window()) return false;
    for (std::size_t i = 0; i < kHotkeyLetters.size(); ++i) {
        if (key.key() != kHotkeyLetters.at(i)) continue;
        FDVI_BUTTONS(frame, kFirstHotkey + static_cast<int>(i), CLICKED);
        return true;
    }
    return false;
}

// The frame's keys last as long as this object.
class FrameHotkeys : public QObject {
public:
    FrameHotkeys() { setAltLetterHandler(frameHotkey); }
    ~FrameHotkeys() override { setAltLetterHandler(nullptr); }
};

}  // namespace

std::unique_ptr<QObject> installFrameHotkeys() { return std::make_unique<FrameHotkeys>(); }

void FDVI_BUTTONS(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind != CLICKED) return;
    const int g = entryState().currentGroup;
    if (g == 0) {
        startPageHotkey(controlId);
    } else if (g < 0) {
        tableViewHotkey(controlId);
    } else {
        groupPageHotkey(g, controlId);
    }
}

}  // namespace vurn
