#pragma once
// What the rest of the program calls of printing: the printer choice and the page of a job, the
// print of a list control, and the callbacks of the print options (dialog 192, and the start
// page's button 3 "Printer Fonts mm.") and of the print setup (dialog 156). The print setup's
// controls are named by a PrintSetupIds, so the inspection tool's copy of the dialog, whose
// controls have other ids, is served by the same code.
//
// Where the machine has no printer queue the printer choice asks for a PDF file instead (the
// document's name in the given folder is proposed), and the end of the job tells where the file
// went: "Udskriften er gemt som PDF-fil i /home/anna/vurn/K1234_Personer_nr.1-3.pdf".
#include <array>
#include <string>

#include "dialogs/d156.h"
#include "platform/dialog_layer.h"
#include "print/list_printouts.h"
#include "print/print_page.h"

namespace vurn {

struct PrintSetupIds {
    int fontCombo;               // the font names
    int sizeCombo;               // the font sizes
    std::array<int, 4> margins;  // the edits of the left, right, top and bottom margin
    std::array<int, 4> spins;    // the up-down control of each margin edit
};
// The print setup of VURN_cenA (dialog 156).
inline constexpr PrintSetupIds kPrintSetupIds{
    dlg156::FontName,
    dlg156::FontSize,
    {dlg156::LeftMargin, dlg156::RightMargin, dlg156::TopMargin, dlg156::BottomMargin},
    {dlg156::LeftMarginSpin, dlg156::RightMarginSpin, dlg156::TopMarginSpin, dlg156::BottomMarginSpin}};

// Opens the printer (or a PDF file) for a job named documentName and sets up the page of the
// installed PrintState with its margins. False when the user cancelled (no message), the
// printer could not be reached, or the margins do not fit the paper (with a message).
bool STARTPRINT(WindowHandle owner, const std::string& documentName, const std::string& pdfFolder);
// The page of the job STARTPRINT opened, and the print font the settings keep.
PrintPage& printPage();
PrintFont printFont();

// Entries 2..n of the list control under the title entry 1, "side N" on every page.
void PRINTLISTBOX(DialogRecord& dialog, int listControlId);
// The lines of text (each ended by CR LF) under a header of the title at the left margin, the
// subtitle in the middle and "side N" at the right margin; the title names the document.
void PRINTTEXT(DialogRecord& dialog, const std::string& title, const std::string& subtitle, const std::string& text);

void VURN_PRINT(DialogRecord& dialog, int controlId, int eventKind);
void SETUPFONT_MM(DialogRecord& dialog, int controlId, int eventKind);

// Fills a font list (the machine's scalable families, sorted) and the size list " 6".."24", and
// shows the print font and size in them: the print setup's lists, and the inspection tool's.
void SETUPFONTS(DialogRecord& dialog, int fontCombo, int sizeCombo);
// The font name and size texts of the two combos become the print font; and back.
void takePrintFont(DialogRecord& dialog, int fontCombo, int sizeCombo);
void showPrintFont(DialogRecord& dialog, int fontCombo, int sizeCombo);
// The print setup's INIT and spin changes for a dialog whose controls are named by ids.
void setupFontsAndMargins(DialogRecord& dialog, int controlId, int eventKind, const PrintSetupIds& ids);
// Runs the print setup modally; after OK the font, size and margins it shows become the
// settings' (a margin that is no number is left as it was; one outside 0..20 cm is refused with
// a message and left as it was). True when the user pressed OK.
bool runPrintSetup(DialogRecord& setup, const PrintSetupIds& ids);
// Gives the setup's up-down controls their range (0..20 cm in tenths) and puts each at its
// margin; done once the dialog is loaded, since the positions are kept between openings.
void setMarginSpins(DialogRecord& setup, const PrintSetupIds& ids);

}  // namespace vurn
