#pragma once
// The frame's pages that are not part of the entry form, laid out by each relayout of the frame
// for its client size: the start page (dialog 142) and the table view (dialog 139).
#include "platform/dialog_layer.h"

namespace vurn {

// The start page fills the frame; its controls go where startPageLayout puts them, in the
// form's normal font (the title keeps the title font the form build gives it).
void layOutStartPage(DialogRecord& startPage, int clientWidth, int clientHeight, int winFontSize);

// The table view fills the frame: its title on top, its list below it, its buttons in the
// bottom row in the form's normal font, each at least as wide as its caption needs.
void layOutTableView(DialogRecord& tableView, int clientWidth, int clientHeight, int winFontSize);

}  // namespace vurn
