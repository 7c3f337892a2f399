#include "entry/table/linked_records_list.h"

#include <QDialog>
#include <QWidget>
#include <algorithm>

#include "app/shell/shell_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d144.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_partner.h"
#include "entry/entry_state.h"
#include "entry/table/list_view_control.h"
#include "entry/table/table_state.h"
#include "store/block_io.h"
#include "store/field_packing.h"

namespace vurn {
namespace {
constexpr int kMaxShownLength = 200;
constexpr int kPixelsPerCharacter = 8;
constexpr int kMaxColumnWidth = 140;

// A column's heading from the field's label: its first 40 characters, after the first ":" when
// a second ":" follows it, cut at the (next) ":".
std::string subListHeading(const std::string& label) {
    std::string heading = fixedWidth(label, 40);
    const std::size_t first = heading.find(':');
    if (first != std::string::npos && heading.find(':', first + 1) != std::string::npos) {
        heading = std::string(trimLeft(heading.substr(first + 1)));
    }
    const std::size_t cut = heading.find(':');
    if (cut != std::string::npos) heading.resize(cut);
    return std::string(trimRight(heading));
}

int subListWidth(const std::string& heading, int fieldLength) {
    const int characters = std::max(static_cast<int>(heading.size()), fieldLength);
    return std::min(characters * kPixelsPerCharacter, kMaxColumnWidth);
}

void buildColumns(DialogRecord& dialog) {
    TableViewState& table = tableViewState();
    QWidget* listWidget = dialogControl(dialog, dlg144::SubList);
    table.SubListView = handleOf(listWidget);
    if (table.SubListView == kNoWindow && listWidget != nullptr) table.SubListView = registerWindow(listWidget);
    const WindowHandle list = table.SubListView;
    LISTVIEW_SETEXTENDEDLISTVIEWSTYLE(list, kStyleGridLines | kStyleFullRowSelect | kStyleOneClickActivate);
    table.SubListColumns.clear();
    // The window's widget outlives its closing: the columns of its last showing go first.
    while (LISTVIEW_DELETECOLUMN(list, 0)) {
    }
    LISTVIEW_INSERTCOLUMN(list, 0, {"", 2, ListViewAlign::Center});
    const int g = table.SubListGroup;
    if (g < 1 || g > kMaxGroups) return;
    const FormDefinition& def = formDefinition();
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        const FieldDefinition& field = def.field(g, f);
        const std::string heading = subListHeading(field.label);
        if (startsWith(field.keyword, "X-nr")) {
            const std::string first20 = fixedWidth(field.label, 20);
            DLGSETTEXT(dialog, dlg144::GaaTil, "G\xE5 til " + first20.substr(0, first20.find(' ')));
            table.SubListColumns.push_back(0);
            LISTVIEW_INSERTCOLUMN(list, static_cast<int>(table.SubListColumns.size()),
                                  {heading, subListWidth(heading, 4), ListViewAlign::Center});
        } else if (!startsWith(field.keyword, "Auto") && !startsWith(field.keyword, "Kopi") &&
                   !startsWith(field.keyword, "X") && field.fieldLength <= kMaxShownLength) {
            table.SubListColumns.push_back(f);
            LISTVIEW_INSERTCOLUMN(list, static_cast<int>(table.SubListColumns.size()),
                                  {heading, subListWidth(heading, field.fieldLength),
                                   field.fieldLength < 10 ? ListViewAlign::Center : ListViewAlign::Left});
        }
    }
}

// The list fills the dialog above a row of its two buttons, in the dialog's own coordinates as
// its template has them (a 230 high dialog: the list 196 high, the buttons at y 200): "Luk
// liste" at the left, "Gå til" at the right, each keeping its size. A window frame, whatever its
// size or whether the window has one yet, never moves the buttons onto the list's rows.
constexpr int kButtonRowHeight = 34;  // below the list: 4 above the buttons, 6 below them
constexpr int kButtonGap = 4;         // from the list's bottom edge to the buttons
constexpr int kCloseButtonLeft = 10;
constexpr int kGoToRightMargin = 8;

void layOut(DialogRecord& dialog) {
    QWidget* window = dialogWidget(dialog);
    QWidget* list = dialogControl(dialog, dlg144::SubList);
    if (window == nullptr || list == nullptr) return;
    const int width = window->width();
    const int listHeight = std::max(window->height() - kButtonRowHeight, 0);
    list->setGeometry(0, 0, width, listHeight);
    const int buttonsTop = listHeight + kButtonGap;
    if (QWidget* close = dialogControl(dialog, dlg144::LukListe)) close->move(kCloseButtonLeft, buttonsTop);
    if (QWidget* goTo = dialogControl(dialog, dlg144::GaaTil)) goTo->move(width - goTo->width() - kGoToRightMargin, buttonsTop);
}

// The chosen child's place in its run, from the selected row; unchanged without a selection.
void takeChoice() {
    TableViewState& table = tableViewState();
    const int row = LISTVIEW_GETNEXTITEM(table.SubListView, -1, kNextSelected);
    if (row >= 0 && row < static_cast<int>(table.SubListRowNumbers.size())) {
        entryState().LinkedRowChoice = table.SubListRowNumbers[static_cast<std::size_t>(row)];
    }
    table.SubListView = kNoWindow;
    table.SubListTitle = fixedWidth("Deleted", 100);
}

// One row of the list from a child post; the first refused cell ends the row with a warning.
void fillRow(WindowHandle list, const RecordBlock& post, const FieldValues& values) {
    const TableViewState& table = tableViewState();
    const int row = LISTVIEW_INSERTITEM(list, {LISTVIEW_GETITEMCOUNT(list), 0, ""});
    for (std::size_t c = 0; c < table.SubListColumns.size(); ++c) {
        const int f = table.SubListColumns[c];
        const std::string text = f == 0 ? fixedWidth(decimal(post.nrX()), 4) : values.at(f).substr(0, kMaxShownLength);
        if (!LISTVIEW_SETITEMTEXT(list, row, static_cast<int>(c) + 1, std::string(trim(text)))) {
            WARN("ListView problem");
            return;
        }
    }
}

}  // namespace

