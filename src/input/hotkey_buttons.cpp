// FDVI_BUTTONS: the frame's hidden letter buttons, by what the frame shows.
//
//   shown             letters and what they press
//   the start page    D "&Dokumentation af Indtastning", I "&Indtastning etc.", E "Eksport",
//                     each only while its button is enabled (a greyed "&Indtastning etc."
//                     names no documented transcription: its letter opens nothing)
//   the table view    F "&Fra", T "&Til", E "&Enkelt post", O "Felt&opsætning", P "&Print",
//                     R "&Reset"; D, V, I and U show "FDVI-ukendt"
//   a group's page    F, D or V as the group's link button's letter: the jump along the link;
//                     U on a special page whose print button begins "Udskriv" or "&Udskriv"
#include "input/hotkey_buttons.h"

#include <QKeyEvent>
#include <QWidget>
#include <array>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_dispatchers.h"
#include "entry/field_windows.h"
#include "input/click_handler.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "platform/dialog_layer.h"
#include "platform/message_loop.h"

namespace vurn {
namespace {
constexpr std::array<Qt::Key, 10> kHotkeyLetters{Qt::Key_F, Qt::Key_D, Qt::Key_V, Qt::Key_T, Qt::Key_E,
                                                  Qt::Key_I, Qt::Key_O, Qt::Key_P, Qt::Key_R, Qt::Key_U};

// The start page: "&D", "&I" and "&E" press their buttons as a click does, so only an enabled one.
void startPageHotkey(int controlId) {
    if (!entryState().AnyProjectRecords) return;
    DialogRecord& startPage = shellState().dialogs.startPage;
    const auto enabled = [&startPage](int button) {
        bool on = false;
        return DLGGETFLAG(startPage, button, on) && on;
    };
    if (controlId == dlg101::D && enabled(dlg142::DokumentationAfIndtastning)) {
        VURN_SETUP(startPage, dlg142::DokumentationAfIndtastning, CLICKED);
    }
    if (controlId == dlg101::I && enabled(dlg142::IndtastningEtc)) VURN_SETUP(startPage, dlg142::IndtastningEtc, CLICKED);
    if (controlId == dlg101::E && enabled(dlg142::Eksport)) VURN_APPLY(startPage, dlg142::Eksport, CLICKED);
}

// The table view: its buttons by their letters.
void tableViewHotkey(int controlId) {
    DialogRecord& table = shellState().dialogs.tableView;
    switch (controlId) {
        case dlg101::F: SHOW_TABLE(table, dlg139::Fra, CLICKED); break;
        case dlg101::T: SHOW_TABLE(table, dlg139::Til, CLICKED); break;
        case dlg101::E: SHOW_TABLE(table, dlg139::EnkeltPost, CLICKED); break;
        case dlg101::O: SHOW_TABLE(table, dlg139::Feltopsaetning, CLICKED); break;
        case dlg101::P: SHOW_TABLE(table, dlg139::Print, CLICKED); break;
        case dlg101::R: SHOW_TABLE(table, dlg139::Reset, CLICKED); break;
        default: setCaption(table, dlg139::StatusText, "FDVI-ukendt"); break;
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
        const bool letterMatches = (controlId == dlg101::F && caption == "&F") ||
                                   (controlId == dlg101::D && caption == "&D") ||
                                   (controlId == dlg101::V && caption == "&V");
        if (form.group(g).groupLink != 0 && letterMatches) field = 1;
    } else if (controlId == dlg101::U && printsWithU(form.group(g).linkCaption)) {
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

// "&<" and "&>" of the navigation row by their keys, Alt+< and Alt+>: also where the keyboard
// types the sign with Shift (Qt matches a button's Alt key only without it) and where the button
// is disabled on the first or last record (the command then stays on that record). 0: neither.
int navigationButtonOf(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Less || key.text() == QStringLiteral("<")) return dlg101::Previous;
    if (key.key() == Qt::Key_Greater || key.text() == QStringLiteral(">")) return dlg101::Next;
    return 0;
}

// Alt+letter anywhere in the frame's window, when no shown control took the letter (Qt gives a
// shown control's Alt letter to that control before the key reaches any widget). The message
// loop offers the letter here before its rule that an Alt letter in a field types nothing.
bool frameHotkey(QWidget& receiver, const QKeyEvent& key) {
    DialogRecord& frame = shellState().dialogs.frame;
    const QWidget* frameWidget = widgetOf(frame.window);
    if (frameWidget == nullptr || receiver.window() != frameWidget->window()) return false;
    if (const int button = navigationButtonOf(key); button != 0) {
        const QWidget* shown = dialogControl(frame, button);
        if (shown == nullptr || !shown->isVisible()) return false;
        VURN_APPLY(frame, button, CLICKED);
        return true;
    }
    for (std::size_t i = 0; i < kHotkeyLetters.size(); ++i) {
        if (key.key() != kHotkeyLetters.at(i)) continue;
        FDVI_BUTTONS(frame, dlg101::F + static_cast<int>(i), CLICKED);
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
