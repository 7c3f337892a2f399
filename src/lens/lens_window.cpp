#include "lens/lens_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QSpinBox>
#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "core/cp1252.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/progress_estimate.h"
#include "core/text.h"
#include "dialogs/d301.h"
#include "dialogs/d356.h"
#include "lens/base_repair.h"
#include "lens/block_text.h"
#include "lens/chain_dump.h"
#include "lens/listing_print.h"
#include "lens/listing_view.h"
#include "platform/file_dialogs.h"
#include "platform/progress_window.h"
#include "platform/qt_text.h"
#include "print/print_options.h"
#include "print/print_services.h"
#include "print/print_state.h"
#include "store/block_file.h"
#include "store/store_messages.h"

namespace vurn {
namespace {

constexpr int kListFontPixels = 16;
constexpr std::array<double, 4> kLensMargins{2.0, 1.0, 2.0, 1.0};
constexpr std::array<int, 4> kMarginControls{dlg301::LeftMargin, dlg301::RightMargin, dlg301::TopMargin,
                                             dlg301::BottomMargin};
constexpr PrintSetupIds kLensPrintSetupIds{
    dlg301::FontName,
    dlg301::FontSize,
    kMarginControls,
    {dlg356::LeftMarginSpin, dlg356::RightMarginSpin, dlg356::TopMarginSpin, dlg356::BottomMarginSpin}};

// The record fields of the six words, in word order, with their labels.
struct WordField {
    int control;
    const char* label;
};
constexpr std::array<WordField, kBlockWordCount> kWordFields{{{dlg301::Next, "Next"},
                                                              {dlg301::Previous, "Previous"},
                                                              {dlg301::Datalink, "Datalink"},
                                                              {dlg301::Sequence, "Sequence #"},
                                                              {dlg301::LinkToX, "Link to X"},
                                                              {dlg301::NrX, "Nr. X"}}};

LensState& lensState() { return installed<LensState>(); }

// The hourglass while a long operation runs; the cursor before it comes back at the end.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The progress window for a pass over blocks: "17 af 245" and the bar, drawn a few times a
// second rather than at every block. The clock itself is looked at once in many blocks
// (ClockLooks): a listing of 100,000 blocks takes a few microseconds each, and a look at the
// clock at every one would cost more than the drawing. The header's last may be damaged (0,
// negative, or far beyond the file), so the bar is kept within its range.
class ProgressWindowSteps : public BlockProgress {
public:
    ProgressWindowSteps() { PROGRESS(0, 0); }
    ~ProgressWindowSteps() override { PROGRESS(-1, -1); }
    ProgressWindowSteps(const ProgressWindowSteps&) = delete;
    ProgressWindowSteps& operator=(const ProgressWindowSteps&) = delete;

