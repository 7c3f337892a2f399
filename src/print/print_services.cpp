/*
 * Takes a printout from the choice of printer to the end of its job, and keeps the print font and
 * margins in step with the dialogs that show them. STARTPRINT wraps the chosen QPrinter in a
 * device and hands it to the page in the installed PrintState; the list and text printouts draw on
 * that page and close it with STOPPRINT. That one page is shared, so a new job ends the one before
 * it. The setup dialog works on its own controls, and PrintState takes their values over only
 * after OK.
 */
#include "print/print_services.h"

#include <QDir>
#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d192.h"
#include "platform/file_dialogs.h"
#include "platform/qt_text.h"
#include "print/print_options.h"
#include "print/print_progress_window.h"
#include "print/print_state.h"
#include "print/qt_print_device.h"

namespace vurn {
namespace {


constexpr int kPdfResolution = 300;
constexpr std::size_t kFontNameLength = 32;
constexpr std::size_t kFontSizeLength = 6;
const char* const kSizes[] = {" 6", " 7", " 8", " 9", "10", "11", "12", "14", "16", "18", "20", "24"};
// Counted from 1, as the selections in these lists are: entry 5 is "10", after " 6", " 7", " 8"
// and " 9".
constexpr int kDefaultSizeEntry = 5;
// In the order of PrintState::Margins (left, right, top, bottom), since runPrintSetup uses one
// index for both.
const char* const kMarginNames[] = {"venstre", "h\xF8jre", "\xF8verste", "nederste"};

// The document name as a file name: characters a file name cannot hold become '_'.
std::string pdfFileName(const std::string& documentName) {
    std::string name(trim(documentName));
    for (char& c : name) {
        // The cast keeps cp1252 letters: where char is signed, \xF8 is negative and would count as
        // a control character. "K12:3/4" becomes "K12_3_4.pdf", and a blank name "udskrift.pdf".
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    }
    return (name.empty() ? std::string("udskrift") : name) + ".pdf";
}

std::unique_ptr<QPrinter> pdfPrinter(WindowHandle owner, const std::string& documentName, const std::string& folder) {
    // An empty folder stays empty, since adding "/" would point at the root; a folder that ends in
    // "/" gets no second one.
    std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + pdfFileName(documentName);
    SAVE_FILEW_EXT(owner, path, "Der er ingen printer - udskriften gemmes som PDF-fil", "PDF-fil (xxxx.pdf)|*.pdf||",
                   "pdf");
    if (isBlank(path)) return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // No margins on the printer itself: the paint area is then the whole sheet, and the margins of
    // PrintState, which STARTPRINT passes on, are not added to others.
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer->setOutputFileName(toQString(trimRight(path)));
    return printer;
}

std::unique_ptr<QPrinter> queuePrinter(WindowHandle owner) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), widgetOf(owner));
    int answer = QDialog::Rejected;
    {
        // The modal scope covers the dialog alone and has ended before the warning below can show.
        ModalScope modal;
        answer = dialog.exec();
    }
    if (answer != QDialog::Accepted) return nullptr;
    if (!printer->isValid()) {
        WARN("Der er problemer med at kontakte printeren");
        return nullptr;
    }
    return printer;
}

// Leaves the entry that matches fontName selected, or entry 1 when the machine lacks that family.
void fillFontList(DialogRecord& dialog, int comboId, const std::string& fontName) {
    std::vector<std::string> faces;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isScalable(family)) faces.push_back(fromQString(family));
    }
    std::sort(faces.begin(), faces.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // Compared as unsigned bytes, so that letters above 0x7F come after the ASCII ones
            // also where char is signed. The sort must come before std::unique, which drops only
            // neighbouring duplicates.
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    });
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    // Emptied first, because the entries are appended and a second opening would otherwise list
    // them twice.
    DLGSETNUMBER(dialog, comboId, 0, ITEMCOUNT);
    int selected = 1;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        DLGSETTEXT(dialog, comboId, faces[i], APPEND);
        if (sameText(faces[i], fontName)) selected = static_cast<int>(i) + 1;
    }
    DLGSETNUMBER(dialog, comboId, selected, SELECTION);
}

