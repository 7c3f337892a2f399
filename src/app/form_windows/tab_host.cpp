/*
 * Keeps the tab control, the group pages and the tab maps in step. VURN_TABSETUP runs first: it
 * stores the tab host, loads one page per data group and starts the first layout. REBUILD_TABS
 * later changes only the tabs and link buttons, leaving the pages loaded, so from then on a tab's
 * number need not equal its group's number.
 */
#include "app/form_windows/tab_host.h"

#include <QTabBar>
#include <QDialog>
#include <algorithm>

#include "app/form_windows/form_fonts.h"
#include "app/form_windows/form_windows.h"
#include "app/form_windows/relayout.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d141.h"

namespace vurn {
namespace {

// Null until VURN_TABSETUP has stored the tab host, so callers test the result.
QTabBar* tabBarOf(const FormHost& host) {
    return host.tabHost == nullptr ? nullptr
                                   : qobject_cast<QTabBar*>(dialogControl(*host.tabHost, dlg141::TabBar));
}

// Bounds each loop over groupPages: 33 data groups give 30 pages, a negative count gives none.
int groupPageCount(const FormDefinition& def) { return std::clamp(def.dataGroupCount, 0, kMaxGroupPages); }

// Tab t shows group g: its number is the template id of the group's page.
void setTab(FormHost& host, int tab, int group, const std::string& caption) {
    DLGSETTEXT(*host.tabHost, dlg141::TabBar, caption, tab);
    // Tabs count from 1 here but from 0 in QTabBar: tab 3 showing group 5 stores 106 at index 2.
    if (QTabBar* bar = tabBarOf(host)) bar->setTabData(tab - 1, groupPageTemplate(group));
}

}  // namespace

void layOutTabHost(FormHost& host, int clientWidth, int clientHeight) {
    if (host.tabHost != nullptr) {
        if (QWidget* tabHost = dialogWidget(*host.tabHost)) tabHost->setGeometry(0, 0, clientWidth, clientHeight - 32);
    }
    // The tabs run along the bottom of the tab control, below the pages, in the form's font.
    if (QTabBar* bar = tabBarOf(host)) {
        bar->setFont(formFont(FormFontRole::Normal, usableFontSize(*host.winFontSize)));
        // At a client height of 450 the bar covers rows 373 to 413, directly below the pages,
        // which end at row 372, and inside the tab host's height of 418.
        bar->setGeometry(0, clientHeight - 77, clientWidth, 41);
    }
    for (int g = 1; g <= groupPageCount(*host.definition); ++g) {
        if (QWidget* page = dialogWidget(host.windows->groupPages.at(g))) {
            page->setGeometry(1, 1, clientWidth - 2, clientHeight - 78);
        }
    }
}

void VURN_TABSETUP(FormHost& host, DialogRecord& tabHost, int controlId, int eventKind) {
    if (eventKind != INIT) return;
    // Must come before tabBarOf, setTab and RESIZE_VURN, which all reach the tab control through
    // the host.
    host.tabHost = &tabHost;
    const FormDefinition& def = *host.definition;
    FormWindows& windows = *host.windows;
    if (QTabBar* bar = tabBarOf(host)) bar->setShape(QTabBar::RoundedSouth);
    const int pages = groupPageCount(def);
    if (def.dataGroupCount > pages) {
        WARN("Der er for mange grupper i skemaet - jeg mangler plads til: " +
             std::string(trimRight(def.group(pages + 1).groupTitle)));
    }
    // The tabs must exist before setTab runs, since QTabBar ignores data set for an index it
    // lacks.
    DLGSETNUMBER(tabHost, dlg141::TabBar, pages, ITEMCOUNT);
    PartFlags everyGroup{};
    everyGroup.fill(true);
    windows.tabs = makeTabMaps(def, everyGroup, true);
    for (int g = 1; g <= pages; ++g) {
        DLGLOAD(groupPageTemplate(g), windows.groupPages.at(g));
        setTab(host, g, g, std::string(trimRight(def.group(g).groupTitle)));
    }
    for (int g = 1; g <= pages; ++g) DLGSHOWMODELESS(windows.groupPages.at(g), 0, tabHost.window);
    DLGSETNUMBER(tabHost, dlg141::TabBar, 1, SELECTION);
    showGroupPage(host, 1);
    RESIZE_VURN(host);
}

void REBUILD_TABS(FormHost& host) {
    const FormDefinition& def = *host.definition;
    FormWindows& windows = *host.windows;
    windows.tabs = makeTabMaps(def, *host.partInUse, false);
    showLinkButtons(host);
    // Read before the item count changes, so the check below sees the user's old selection: with
    // tab 5 selected and 3 tabs left, tab 1 is selected.
    int selected = 0;
    DLGGETNUMBER(*host.tabHost, dlg141::TabBar, selected, SELECTION);
    DLGSETNUMBER(*host.tabHost, dlg141::TabBar, windows.tabs.tabCount, ITEMCOUNT);
    for (int t = 1; t <= windows.tabs.tabCount; ++t) {
        const int g = windows.tabs.GroupOfTab.at(t);
        setTab(host, t, g, rebuildTabCaption(def.group(g).groupTitle));
    }
    if (selected < 1 || selected > windows.tabs.tabCount)
        DLGSETNUMBER(*host.tabHost, dlg141::TabBar, 1, SELECTION);
    windows.RebuildTabs = false;
}

void showLinkButtons(FormHost& host) {
    const FormDefinition& def = *host.definition;
    const FormWindows& windows = *host.windows;
    for (int g = 1; g <= std::clamp(def.dataGroupCount, 0, kMaxGroups); ++g) {
        const int linked = linkedGroup(def, g);
        // The order of the tests matters: a linked group of 0 must stop here, before it is used as
        // an index into the one-based partInUse. The tab maps must already be current.
        const bool show = windows.tabs.TabOfGroup.at(g) > 0 && linked > 0 && host.partInUse->at(linked);
        showWindow(windows.linkButton.at(g), show);
    }
}

// A group number without a page hides every page.
void showGroupPage(FormHost& host, int group) {
    for (int g = 1; g <= groupPageCount(*host.definition); ++g) {
        if (QWidget* page = dialogWidget(host.windows->groupPages.at(g))) page->setVisible(g == group);
    }
}

}  // namespace vurn