void INIT_SUBLIST(DialogRecord& dialog, int controlId, int eventKind) {
    (void)controlId;
    if (eventKind == INIT) {
        buildColumns(dialog);
        layOut(dialog);
    } else if (eventKind == SIZECHANGE) {
        layOut(dialog);
    } else if (eventKind == DESTROY) {
        takeChoice();
    }
}

void refreshLinkedRecords(StoreState& store) {
    DialogRecord& dialog = shellState().dialogs.linkedRecords;
    TableViewState& table = tableViewState();
    const int g = table.SubListGroup;
    if (dialog.window == kNoWindow || widgetOf(dialog.window) == nullptr || g < 2 || g > kMaxGroups) return;
    std::string caption = std::string(trim(formDefinition().group(g).groupTitle)) + " for";
    const std::int32_t parent = store.cursors.at(g - 1).currentPost;
    const BlockStore blocks = databaseBlocks(store.database);
    RecordBlock post;
    if (store.database.isOpen && blocks.isPostBlock(parent) && blocks.readPost(parent, post).ok()) {
        FieldValues values;
        std::int32_t valueCount = 0;
        unpackFields(post.textView(), formDefinition(), g - 1, store.database.formatLevel, post.seq(), values,
                     valueCount);
        appendNamingValues(caption, g, [&values](int f) { return std::string(trim(values.at(f))); });
    }
    table.SubListTitle = fixedWidth(caption, 100);
    showWindow(dialog.window, true);
    int shown = g;
    FILL_SUBLIST(store, shown);
}

void FILL_SUBLIST(StoreState& store, int& group) {
    TableViewState& table = tableViewState();
    const WindowHandle list = table.SubListView;
    DLGSETCAPTION(shellState().dialogs.linkedRecords, std::string(trim(table.SubListTitle)));
    LISTVIEW_DELETEALLITEMS(list);
    table.SubListRowNumbers.clear();
    const int g = group;
    OpenDatabase& db = store.database;
    if (list == kNoWindow || g < 2 || g > kMaxGroups || !db.isOpen) return;
    const std::int32_t parent = store.cursors.at(g - 1).currentPost;
    const BlockStore blocks = databaseBlocks(db);
    RecordBlock post;
    if (!blocks.isPostBlock(parent) || !blocks.readPost(parent, post).ok()) return;
    const FormDefinition& def = formDefinition();
    WalkGuard guard(blocks.last());
    FieldValues values;
    std::int32_t valueCount = 0;
    for (std::int32_t b = post.lkX(); blocks.isPostBlock(b) && guard.visit(b); b = post.next()) {
        if (!blocks.readPost(b, post).ok() || post.lkX() != parent) break;
        unpackFields(post.textView(), def, g, db.formatLevel, post.seq(), values, valueCount);
        table.SubListRowNumbers.push_back(post.nrX());
        fillRow(list, post, values);
    }
}

}  // namespace vurn