    void blockDone(std::int64_t counter, std::int64_t last) override {
        if (!looks_.due()) return;
        looks_.looked(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch()));
        if (!pacer_.due()) return;
        P_MESSAGE(decimal(counter) + " af " + decimal(last));
        const std::int64_t total = std::clamp<std::int64_t>(last, 1, INT32_MAX);
        PROGRESS(static_cast<std::int32_t>(std::clamp<std::int64_t>(counter, 1, total)), static_cast<std::int32_t>(total));
    }

private:
    ClockLooks looks_;
    ProgressPacer pacer_;
};

// Enter in the record number box shows the block typed there, as the arrows show theirs; it is
// not the window's Enter, which would press its default button "Database" and ask for another
// file instead.
class EnterShowsTypedBlock : public QObject {
public:
    EnterShowsTypedBlock(QSpinBox& box, DialogRecord& dialog) : QObject(&box), box_(box), dialog_(dialog) {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        const int before = box_.value();
        box_.interpretText();  // a changed number shows its block through the box's change
        if (box_.value() == before) SHOW_RECORD(dialog_, before);
        return true;
    }

private:
    QSpinBox& box_;
    DialogRecord& dialog_;
};

void showControl(DialogRecord& dialog, int controlId, bool show) {
    if (QWidget* w = dialogControl(dialog, controlId)) w->setVisible(show);
}

QListView* listingView(DialogRecord& dialog) { return qobject_cast<QListView*>(dialogControl(dialog, dlg301::Listing)); }

// The lines the list shows; none without the list.
const TextLines& shownLines(DialogRecord& dialog) {
    static const TextLines none;
    QListView* view = listingView(dialog);
    return view != nullptr ? ListingLines::of(view)->lines() : none;
}

// Empties the list and gives it the listing's monospace font; the list's model, or nullptr
// without the list.
ListingLines* emptyListing(DialogRecord& dialog) {
    QListView* view = listingView(dialog);
    if (view == nullptr) return nullptr;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(kListFontPixels);
    view->setFont(font);
    ListingLines* shown = ListingLines::of(view);
    shown->show(nullptr);
    return shown;
}

std::unique_ptr<BlockFile> openForReading(const std::string& path) {
    std::unique_ptr<BlockFile> file;
    if (isBlank(path) || !posixFileSystem().open(path, OpenMode::ReadOnly, file).ok()) return nullptr;
    return file;
}

// Opens the file for a rewrite: held for writing, so that no other program writes to it
// meanwhile. A file another program holds (VURN_cenA, with the transcription open) is not
// written; the user is told which program holds it and that `nothingDone`.
std::unique_ptr<BlockFile> openForRewrite(const std::string& path, std::string_view nothingDone) {
    std::unique_ptr<BlockFile> file;
    const Status opened = isBlank(path) ? Status::invalidArgument("no file") : posixFileSystem().open(path, OpenMode::ReadWrite, file);
    if (opened.kind() == Status::Kind::IoError && opened.ioStatus() == kFileInUseStatus) {
        WARN(fileInUseMessage(path, posixFileSystem().writerOf(path),
                              std::string(nothingDone) + ", f\xF8r det andet program har lukket den."));
        return nullptr;
    }
    if (!opened.ok()) WARN("Error opening database");
    return file;
}

// Closes a file the operation opened. A failed close loses nothing: every write of the tool was
// made durable before (rewriteBlock and repairBase sync), and the other files were only read.
void closeDatabase(std::unique_ptr<BlockFile>& file) {
    if (file) file->close().ignoreError();
    file.reset();
}

// The listing of the file in the path field (the steps after the file is chosen); false when
// the file could not be listed (the user was told why).
bool listFile(LensState& lens) {
    DialogRecord& main = lens.main;
    ListingLines* shown = emptyListing(main);
    lens.basePassLines = TextLines();  // no longer shown
    std::unique_ptr<BlockFile> file = openForReading(lensDatabasePath(main));
    if (!file) {
        WARN("Can't open base");
        return false;
    }
    Status listed;
    {
        BusyCursor busy;
        ProgressWindowSteps progress;
        listed = listDatabase(*file, lens.firstHundredOnly, &progress, lens.listing);
    }
    closeDatabase(file);
    if (!listed.ok()) {
        WARN(listed.message());
        return false;
    }
    if (shown != nullptr) shown->show(&lens.listing.lines);
    const std::int32_t blocks = lens.listing.blocksInFile;
    DLGSETNUMBER(main, dlg301::RecordNumber, std::clamp(lens.listing.header.last(), std::min(blocks, 1), blocks),
                 RANGEMAX);
    showControl(main, dlg301::RepairBase, lens.listing.damagedHeader);
    if (!lens.listing.damagedHeader) showControl(main, dlg301::RepairRecord, false);
    return true;
}

// A file another program holds for writing (the data-entry program with the transcription open)
// is shown only: the user hears it as the file opens, with the program named, not first when a
// block is to be written.
void tellShownOnlyWhenHeld(const std::string& path) {
    const std::string holder = posixFileSystem().writerOf(path);
    if (holder.empty()) return;
    WARN(fileInUseMessage(path, holder,
                          "Jeg viser den kun: ingen blok kan skrives eller repareres, f\xF8r det andet program har "
                          "lukket den."));
}

void chooseAndList(LensState& lens) {
    DialogRecord& main = lens.main;
    std::string path;
    DLGGETTEXT(main, dlg301::Path, path);
    if (lens.startFlag && !isBlank(path)) {
        lens.startFlag = false;
    } else {
        FIND_FILEW(main.window, path, "VURN Database Viewer", "VURN Database (*.vd?)|*.vd?||");
        DLGSETTEXT(main, dlg301::Path, path);
    }
    if (isBlank(path)) return;
    if (listFile(lens)) tellShownOnlyWhenHeld(lensDatabasePath(main));
}

// Reads a word field; a field that holds no number is named in a warning.
bool readWordField(DialogRecord& dialog, const WordField& field, std::int32_t& value) {
    if (DLGGETIVALUE(dialog, field.control, value)) return true;
    std::string text;
    DLGGETTEXT(dialog, field.control, text);
    WARN(std::string(field.label) + ": \"" + std::string(trim(text)) + "\" is not a number");
    return false;
}

void followLink(DialogRecord& dialog, const WordField& field) {
    std::int32_t n = 0;
    if (readWordField(dialog, field, n) && n > 0) SHOW_RECORD(dialog, n);
}

void showListedLine(DialogRecord& dialog) {
    QListView* view = listingView(dialog);
    if (view == nullptr || !view->currentIndex().isValid()) return;
    const std::string line = shownLines(dialog).at(static_cast<std::size_t>(view->currentIndex().row()));
    if (const std::optional<std::int32_t> n = blockNumberOfLine(line)) SHOW_RECORD(dialog, *n);
}

// "Repair the record": the shown words and text written into the shown block, then the file
// listed again. Nothing is written while a word field holds no number.
void repairRecord(LensState& lens) {
    DialogRecord& main = lens.main;
    BlockRewrite rewrite;
    DLGGETNUMBER(main, dlg301::RecordNumber, rewrite.number);
    for (std::size_t w = 0; w < kWordFields.size(); ++w) {
        if (!readWordField(main, kWordFields[w], rewrite.words[w])) return;
    }
    std::string text;
    DLGGETTEXT(main, dlg301::Text, text);
    text = std::string(trimRight(text));
    if (rewrite.number != lens.shown.number || text != lens.shown.text) {
        if (editedTextChangesUnseenBytes(lens.shown.block.textView()) &&
            WARNC("The stored text holds a \"|\" of its own or characters after its end mark \"||\". "
                  "Written from the edited text, each \"|\" becomes a separator and what follows \"||\" "
                  "becomes blanks. Write block " + decimal(rewrite.number) + " all the same?")) {
            return;
        }
        rewrite.editedText = text;
    }
    // A file that cannot be written now keeps the shown block and its button, to write it later.
    std::unique_ptr<BlockFile> file = openForRewrite(lensDatabasePath(main), "Blokken skrives ikke");
    if (!file) return;
    const Status written = rewriteBlock(*file, rewrite);
    closeDatabase(file);
    if (!written.ok()) WARN(written.message());
    lens.startFlag = true;
    listFile(lens);
}

void repairBase(LensState& lens) {
    DialogRecord& main = lens.main;
    const std::string path = lensDatabasePath(main);
    if (isBlank(path)) return;
    // A file that cannot be written keeps its listing and the offer of the pass.
    std::unique_ptr<BlockFile> file = openForRewrite(path, "Databasen repareres ikke");
    if (!file) return;
    ListingLines* shown = emptyListing(main);
    std::vector<std::string> lines;
    Status repaired;
    {
        BusyCursor busy;
        ProgressWindowSteps progress;
        repaired = repairBase(*file, &progress, lines);
    }
    closeDatabase(file);
    lens.basePassLines = TextLines(lines);
    if (shown != nullptr) shown->show(&lens.basePassLines);
    if (!repaired.ok()) WARN(repaired.message());
    showControl(main, dlg301::RepairBase, false);
    showControl(main, dlg301::RepairRecord, true);
}

void dumpShownChain(LensState& lens) {
    DialogRecord& main = lens.main;
    std::int32_t next = 0;
    if (!DLGGETIVALUE(main, dlg301::Next, next)) next = 0;
    std::int32_t shownBlock = 0;
    DLGGETNUMBER(main, dlg301::RecordNumber, shownBlock);
    std::string csvPath;
    const Status dumped = dumpChain(posixFileSystem(), lensDatabasePath(main), lens.listing, next, shownBlock, csvPath);
    if (dumped.ok()) {
        TELL("Chain dumped to: " + csvPath);
    } else {
        WARN(dumped.message());
    }
}

// The font and size the main window's combos show become the print font: "Print setup" opens
// with them, and "Print" prints with them, whether or not the setup was confirmed before.
void takeShownPrintFont(DialogRecord& main) { takePrintFont(main, dlg301::FontName, dlg301::FontSize); }

// "Print setup": the font, the size and the margins; after OK the main window shows the new
// ones, after "Afbryd" the old ones again.
void runLensPrintSetup(LensState& lens) {
    DialogRecord& main = lens.main;
    takeShownPrintFont(main);
    if (runPrintSetup(lens.printSetup, kLensPrintSetupIds)) showPrintFont(main, dlg301::FontName, dlg301::FontSize);
    MARGINS(main, false);
}

// The heading of the printout: the database path without its extension.
std::string printHeading(DialogRecord& main) {
    std::string path;
    DLGGETTEXT(main, dlg301::Path, path);
    path = std::string(trim(path));
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos) path.erase(dot);
    return path;
}

