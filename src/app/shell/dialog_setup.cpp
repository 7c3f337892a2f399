#include "app/shell/dialog_setup.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <initializer_list>

#include "app/help/help_window.h"
#include "app/form_windows/relayout.h"
#include "app/shell/frame.h"
#include "app/shell/page_layout.h"
#include "dialogs/d101.h"
#include "dialogs/d132.h"
#include "dialogs/d134.h"
#include "dialogs/d138.h"
#include "dialogs/d139.h"
#include "dialogs/d140.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "dialogs/d144.h"
#include "dialogs/d145.h"
#include "dialogs/d156.h"
#include "dialogs/d157.h"
#include "dialogs/d160.h"
#include "dialogs/d162.h"
#include "dialogs/d163.h"
#include "dialogs/d164.h"
#include "dialogs/d186.h"
#include "dialogs/d192.h"
#include "dialogs/d196.h"
#include "dialogs/d197.h"
#include "dialogs/d203.h"
#include "dialogs/d204.h"
#include "dialogs/d223.h"
#include "dialogs/d228.h"
#include "dialogs/d229.h"
#include "dialogs/d230.h"
#include "dialogs/d231.h"
#include "dialogs/d232.h"
#include "dialogs/d233.h"
#include "dialogs/d234.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_dispatchers.h"
#include "entry/remark_editor.h"
#include "entry/statistics.h"
#include "entry/stop_setup.h"
#include "entry/table/linked_records_list.h"
#include "entry/table/table_view.h"
#include "entry/entry_state.h"
#include "entry/import/import_panel.h"
#include "core/installed_state.h"
#include "imagestrip/image_strip_services.h"
#include "input/hotkey_buttons.h"
#include "input/input_services.h"
#include "interchange/interchange_services.h"
#include "platform/list_tab_stops.h"
#include "platform/program_icon.h"
#include "platform/timers.h"
#include "print/print_services.h"

