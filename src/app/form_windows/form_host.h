#pragma once
// FormHost: what the entry form is built into and from, handed over by the shell, which owns
// everything it points to. The field windows are built into the group pages (FormWindows) and
// into the three special pages; sizes come from the frame's client size and the window font size.
//
//   FormHost host;
//   host.frame = &frameDialog;            // 101
//   host.tabHost = &tabHostDialog;        // 141, a child of the frame
//   host.userPage = &userDialog;          // 163, 164 and 160: children of the frame
//   ...
//   host.definition = &formDefinition;  host.windows = &formWindows;
//   host.partInUse = &partInUse;        host.winFontSize = &settings.WinFontSize;
#include <QIcon>
#include <functional>

#include "core/form_definition.h"
#include "app/form/tab_maps.h"
#include "platform/dialog_layer.h"

namespace vurn {

struct FormWindows;

struct FormHost {
    DialogRecord* frame = nullptr;           // dialog 101: its client size lays out the form
    DialogRecord* tabHost = nullptr;         // dialog 141 with the tab control 1006
    DialogRecord* startPage = nullptr;       // dialog 142: its title 1015 takes the title font (may be none)
    DialogRecord* userPage = nullptr;        // dialog 163: the page of the group tagged -USER-
    DialogRecord* documentationPage = nullptr;        // dialog 164: the page of the group tagged -DOC-
    DialogRecord* importDocumentationPage = nullptr;  // dialog 160: the page of the group tagged -IMPORTDOC-
    FormDefinition* definition = nullptr;    // the build writes a "B" caption into a blank link caption
    FormWindows* windows = nullptr;
    const PartFlags* partInUse = nullptr;    // per group: one of the parts of the current transcription
    const int* winFontSize = nullptr;        // the window font size of the settings, read at each build
    QIcon frameIcon;                         // the program's icon, set on the frame every second
    // The next build leaves the data groups' windows waiting (FormWindows::waitingGroups) for
    // buildWaitingDataPages: the start sets it, so that it shows the start page without them.
    bool dataPagesLater = false;
    // Lays out the frame's other pages for the client size: the start page (142) and the table
    // view (139). Called by each relayout before the form is rebuilt; may be empty.
    std::function<void(int clientWidth, int clientHeight)> layOutOtherPages;
    // Called after each relayout: the form type of the documentation (SKEMA_TYPE with its
    // SourceForm, when not blank) and the navigation row of the current group. May be empty.
    std::function<void()> afterRelayout;
};

// The page a group's windows are built into: its group page, or the special page for the
// documentation, import-documentation and user groups; nullptr when it has none.
DialogRecord* pageOfGroup(const FormHost& host, int group);

}  // namespace vurn
