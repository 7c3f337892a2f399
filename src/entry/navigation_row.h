#pragma once
// The bottom row of the entry window's frame (dialog 101): the record counter ("Post #" 1089,
// the number box 1063, "af" 1090, the count 1062), the record buttons, "Tabe&l visning" (1065),
// "Vis &AO" (1010), the status letter (1091) and "Stop kontrol" (1064). SETUP_NAVIGATION brings
// it into line with group g and its EditMode; every command that changes the current record or
// the mode calls it last.
namespace vurn {

// What each relayout of the frame ends with: the form type of the documentation (SKEMA_TYPE,
// when its SourceForm is not blank) and the navigation row of the current group.
void afterFormRelayout();

}  // namespace vurn