namespace vurn {
namespace {

constexpr int kRememberPopupTabStop = 10;  // dialog units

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
    if (!DLGLOAD(dlg142::Template, page)) return false;
    hideControls(page, {dlg142::VisHjaelpIBobler});
    wire(page,
         {dlg142::Template, dlg142::Brugerdata, dlg142::OmVURN, dlg142::DokumentationAfIndtastning,
          dlg142::IndtastningEtc, dlg142::Korrektur, dlg142::Fontstoerrelse},
         VURN_SETUP);
    wire(page, {dlg142::OversigtBrugere, dlg142::OversigtDokumentation, dlg142::Statistik}, STATISTICS);
    wire(page, {dlg142::Import, dlg142::Eksport, dlg142::GenerelHjaelp, dlg142::VisLogfilen, dlg142::AfslutProgrammet},
         VURN_APPLY);
    wire(page, {dlg142::Sikkerhedskopier}, shell.seams.VURN_BACKUPLIST);
    wire(page, {dlg142::PrinterFontsMm}, VURN_PRINT);
    return true;
}

bool DIALOG_SETUP(int showCommand, std::string_view iconName, ShellState& shell) {
    ShellDialogs& d = shell.dialogs;

    // 1. The frame.
    if (!DLGLOAD(dlg101::Template, d.frame)) return false;
    hideControls(d.frame, {dlg101::F, dlg101::D, dlg101::V, dlg101::T, dlg101::E, dlg101::I, dlg101::O, dlg101::P,
                           dlg101::R, dlg101::U, dlg101::Cancel, dlg101::Setup, dlg101::HelpContents});
    DLGSETFLAG(d.frame, dlg101::HelpContents, false);
    wire(d.frame, {dlg101::Template}, VURN_SUB);
    wire(d.frame, {dlg101::Template}, VURN_SUB, SIZECHANGE);
    wire(d.frame,
         {dlg101::Cancel, dlg101::Setup, dlg101::HelpContents, dlg101::First, dlg101::Previous, dlg101::Next,
          dlg101::Last, dlg101::Indsaet, dlg101::Slet, dlg101::Ny, dlg101::Ret, dlg101::Gem, dlg101::Tilbage,
          dlg101::StopKontrol},
         VURN_APPLY);
    wire(d.frame, {dlg101::RecordNumber}, VURN_APPLY, UPDATE);
    wire(d.frame, {dlg101::VisAO}, AO_STRIP_SUB);
    wire(d.frame, {dlg101::TabelVisning}, VURN_TABLE);
    wire(d.frame,
         {dlg101::F, dlg101::D, dlg101::V, dlg101::T, dlg101::E, dlg101::I, dlg101::O, dlg101::P, dlg101::R, dlg101::U},
         FDVI_BUTTONS);
    shell.frameHotkeys = installFrameHotkeys();

    // 2. The user and documentation pages.
    if (!DLGLOAD(dlg163::Template, d.userPage) || !DLGLOAD(dlg164::Template, d.documentationPage)) return false;
    hideControls(d.documentationPage, {dlg164::OutputDok});

    // 3. The tab host.
    if (!DLGLOAD(dlg141::Template, d.tabHost)) return false;
    wire(d.tabHost, {dlg141::Template}, VURN_TABSETUP);
    wire(d.tabHost, {dlg141::TabBar}, CHANGETAB);

    // 4. The frame, shown; its INIT runs now, before any of the windows below exists.
    if (!DLGSHOWMODELESS(d.frame, showCommand)) return false;

    // 5. The program's icon, for the frame and every window after it (the icon timer of the
    // relayout sets it on the frame again).
    QApplication::setWindowIcon(programIcon(iconName));
    // 6. The pages inside the frame; the tab host comes last, so that its INIT builds the entry
    // form into pages that exist.
    setUpFormHost(shell);
    for (DialogRecord* child : {&d.startPage, &d.userPage, &d.documentationPage, &d.tabHost}) {
        if (!DLGSHOWMODELESS(*child, 0, shell.FrameWindow)) return false;
    }
    return true;
}

bool setUpHiddenWindows(ShellState& shell) {
    ShellDialogs& d = shell.dialogs;

    // 1. The remark editor, a window of its own, hidden.
    if (!DLGLOAD(dlg138::Template, d.remarkEditor)) return false;
    wire(d.remarkEditor, {dlg138::Template, dlg138::OK, dlg138::Fortryd}, EDITOR_SUB);
    wire(d.remarkEditor, {dlg138::Text}, EDITOR_SUB, CHANGE);
    if (!DLGSHOWMODELESS(d.remarkEditor, 0)) return false;
    installed<EntryState>().EditorOpen = false;

    // 2. The windows inside the frame: the import panel, the table view and its column chooser,
    // the popup remember list; the image strip.
    if (!DLGLOAD(dlg160::Template, d.importPanel)) return false;
    wire(d.importPanel,
         {dlg160::Template, dlg160::SkipCountSpin, dlg160::UdenFeltnavne, dlg160::OpsaetRegel, dlg160::Reset,
          dlg160::GemRegler, dlg160::Laenkning, dlg160::DropLast, dlg160::Udfoer, dlg160::KunKonvertering, dlg160::OK,
          dlg160::Afbryd},
         IMPORT_SETUP);
    if (!DLGLOAD(dlg139::Template, d.tableView)) return false;
    wire(d.tableView, {dlg139::Template}, INIT_TABLE);
    wire(d.tableView,
         {dlg139::Feltopsaetning, dlg139::Reset, dlg139::Fra, dlg139::Til, dlg139::Print, dlg139::Tilbage,
          dlg139::EnkeltPost},
         SHOW_TABLE);
    if (!DLGLOAD(dlg140::Template, d.columnChooser)) return false;
    wire(d.columnChooser, {dlg140::Template}, INIT_TABLE);
    wire(d.columnChooser, {dlg140::Available, dlg140::Chosen}, SHOW_SETUP, SELCHANGE);
    wire(d.columnChooser, {dlg140::Kasser, dlg140::Alle, dlg140::Anbefalede, dlg140::Obligatoriske, dlg140::Anvend},
         SHOW_SETUP);
    if (!DLGLOAD(dlg229::Template, d.rememberPopup)) return false;
    wire(d.rememberPopup, {dlg229::ListBox}, VURN_MATCH, SELCHANGE);
    wire(d.rememberPopup, {dlg229::ListBox}, VURN_MATCH);
    if (!DLGLOAD(dlg232::Template, d.imageStrip)) return false;
    hideControls(d.imageStrip, {dlg232::Cancel});
    wire(d.imageStrip, {dlg232::Template}, AO_STRIP_SUB);
    wire(d.imageStrip, {dlg232::Template}, AO_STRIP_SUB, SIZECHANGE);
    wire(d.imageStrip,
         {dlg232::Redraw, dlg232::HorizontalBar, dlg232::VerticalBar, dlg232::GammaSlider, dlg232::ZoomSlider,
          dlg232::Lup, dlg232::Cancel},
         AO_STRIP_SUB);

    // 3. The image strip, a window of its own, hidden.
    if (!DLGSHOWMODELESS(d.imageStrip, 0)) return false;

    // 4. The hidden windows inside the frame, stacked among its pages in the frame's order, the
    // table view lowest and the tab host on top (the order of their making before the start page
    // came first). The import panel's fields wait for buildWaitingDataPages, and these pages'
    // layout for layOutPagesMadeLater.
    for (DialogRecord* child : {&d.tableView, &d.columnChooser, &d.rememberPopup, &d.importPanel}) {
        if (!DLGSHOWMODELESS(*child, 0, shell.FrameWindow)) return false;
    }
    // the popup's lines are "1<TAB>Deres søn": the entry starts at the stop, past the number
    setListTabStops(d.rememberPopup, dlg229::ListBox, {kRememberPopupTabStop});
    for (DialogRecord* page : {&d.tableView, &d.startPage, &d.columnChooser, &d.userPage, &d.rememberPopup,
                               &d.documentationPage, &d.importPanel, &d.tabHost}) {
        if (QWidget* widget = dialogWidget(*page)) widget->raise();
    }
    return true;
}

bool setUpUnshownDialogs(ShellState& shell) {
    ShellDialogs& d = shell.dialogs;
    const NeighbourSeams& seams = shell.seams;

    // 1. The transcriber, the import rules, the font size and the about box.
    if (!DLGLOAD(dlg203::Template, d.transcriber) || !DLGLOAD(dlg186::Template, d.importRules)) return false;
    wireRulesDialog(d.importRules);
    if (!DLGLOAD(dlg197::Template, d.windowFontSize) || !DLGLOAD(dlg162::Template, d.about)) return false;

    // 2. The list, selection, backup, parts, stop and help dialogs; the export choices and the
    // query; printing and the search dialogs.
    if (!DLGLOAD(dlg132::Template, d.listChoice)) return false;
    wire(d.listChoice, {dlg132::Template}, VURN_LISTINIT);
    wire(d.listChoice, {dlg132::OK, dlg132::Vaelg, dlg132::List}, VURN_SELECT);
    wire(d.listChoice, {dlg132::List}, VURN_SELECT, DBLCLICK);
    if (!DLGLOAD(dlg145::Template, d.smallList)) return false;
    wire(d.smallList, {dlg145::Template}, VURN_LISTINIT);
    wire(d.smallList, {dlg145::OK, dlg145::List}, VURN_SELECT);
    wire(d.smallList, {dlg145::List}, VURN_SELECT, DBLCLICK);
    if (!DLGLOAD(dlg157::Template, d.logViewer)) return false;
    wire(d.logViewer, {dlg157::PrintLogfilen}, VURN_APPLY);
    if (!DLGLOAD(dlg144::Template, d.linkedRecords)) return false;
    wire(d.linkedRecords, {dlg144::Template}, INIT_SUBLIST);
    wire(d.linkedRecords, {dlg144::Template}, INIT_SUBLIST, SIZECHANGE);
    wire(d.linkedRecords, {dlg144::GaaTil}, VURN_APPLY);
    if (!DLGLOAD(dlg223::Template, d.selectionList)) return false;
    wire(d.selectionList, {dlg223::Template, dlg223::OK, dlg223::NyBruger, dlg223::AnonymImport}, VURN_SELECT);
    wire(d.selectionList, {dlg223::List}, VURN_SELECT, DBLCLICK);
    if (!DLGLOAD(dlg230::Template, d.backupChoice)) return false;
    wire(d.backupChoice, {dlg230::Template}, seams.VURN_BACKUPINIT);
    wire(d.backupChoice, {dlg230::OK}, VURN_SELECT);
    wire(d.backupChoice, {dlg230::BackupList}, VURN_SELECT, DBLCLICK);
    if (!DLGLOAD(dlg231::Template, d.partsChoice)) return false;
    hideControls(d.partsChoice, {dlg231::Cancel});
    wire(d.partsChoice, {dlg231::Template, dlg231::Cancel, dlg231::OK, dlg231::VaelgAlle}, SELECT_PARTS);
    if (!DLGLOAD(dlg228::Template, d.stopSetup)) return false;
    wire(d.stopSetup,
         {dlg228::Template, dlg228::Hjaelp, dlg228::AlleVinduerHarSamme, dlg228::IndividuelOpsaetningVaelgVindue,
          dlg228::StopPaaAlleFelter, dlg228::StopPaaAnbefaledeIndex},
         STOP_SETUP);
    wire(d.stopSetup, {dlg228::WindowList, dlg228::FieldList}, STOP_SETUP, SELCHANGE);
    if (!DLGLOAD(dlg134::Template, d.help)) return false;
    hideControls(d.help, {dlg134::Cancel});
    wire(d.help, {dlg134::Template}, HELP_INIT);
    if (!DLGLOAD(dlg196::Template, d.exportChoices) || !DLGLOAD(dlg204::Template, d.query)) return false;
    if (!DLGLOAD(dlg192::Template, d.printOptions)) return false;
    wire(d.printOptions, {dlg192::Template, dlg192::FontMm}, VURN_PRINT);
    if (!DLGLOAD(dlg156::Template, d.printSetup)) return false;
    wire(d.printSetup,
         {dlg156::Template, dlg156::LeftMarginSpin, dlg156::RightMarginSpin, dlg156::TopMarginSpin, dlg156::BottomMarginSpin},
         SETUPFONT_MM);
    setMarginSpins(d.printSetup, kPrintSetupIds);
    if (!DLGLOAD(dlg233::Template, d.search)) return false;
    wire(d.search, {dlg233::Template}, SEARCH, INIT);
    wire(d.search,
         {dlg233::FindNaeste, dlg233::SoegOgErstat, dlg233::AlleFelter, dlg233::AllePoster, dlg233::FieldChoice},
         SEARCH);
    wire(d.search, {dlg233::FromSpin, dlg233::ToSpin, dlg233::FromEdit, dlg233::ToEdit}, SEARCH, CHANGE);
    if (!DLGLOAD(dlg234::Template, d.searchReplace)) return false;
    wire(d.searchReplace, {dlg234::Template}, SEARCH, INIT);
    wire(d.searchReplace, {dlg234::Erstat, dlg234::ErstatAlle, dlg234::AllePoster, dlg234::FieldChoice, dlg234::Afbryd},
         SEARCH);
    wire(d.searchReplace, {dlg234::Number1227, dlg234::Number1229, dlg234::Edit1226, dlg234::Edit1228}, SEARCH, CHANGE);
    return true;
}

void releaseDialogs(ShellState& shell) {
    killAllTimers();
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
