#pragma once
// The tab host (dialog 141): a child of the frame holding the tab control 1006, one tab per data
// group that is a part of the current transcription, tabs along the bottom. Each tab carries the
// template id of its group's page (101 + group); the pages lie in the tab host above the tabs,
// and the page of the selected tab is the one shown.
#include "app/form_windows/form_host.h"

namespace vurn {

// The tab host's INIT: loads the page of every data group (hidden, in the tab host), one tab per
// data group captioned with its title, selects tab 1 and lays out the frame, which builds the
// form windows the first time. The pages are loaded whatever state the frame is in; a
// minimised frame is laid out when it is restored.
void VURN_TABSETUP(FormHost& host, DialogRecord& tabHost, int controlId, int eventKind);

// The rebuild at the opening of a transcription while RebuildTabs is set: tabs for the data
// groups in use only ("Fødsel og " before a "Dåb" title, "Død og " before "Begra"), their link
// buttons shown when the linked group is in use. A selected tab beyond the new last tab
// becomes tab 1. Clears RebuildTabs.
void REBUILD_TABS(FormHost& host);

// Shows or hides each tabbed group's link button: shown when the group it links to is in use.
void showLinkButtons(FormHost& host);

// Shows the page of a data group in the tab host and hides the others.
void showGroupPage(FormHost& host, int group);

// Places the tab host, its tab control and the data groups' pages for the frame's client size.
void layOutTabHost(FormHost& host, int clientWidth, int clientHeight);

}  // namespace vurn