// "Print": the lines of the list as they stand (a listing, or the lines of the base pass).
void printListing(LensState& lens) {
    DialogRecord& main = lens.main;
    const ListingPrintText print = listingPrintText(shownLines(main));
    if (print.text.empty()) {
        WARN("Der er intet at printe");
        return;
    }
    if (print.printed < print.listed) {
        WARN("Listen er for lang til \xE9n udskrift (h\xF8jst " + decimal(static_cast<long long>(kListingPrintLimit)) +
             " tegn): kun de f\xF8rste " + decimal(static_cast<long long>(print.printed)) + " af " +
             decimal(static_cast<long long>(print.listed)) + " linier printes");
    }
    takeShownPrintFont(main);
    PRINTTEXT(main, "VURN Database", printHeading(main), print.text);
}

}  // namespace

std::string lensDatabasePath(DialogRecord& dialog) {
    std::string path;
    DLGGETTEXT(dialog, dlg301::Path, path);
    return std::string(trim(path));
}

void VURNLENSSUB(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind == INIT) {
        if (auto* box = qobject_cast<QSpinBox*>(dialogControl(dialog, dlg301::RecordNumber))) {
            new EnterShowsTypedBlock(*box, dialog);
        }
        if (QListView* view = listingView(dialog)) ListingLines::of(view);
        SETUPFONTS(dialog, dlg301::FontName, dlg301::FontSize);
        DLGSETTEXT(dialog, dlg301::FontName, "Courier New");
        DLGSETTEXT(dialog, dlg301::FontSize, "10");
    } else if (eventKind == DESTROY) {
        // Without a running loop there is nothing to stop, and an exit asked for then would end
        // the next modal dialog (a print setup, a file question) at once.
        LensState& lens = lensState();
        lens.ended = true;
        if (lens.loopRunning) QCoreApplication::exit(0);
    }
}

