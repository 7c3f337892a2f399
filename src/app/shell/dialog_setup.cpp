#include "app/shell/dialog_setup.h"

#include <QApplication>
#include <QWidget>
#include <initializer_list>

#include "app/help/help_window.h"
#include "app/form_windows/relayout.h"
#include "app/shell/frame.h"
#include "app/shell/page_layout.h"
#include "entry/entry_services.h"
#include "entry/navigation_row.h"
#include "entry/entry_state.h"
#include "core/installed_state.h"
#include "imagestrip/image_strip_services.h"
#include "input/hotkey_buttons.h"
#include "input/input_services.h"
#include "interchange/interchange_services.h"
#include "platform/program_icon.h"
#include "print/print_services.h"

namespace vurn {
namespace {

void wire(DialogRecord& dialog, std::initializer_list<int> controls, DialogCallback routine,
          int eventKind = kMainEvent) {
    for (int control : controls) DLGSETCALLBACK(dialog, control, routine, eventKind);
}

// Controls that the templates hold but that stay out of sight: the frame's Alt-letter buttons
// and its Cancel, Setup and Help Contents, and the like in the other dialogs.
void hideControls(DialogRecord& dialog, std::initializer_list<int> controls) {
    for (int control : controls) {
        if (QWidget* widget = dialogControl(dialog, control)) widget->hide();
    }
}

// The entry form's host: the frame, the tab host, the start page and the three special pages,
// the definition, the form's windows, the parts in use and the window font size. Each relayout
// lays out the start page and the table view too, and ends with the form type and the
// navigation row.
void setUpFormHost(ShellState& shell) {
    ShellDialogs& d = shell.dialogs;
    FormHost& host = shell.formHost;
    host.frame = &d.frame;
    host.tabHost = &d.tabHost;
    host.startPage = &d.startPage;
    host.userPage = &d.userPage;
    host.documentationPage = &d.documentationPage;
    host.importDocumentationPage = &d.importPanel;
    host.definition = &shell.definition;
    host.windows = &shell.formWindows;
    host.partInUse = &installed<EntryState>().PartInUse;
    host.winFontSize = &shell.WinFontSize;
    host.frameIcon = QApplication::windowIcon();
    host.layOutOtherPages = [&shell](int clientWidth, int clientHeight) {
        layOutStartPage(shell.dialogs.startPage, clientWidth, clientHeight, shell.WinFontSize);
        layOutTableView(shell.dialogs.tableView, clientWidth, clientHeight, shell.WinFontSize);
    };
    host.afterRelayout = afterFormRelayout;
}

}  // namespace

bool loadStartPage(ShellState& shell) {
    DialogRecord& page = shell.dialogs.startPage;
    if (!DLGLOAD(142, page)) return false;
    hideControls(page, {1018});
    wire(page, {142, 1019, 1109, 1020, 1016, 1151, 4}, VURN_SETUP);
    wire(page, {1105, 1104, 1103}, STATISTICS);
    wire(page, {30016, 30020, 30021, 30022, 30017}, VURN_APPLY);
    wire(page, {30018}, shell.seams.VURN_BACKUPLIST);
    wire(page, {3}, VURN_PRINT);
    return true;
}

bool DIALOG_SETUP(int showCommand, std::string_view iconName, ShellState& shell) {
    ShellDialogs& d = shell.dialogs;
    const NeighbourSeams& seams = shell.seams;

    // 1. The frame.
    if (!DLGLOAD(101, d.frame)) return false;
    hideControls(d.frame, {1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120, 2, 3, 30012});
    DLGSETFLAG(d.frame, 30012, false);
    wire(d.frame, {101}, VURN_SUB);
    wire(d.frame, {101}, VURN_SUB, SIZECHANGE);
    wire(d.frame, {2, 3, 30012, 1052, 1053, 1057, 1058, 1054, 1055, 1056, 1061, 1059, 1060, 1064}, VURN_APPLY);
    wire(d.frame, {1063}, VURN_APPLY, UPDATE);
    wire(d.frame, {1010}, AO_STRIP_SUB);
    wire(d.frame, {1065}, VURN_TABLE);
    wire(d.frame, {1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120}, FDVI_BUTTONS);
    shell.frameHotkeys = installFrameHotkeys();

    // 2. The user, transcriber and documentation pages, the import panel.
    if (!DLGLOAD(163, d.userPage) || !DLGLOAD(203, d.transcriber) || !DLGLOAD(164, d.documentationPage) ||
        !DLGLOAD(160, d.importPanel)) {
        return false;
    }
    hideControls(d.documentationPage, {1041});
    wire(d.importPanel, {160, 1172, 1168, 1159, 1161, 1160, 1169, 1176, 1167, 1171, 1059, 1060}, IMPORT_SETUP);

    // 3. Import rules, tab host, font size, about box.
    if (!DLGLOAD(186, d.importRules)) return false;
    wireRulesDialog(d.importRules);
    if (!DLGLOAD(141, d.tabHost)) return false;
    wire(d.tabHost, {141}, VURN_TABSETUP);
    wire(d.tabHost, {1006}, CHANGETAB);
    if (!DLGLOAD(197, d.windowFontSize) || !DLGLOAD(162, d.about)) return false;

    // 4. The remark editor, a window of its own, hidden.
    if (!DLGLOAD(138, d.remarkEditor)) return false;
    wire(d.remarkEditor, {138, 1, 2}, EDITOR_SUB);
    wire(d.remarkEditor, {1116}, EDITOR_SUB, CHANGE);
    if (!DLGSHOWMODELESS(d.remarkEditor, 0)) return false;
    installed<EntryState>().EditorOpen = false;

    // 5. The list, table, selection, backup, popup, parts, stop and help dialogs; the export
    // choices and the query; printing and the search dialogs; the image strip.
    if (!DLGLOAD(132, d.listChoice)) return false;
    wire(d.listChoice, {132}, VURN_LISTINIT);
    wire(d.listChoice, {1, 3, 1057}, VURN_SELECT);
    wire(d.listChoice, {1057}, VURN_SELECT, DBLCLICK);
    if (!DLGLOAD(145, d.smallList)) return false;
    wire(d.smallList, {145}, VURN_LISTINIT);
    wire(d.smallList, {1, 1057}, VURN_SELECT);
    wire(d.smallList, {1057}, VURN_SELECT, DBLCLICK);
    if (!DLGLOAD(157, d.logViewer)) return false;
    wire(d.logViewer, {1042}, VURN_APPLY);
    if (!DLGLOAD(144, d.linkedRecords)) return false;
    wire(d.linkedRecords, {144}, INIT_SUBLIST);
    wire(d.linkedRecords, {144}, INIT_SUBLIST, SIZECHANGE);
    wire(d.linkedRecords, {1063}, VURN_APPLY);
    if (!DLGLOAD(139, d.tableView)) return false;
    wire(d.tableView, {139}, INIT_TABLE);
    wire(d.tableView, {3, 1161, 1053, 1054, 1055, 1060, 1058}, SHOW_TABLE);
    if (!DLGLOAD(140, d.columnChooser)) return false;
    wire(d.columnChooser, {140}, INIT_TABLE);
    wire(d.columnChooser, {1127, 1126}, SHOW_SETUP, SELCHANGE);
    wire(d.columnChooser, {2, 3, 4, 5, 1152}, SHOW_SETUP);
    if (!DLGLOAD(223, d.selectionList)) return false;
    wire(d.selectionList, {223, 1, 4, 30016}, VURN_SELECT);
    wire(d.selectionList, {1057}, VURN_SELECT, DBLCLICK);
    if (!DLGLOAD(230, d.backupChoice)) return false;
    wire(d.backupChoice, {230}, seams.VURN_BACKUPINIT);
    wire(d.backupChoice, {1}, VURN_SELECT);
    wire(d.backupChoice, {1057}, VURN_SELECT, DBLCLICK);
    if (!DLGLOAD(229, d.rememberPopup)) return false;
    wire(d.rememberPopup, {1088}, VURN_MATCH, SELCHANGE);
    wire(d.rememberPopup, {1088}, VURN_MATCH);
    if (!DLGLOAD(231, d.partsChoice)) return false;
    hideControls(d.partsChoice, {2});
    wire(d.partsChoice, {231, 2, 1, 3}, SELECT_PARTS);
    if (!DLGLOAD(228, d.stopSetup)) return false;
    wire(d.stopSetup, {228, 30021, 1078, 1079, 1105, 1106}, STOP_SETUP);
    wire(d.stopSetup, {1087, 1086}, STOP_SETUP, SELCHANGE);
    if (!DLGLOAD(134, d.help)) return false;
    hideControls(d.help, {2});
    wire(d.help, {134}, HELP_INIT);
    if (!DLGLOAD(196, d.exportChoices) || !DLGLOAD(204, d.query)) return false;
    if (!DLGLOAD(192, d.printOptions)) return false;
    wire(d.printOptions, {192, 3}, VURN_PRINT);
    if (!DLGLOAD(156, d.printSetup)) return false;
    wire(d.printSetup, {156, 1208, 1209, 1210, 1211}, SETUPFONT_MM);
    if (!DLGLOAD(233, d.search)) return false;
    wire(d.search, {233}, SEARCH, INIT);
    wire(d.search, {30024, 30031, 30034, 30033, 1201}, SEARCH);
    wire(d.search, {1227, 1229}, SEARCH, CHANGE);
    if (!DLGLOAD(234, d.searchReplace)) return false;
    wire(d.searchReplace, {234}, SEARCH, INIT);
    wire(d.searchReplace, {30031, 30032, 30033, 1201, 2}, SEARCH);
    if (!DLGLOAD(232, d.imageStrip)) return false;
    hideControls(d.imageStrip, {2});
    wire(d.imageStrip, {232}, AO_STRIP_SUB);
    wire(d.imageStrip, {232}, AO_STRIP_SUB, SIZECHANGE);
    wire(d.imageStrip, {1008, 1018, 1017, 1027, 1026, 1224, 2}, AO_STRIP_SUB);

    // 6. The image strip, a window of its own, hidden.
    if (!DLGSHOWMODELESS(d.imageStrip, 0)) return false;

    // 7. The frame, shown; its INIT runs now, before any of the windows below exists.
    if (!DLGSHOWMODELESS(d.frame, showCommand)) return false;

    // 8. The program's icon, for the frame and every window after it (the icon timer of the
    // relayout sets it on the frame again). 9, the table view's image list, comes with the view.
    QApplication::setWindowIcon(programIcon(iconName));
    // 10. The hidden windows inside the frame; the tab host comes last, so that its INIT builds
    // the entry form into pages that exist.
    setUpFormHost(shell);
    for (DialogRecord* child : {&d.tableView, &d.startPage, &d.columnChooser, &d.userPage, &d.rememberPopup,
                                &d.documentationPage, &d.importPanel, &d.tabHost}) {
        if (!DLGSHOWMODELESS(*child, 0, shell.FrameWindow)) return false;
    }
    return true;
}

void releaseDialogs(ShellState& shell) {
    stopFormTimers();
    for (DialogRecord& page : shell.formWindows.groupPages) DLGRELEASE(page);
    ShellDialogs& d = shell.dialogs;
    for (DialogRecord* dialog :
         {&d.importRules, &d.printOptions, &d.printSetup, &d.columnChooser, &d.tableView, &d.linkedRecords, &d.about,
          &d.exportChoices, &d.imageStrip, &d.remarkEditor, &d.partsChoice, &d.help, &d.backupChoice,
          &d.rememberPopup, &d.stopSetup, &d.selectionList, &d.listChoice, &d.smallList, &d.logViewer,
          &d.importPanel, &d.documentationPage, &d.transcriber, &d.userPage, &d.startPage, &d.tabHost,
          &d.windowFontSize, &d.query, &d.search, &d.searchReplace, &d.frame}) {
        DLGRELEASE(*dialog);
    }
}

}  // namespace vurn
