#pragma once
// The inspection tool's main window (template 301, resources/dialogs/d301.ui), its print setup
// (template 356, resources/dialogs/d356.ui) and the ids of their controls; the widget of
// control n is named "c<n>".
namespace vurn::lens {

constexpr int kMainWindow = 301;
constexpr int kPrintSetupWindow = 356;

constexpr int kDatabase = 30002;       // "Database": choose a file and list it
constexpr int kExit = 30001;           // "Exit": closes the window
constexpr int kCancel = 2;             // hidden; Esc and the close box press it
constexpr int kPath = 1006;            // the database path, read-only
constexpr int kFontName = 1036;        // print font name
constexpr int kFontSize = 1037;        // print font size
constexpr int kListing = 1007;         // the listing, one line per item
constexpr int kFirstHundredOnly = 1020;
constexpr int kLeftMargin = 1021;      // the four margins in cm (static texts)
constexpr int kRightMargin = 1151;
constexpr int kTopMargin = 1152;
constexpr int kBottomMargin = 1153;
constexpr int kPrint = 9;
constexpr int kPrintSetup = 4;
constexpr int kRepairBase = 10;        // shown after a listing that stopped at a damaged header
constexpr int kDumpChain = 3;
// "Record #": the shown block's number. One spin box is both the field and its up-down
// control; a change of its number (arrows, or a number typed and Enter) shows that block.
constexpr int kRecordNumber = 1016;
constexpr int kNext = 1010;            // the six words of the shown block
constexpr int kPrevious = 1008;
constexpr int kDatalink = 1011;
constexpr int kSequence = 1015;
constexpr int kLinkToX = 1012;
constexpr int kNrX = 1013;
constexpr int kText = 1014;            // the shown text
constexpr int kTextLength = 1023;
constexpr int kFollowNext = 6;         // follow a link of the shown block
constexpr int kFollowPrevious = 7;
constexpr int kFollowXLink = 8;
constexpr int kRepairRecord = 5;       // write the shown block back

// The print setup holds OK (1) and "Afbryd" (2), the font name and size combos and the four
// margin edits under the main window's ids of the same things, and an up-down control beside
// each margin edit.
constexpr int kLeftMarginSpin = 1208;
constexpr int kRightMarginSpin = 1209;
constexpr int kTopMarginSpin = 1210;
constexpr int kBottomMarginSpin = 1211;

}  // namespace vurn::lens