void VURNLENSAPPLY(DialogRecord& dialog, int controlId, int eventKind) { VURNLENSAPPLY_SUB(dialog, controlId, eventKind); }

void VURNLENSAPPLY_SUB(DialogRecord& dialog, int controlId, int eventKind) {
    LensState& lens = lensState();
    DLGGETFLAG(dialog, dlg301::FirstHundredOnly, lens.firstHundredOnly);
    if (eventKind == CHANGE && controlId == dlg301::RecordNumber) {
        std::int32_t n = 0;
        DLGGETNUMBER(dialog, dlg301::RecordNumber, n);
        SHOW_RECORD(dialog, n);
        return;
    }
    if (eventKind == DBLCLICK && controlId == dlg301::Listing) {
        showListedLine(dialog);
        return;
    }
    if (eventKind != CLICKED) return;
    switch (controlId) {
        case dlg301::Database:
            chooseAndList(lens);
            break;
        case dlg301::FirstHundredOnly: {
            std::string path;
            DLGGETTEXT(dialog, dlg301::Path, path);
            if (!isBlank(path)) listFile(lens);
            break;
        }
        case dlg301::RepairBase:
            repairBase(lens);
            break;
        case dlg301::Print:
            printListing(lens);
            break;
        case dlg301::PrintSetup:
            runLensPrintSetup(lens);
            break;
        case dlg301::DumpChain:
            dumpShownChain(lens);
            break;
        case dlg301::RepairRecord:
            repairRecord(lens);
            break;
        case dlg301::FollowNext:
            followLink(dialog, kWordFields[0]);
            break;
        case dlg301::FollowPrevious:
            followLink(dialog, kWordFields[1]);
            break;
        case dlg301::FollowXLink:
            followLink(dialog, kWordFields[4]);
            break;
        default:
            break;
    }
}

