// FDVI_BUTTONS: the frame's hidden letter buttons, by what the frame shows.
//
//   shown             letters and what they press
//   the start page    D "&Dokumentation af Indtastning", I "&Indtastning etc.", E "Eksport"
//                     (only once the project base holds a user or a documentation record)
//   the table view    F "&Fra", T "&Til", E "&Enkelt post", O "Felt&opsætning", P "&Print",
//                     R "&Reset"; D, V, I and U show "FDVI-ukendt"
//   a group's page    F, D or V as the group's link button's letter: the jump along the link;
//                     U on a special page whose link button is "&Udskriv": the print
#include "input/hotkey_buttons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <array>

#include "core/installed_state.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"
#include "entry/entry_services.h"
#include "input/click_handler.h"
#include "input/input_services.h"
#include "input/input_state.h"
#include "platform/message_loop.h"

namespace vurn {
namespace {
constexpr std::array<Qt::Key, 10> kHotkeyLetters{Qt::Key_F, Qt::Key_D, Qt::Key_V, Qt::Key_T, Qt::Key_E,
                                                 Qt::Key_I, Qt::Key_O, Qt::Key_P, Qt::Key_R, Qt::Key_U};

// The start page: "&D", "&I" and "&E" once there are project records.
void startPageHotkey(int controlId) {
    if (!entryState().AnyProjectRecords) return;
    DialogRecord& startPage = shellState().dialogs.startPage;
    if (controlId == 1112) VURN_SETUP(startPage, dlg142::DokumentationAfIndtastning, CLICKED);
    if (controlId == 1116) VURN_SETUP(startPage, dlg142::IndtastningEtc, CLICKED);
    if (controlId == 1115) VURN_APPLY(startPage, dlg142::Eksport, CLICKED);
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
        default:
            setCaption(table, dlg139::StatusText, "FDVI-ukendt");
            break;
    }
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
    } else if (controlId == 1120 && caption == "&U") {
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
// shown control's Alt letter to that control before the key reaches any widget).
class FrameHotkeys : public QObject {
public:
    explicit FrameHotkeys(DialogRecord& frame) : frame_(frame) { qApp->installEventFilter(this); }
    ~FrameHotkeys() override {
        if (qApp != nullptr) qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
        const QWidget* frame = widgetOf(frame_.window);
        if (frame == nullptr || static_cast<QWidget*>(watched)->window() != frame->window()) return false;
        for (std::size_t i = 0; i < kHotkeyLetters.size(); ++i) {
            if (key->key() != kHotkeyLetters.at(i)) continue;
            FDVI_BUTTONS(frame_, dlg101::F + static_cast<int>(i), CLICKED);
            return true;
        }
        return false;
    }

private:
    DialogRecord& frame_;
};

}  // namespace

std::unique_ptr<QObject> installFrameHotkeys(DialogRecord& frame) { return std::make_unique<FrameHotkeys>(frame); }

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
