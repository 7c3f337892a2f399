// CLICK_HANDLER: what a click starts and the click handler finishes 100 ms later, once the
// click's own mouse input is over (a menu or a dialog opened during the click would take the
// mouse from the button that is still being released).
#include "input/click_handler.h"

#include <QHeaderView>
#include <QListWidget>
#include <algorithm>
#include <filesystem>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d141.h"
#include "dialogs/d164.h"
#include "dialogs/d229.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/table/list_view_control.h"
#include "entry/table/table_state.h"
#include "input/input_state.h"
#include "input/pick_list.h"
#include "platform/file_dialogs.h"
#include "platform/message_loop.h"
#include "platform/popup_menu.h"
#include "platform/timers.h"
#include "store/store_state.h"

namespace vurn {
namespace {

constexpr int kClickMs = 100;
constexpr int kFirstItem = 1231, kSecondItem = 1232, kBackItem = 1233;

InputState& input() { return installed<InputState>(); }

bool inside(WindowHandle clicked, const QWidget* outer) {
    const QWidget* inner = widgetOf(clicked);
    return outer != nullptr && inner != nullptr && (outer == inner || outer->isAncestorOf(inner));
}

QPoint clickPoint(const PendingClickRecord& click) {
    const auto x = static_cast<std::int16_t>(click.point & 0xFFFF);
    const auto y = static_cast<std::int16_t>((click.point >> 16) & 0xFFFF);
    return {x, y};
}

// The popup line under the click: the line the list shows there; below the last line the last
// one, above the first the first. 0 when the popup shows no line.
int popupLineAt(const QListWidget& list, QPoint point) {
    const int lines = std::min(input().popupLineCount, list.count());
    if (lines <= 0) return 0;
    const QListWidgetItem* item = list.itemAt(point);
    if (item != nullptr) return std::clamp(list.row(item) + 1, 1, lines);
    return point.y() < 0 ? 1 : lines;
}

// Removes entry e of a remember list: the later entries move up, the last becomes blank.
void forgetEntry(RememberList& list, int entry) {
    for (int e = entry; e < kRememberEntries; ++e) list.at(e - 1) = list.at(e);
    list.back() = fixedWidth("", kRememberEntryWidth);
    input().NamesChanged = true;
}

// Right click on a line of the popup pick list: "Vælg:" puts the entry into the waiting field,
// "Slet:" removes it from its remember list.
void popupLineMenu(QListWidget& list, QPoint point) {
    InputState& state = input();
    const int line = popupLineAt(list, point);
    const int listNumber = state.currentRememberList;
    if (line == 0 || !RememberListSet::inRange(listNumber)) return;
    const int entry = state.PopupIndex.at(static_cast<std::size_t>(line));
    if (entry < 1 || entry > kRememberEntries) return;
    RememberList& remembered = state.RememberLists.at(listNumber);
    const std::string text(trimRight(remembered.at(entry - 1)));
    const WindowHandle popup = shellState().dialogs.rememberPopup.window;
    const QWidget* popupWidget = widgetOf(popup);
    const QPoint at = popupWidget != nullptr ? popupWidget->mapToGlobal(QPoint(0, 0)) : QPoint();
    const int chosen = trackPopupMenu(
        {{kFirstItem, "V\xE6lg:\t" + text}, {kSecondItem, "Slet:\t" + text}, {kBackItem, "Tilbage"}}, at, popup);
    if (chosen == kFirstItem && state.WaitingField != kNoWindow) {
        const WindowHandle field = state.WaitingField;
        setWindowText(field, text);
        state.LastField = setFocus(field);
        closePopup();
    } else if (chosen == kSecondItem) {
        closePopup();
        forgetEntry(remembered, entry);
    }
}

// Right click on the table view's column header: the menu of the column (no item acts yet).
void columnHeaderMenu(const QHeaderView& header, QPoint point) {
    const int column = header.logicalIndexAt(point);
    if (column < 0) return;
    const TableViewState& table = tableViewState();
    const int field = column < static_cast<int>(table.ColumnFields.size()) ? std::max(table.ColumnFields.at(column), 1) : 1;
    const int g = std::abs(entryState().currentGroup);
    if (g < 1 || g > formDefinition().groupCount || field > fieldCountOf(g)) return;
    std::string number = decimal(column);
    number = std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number;
    const std::string text =
        std::string(trimRight("kolonne nr." + number + ": " + formDefinition().field(g, field).label));
    const QPoint at = header.mapToGlobal(QPoint(point.x(), header.height()));
    trackPopupMenu({{kFirstItem, "S\xF8g i " + text}, {kSecondItem, "Sort\xE9r " + text}, {kBackItem, "Tilbage"}}, at,
                   shellState().dialogs.linkedRecords.window);
}

void rightClick(const PendingClickRecord& click) {
    if (auto* list = qobject_cast<QListWidget*>(dialogControl(shellState().dialogs.rememberPopup, dlg229::ListBox));
        list != nullptr && inside(click.window, list)) {
        const QWidget* clicked = widgetOf(click.window);
        popupLineMenu(*list, list->viewport()->mapFromGlobal(clicked->mapToGlobal(clickPoint(click))));
        return;
    }
    const WindowHandle header = LISTVIEW_GETHEADER(tableViewState().TableListView);
    if (auto* headerView = qobject_cast<QHeaderView*>(widgetOf(header)); headerView != nullptr && inside(click.window, headerView)) {
        const QWidget* clicked = widgetOf(click.window);
        columnHeaderMenu(*headerView, headerView->mapFromGlobal(clicked->mapToGlobal(clickPoint(click))));
    }
}

// "Sti": the data folder, by the database file the user points out: the transcription's file
// where it lies, or its name typed in a folder that has none yet. Only the folder is taken and
// no file is written, so the dialog asks nothing ("K1845.vdb findes allerede. Vil du erstatte
// den?" would promise a replacement that never comes).
void dataFolderPicker(int g, int f) {
    InputState& state = input();
    std::string chosen = state.ProposedBasePath;
    state.FileDialogBusy = true;
    SAVE_FILEW_O(kNoWindow, chosen, "Udpeg Datafolder ", "VURN_datafolder|*.vdb||");
    state.FileDialogBusy = false;
    if (isBlank(chosen)) return;
    std::string folder = std::filesystem::path(std::string(trimRight(chosen))).parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    entryState().DataFolder = folder;
    setFieldText(g, f, folder);
}

// The jump from group g to its linked group (child or parent), refused while a mandatory field
// of the record is empty: then the field is named and gets the focus.
void linkJump(StoreState& store, int g) {
    EntryState& entry = entryState();
    int missing = 0;
    if (!checkObligatoric(store, g, missing)) {
        entry.currentField = missing;
        input().LastField = focusWindow();
        reportMissingField(g, missing);
        return;
    }
    const int link = formDefinition().group(g).groupLink;
    int target = std::abs(link);
    int seq = store.cursors.at(g).seq;
    selectTabOf(target);
    CHANGETAB(shellState().dialogs.tabHost, dlg141::TabBar, SELCHANGE);
    int from = g;
    if (link > 0) {
        linkDown(store, from, target, seq);
    } else {
        linkUp(store, from, target, seq);
    }
    setupNavigation(store, entry.currentGroup);
}

// The deferred action of the button of field f of group g.
void deferredFieldAction(StoreState& store, int g, int f) {
    const FormDefinition& form = formDefinition();
    if (g < 1 || g > form.groupCount || f < 1 || f > fieldCountOf(g)) return;
    const std::string& kinds = shellState().formWindows.buttonKind.at(g);
    const GroupDefinition& group = form.group(g);
    const FieldDefinition& field = form.field(g, f);
    if (static_cast<std::size_t>(f) <= kinds.size() && kinds[static_cast<std::size_t>(f - 1)] == 'B') {
        std::string_view caption = group.linkCaption;
        if (!caption.empty() && caption.front() == '&') caption.remove_prefix(1);
        if (startsWith(caption, "Udskriv") && g == form.docGroup) {
            VURN_SETUP(shellState().dialogs.documentationPage, dlg164::OutputDok, CLICKED);
        }
    } else if (buttonWord(field.keyword) == "Sti") {
        dataFolderPicker(g, f);
    } else if (field.typeCode == "Tekst   ") {
        openRemarkEditor(fieldWindow(g, f), g, f);
    } else if (group.groupLink != 0) {
        linkJump(store, g);
    }
}

}  // namespace

void armClickHandler() { armTimer(TimerSlot::Click, kClickMs, CLICK_HANDLER); }

void deferFieldAction(int group, int field) {
    input().PendingClick.group = group;
    input().PendingClick.field = field;
    armClickHandler();
}

void CLICK_HANDLER() {
    const PendingClickRecord click = input().PendingClick;
    if (click.kind == msg::WM_RBUTTONDOWN) {
        rightClick(click);
    } else {
        deferredFieldAction(storeState(), click.group, click.field);
    }
    // A hotkey or a click that replaced the data-folder deferral leaves no picker to clear it.
    input().FileDialogBusy = false;
}

}  // namespace vurn