void closeLensWindow(DialogRecord& dialog, int controlId, int eventKind) { DLGCLOSE(dialog); }

void lensPrintSetupCallback(DialogRecord& dialog, int controlId, int eventKind) {
    setupFontsAndMargins(dialog, controlId, eventKind, kLensPrintSetupIds);
}

void initLensPrintSetup(DialogRecord& setup) { setMarginSpins(setup, kLensPrintSetupIds); }

void MARGINS(DialogRecord& dialog, bool initialise) {
    PrintState& print = installed<PrintState>();
    if (initialise) print.Margins = kLensMargins;
    for (std::size_t i = 0; i < kMarginControls.size(); ++i) DLGSETTEXT(dialog, kMarginControls[i], marginText(print.Margins[i]));
}

void SHOW_RECORD(DialogRecord& dialog, std::int32_t n) {
    if (n < 1) {
        WARN("Point out a record");
        return;
    }
    std::unique_ptr<BlockFile> file = openForReading(lensDatabasePath(dialog));
    if (!file) {
        WARN("Error opening database");
        return;
    }
    ShownBlock shown;
    const Status read = readShownBlock(*file, n, shown);
    closeDatabase(file);
    if (!read.ok()) {
        WARN(read.message());
        return;
    }
    int maximum = 0;
    DLGGETNUMBER(dialog, dlg301::RecordNumber, maximum, RANGEMAX);
    if (n > maximum) DLGSETNUMBER(dialog, dlg301::RecordNumber, n, RANGEMAX);
    DLGSETNUMBER(dialog, dlg301::RecordNumber, n);
    for (std::size_t w = 0; w < kWordFields.size(); ++w) DLGSETTEXT(dialog, kWordFields[w].control, decimal(shown.block.words[w]));
    DLGSETTEXT(dialog, dlg301::Text, shown.text);
    DLGSETTEXT(dialog, dlg301::TextLength, decimal(static_cast<long long>(shown.text.size())));
    for (int button :
         {dlg301::RepairRecord, dlg301::FollowNext, dlg301::FollowPrevious, dlg301::FollowXLink, dlg301::DumpChain}) {
        showControl(dialog, button, true);
    }
    lensState().shown = std::move(shown);
}

bool DLGGETIVALUE(DialogRecord& dialog, int controlId, std::int32_t& value) {
    std::string text;
    if (!DLGGETTEXT(dialog, controlId, text)) return false;
    const std::optional<std::int32_t> number = readInteger(text);
    if (!number) return false;
    value = *number;
    return true;
}

}  // namespace vurn