void fillSizeList(DialogRecord& dialog, int comboId) {
    DLGSETNUMBER(dialog, comboId, 0, ITEMCOUNT);
    for (const char* size : kSizes) DLGSETTEXT(dialog, comboId, size, APPEND);
    DLGSETNUMBER(dialog, comboId, kDefaultSizeEntry, SELECTION);
}

// The options dialog's opening: the range of records and the options' first states.
void initPrintOptions(DialogRecord& dialog) {
    // Read once at the opening, so the table view must have put its rows and marks into the
    // selection before it runs the dialog.
    const RangeTexts texts = rangeTexts(installed<PrintState>().selection);
    DLGSETTEXT(dialog, dlg192::DeUdvalgtePosterEr, texts.lead);
    DLGSETTEXT(dialog, dlg192::Range, texts.range);
    DLGSETFLAG(dialog, dlg192::AlleBemaerkningerUdelades, false);
    DLGSETFLAG(dialog, dlg192::AlleUdfyldteFelter, true);
    DLGSETFLAG(dialog, dlg192::Fremhaeves, false);
    DLGSETFLAG(dialog, dlg192::NavneFremhaeves, false);
    DLGSETFLAG(dialog, dlg192::AlleDataPaanaerBemaerkninger, true);
}

}  // namespace

bool STARTPRINT(WindowHandle owner, const std::string& documentName, const std::string& pdfFolder) {
    PrintState& print = installed<PrintState>();
    // Ends a job still open on the page before the user is asked, so that job is over even when
    // the new choice is cancelled.
    STOPPRINT(print.page);
    std::unique_ptr<QPrinter> printer = QPrinterInfo::availablePrinterNames().isEmpty()
                                            ? pdfPrinter(owner, documentName, pdfFolder)
                                            : queuePrinter(owner);
    if (!printer) return false;
    // The printer now belongs to the device, and the device is handed on to startPrint; nothing
    // here keeps a pointer to either.
    return startPrint(print.page, std::make_unique<QtPrintDevice>(std::move(printer)), print.Margins);
}

PrintPage& printPage() { return installed<PrintState>().page; }

PrintFont printFont() {
    const PrintState& print = installed<PrintState>();
    return {print.FontName, print.FontSize};
}

void PRINTLISTBOX(DialogRecord& dialog, int listControlId) {
    int n = 0;
    DLGGETNUMBER(dialog, listControlId, n, ITEMCOUNT);
    if (n <= 0) return;
    std::vector<std::string> entries;
    // List entries count from 1. Entry 1 lands at the front of the vector and also names the
    // document.
    for (int i = 1; i <= n; ++i) {
        std::string entry;
        DLGGETTEXT(dialog, listControlId, entry, i);
        entries.push_back(std::move(entry));
    }
    if (!STARTPRINT(dialog.window, entries.front(), fromQString(QDir::currentPath()))) return;
    {
        // The inner block makes the progress window go before STOPPRINT closes the job it watches;
        // PRINTTEXT does the same.
        PrintProgressWindow progress(printPage());
        printListEntries(printPage(), entries, printFont());
    }
    STOPPRINT(printPage());
}

void PRINTTEXT(DialogRecord& dialog, const std::string& title, const std::string& subtitle, const std::string& text) {
    if (!STARTPRINT(dialog.window, title, fromQString(QDir::currentPath()))) return;
    {
        PrintProgressWindow progress(printPage());
        printTextLines(printPage(), title, subtitle, text, printFont());
    }
    STOPPRINT(printPage());
}

void VURN_PRINT(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind == INIT && dialog.templateId == 192) {
        initPrintOptions(dialog);
    } else if (controlId == dlg192::FontMm && eventKind == CLICKED) {
        runPrintSetup(installed<ShellState>().dialogs.printSetup, kPrintSetupIds);
    }
}

void SETUPFONT_MM(DialogRecord& dialog, int controlId, int eventKind) {
    setupFontsAndMargins(dialog, controlId, eventKind, kPrintSetupIds);
}

void SETUPFONTS(DialogRecord& dialog, int fontCombo, int sizeCombo) {
    const PrintState& print = installed<PrintState>();
    fillFontList(dialog, fontCombo, print.FontName);
    fillSizeList(dialog, sizeCombo);
    // Must come last: filling the lists selects defaults (size 10), and this puts the kept font
    // and size over them.
    showPrintFont(dialog, fontCombo, sizeCombo);
}

void takePrintFont(DialogRecord& dialog, int fontCombo, int sizeCombo) {
    PrintState& print = installed<PrintState>();
    std::string text;
    DLGGETTEXT(dialog, sizeCombo, text);
    // Blanks around the text go before the cut, so they take up none of the 6 characters (32 for
    // the name). The size is stored as fixedWidth returns it and trimmed again by showPrintFont.
    print.FontSize = fixedWidth(trim(text), kFontSizeLength);
    DLGGETTEXT(dialog, fontCombo, text);
    print.FontName = std::string(trimRight(fixedWidth(trim(text), kFontNameLength)));
}

void showPrintFont(DialogRecord& dialog, int fontCombo, int sizeCombo) {
    const PrintState& print = installed<PrintState>();
    DLGSETTEXT(dialog, sizeCombo, std::string(trim(print.FontSize)));
    DLGSETTEXT(dialog, fontCombo, std::string(trimRight(print.FontName)));
}

void setupFontsAndMargins(DialogRecord& dialog, int controlId, int eventKind, const PrintSetupIds& setupIds) {
    const PrintState& print = installed<PrintState>();
    // INIT counts only when it is for the dialog itself, whose control id is then the template id.
    if (eventKind == INIT && controlId == dialog.templateId) {
        SETUPFONTS(dialog, setupIds.fontCombo, setupIds.sizeCombo);
        for (std::size_t m = 0; m < 4; ++m) DLGSETTEXT(dialog, setupIds.margins[m], marginText(print.Margins[m]));
        return;
    }
    for (std::size_t m = 0; m < 4; ++m) {
        if (controlId != setupIds.spins[m] || eventKind != CHANGE) continue;
        int position = 0;
        DLGGETNUMBER(dialog, controlId, position, POSITION);
        // The spin counts tenths of a centimetre: position 25 shows as 2.5. Dividing by 10.0
        // rather than 10 keeps the decimal. Only the edit changes here; PrintState waits for OK.
        DLGSETTEXT(dialog, setupIds.margins[m], marginText(position / 10.0));
    }
}

// The font is taken before the margins are looked at, and each margin is judged on its own: a
// refused top margin does not hold back the font or the other three, and the result is still true.
bool runPrintSetup(DialogRecord& setup, const PrintSetupIds& setupIds) {
    if (DLGRUNMODAL(setup) != 1) return false;
    takePrintFont(setup, setupIds.fontCombo, setupIds.sizeCombo);
    PrintState& print = installed<PrintState>();
    std::string text;
    for (std::size_t m = 0; m < 4; ++m) {
        DLGGETTEXT(setup, setupIds.margins[m], text);
        if (const std::optional<double> margin = readMarginText(text)) {
            // Both ends are allowed: 0 and the largest margin pass.
            if (*margin < 0 || *margin > kLargestMargin) {
                WARN("Den " + std::string(kMarginNames[m]) + " margin (" + std::string(trim(text)) +
                     " cm) ligger uden for papiret: en margin skal v\xE6re mellem 0 og 20 cm. Marginen er ikke \xE6ndret");
            } else {
                print.Margins[m] = *margin;
            }
        }
        // Done for every margin, also an unreadable or refused one, so the spin stands at the
        // margin in force and not at the rejected text.
        DLGSETNUMBER(setup, setupIds.spins[m], marginSpin(print.Margins[m]), POSITION);
    }
    return true;
}

void setMarginSpins(DialogRecord& setup, const PrintSetupIds& setupIds) {
    const PrintState& print = installed<PrintState>();
    for (std::size_t m = 0; m < 4; ++m) {
        // The range is set before the position, so that the position falls within it: 2.5 cm goes
        // in as 25.
        DLGSETNUMBER(setup, setupIds.spins[m], 0, RANGEMIN);
        DLGSETNUMBER(setup, setupIds.spins[m], marginSpin(kLargestMargin), RANGEMAX);
        DLGSETNUMBER(setup, setupIds.spins[m], marginSpin(print.Margins[m]), POSITION);
    }
}

}  // namespace vurn
