/*
 * Settles which parts of a transcription, its data groups, are in use, and lets the user choose
 * them in a modal dialog. askParts first marks the parts that hold records or are named in the
 * field's text, then runs the dialog if the rules offer it. SELECT_PARTS handles that dialog's
 * events: it builds the buttons from the marks at INIT and writes the choice back at OK. Both
 * sides share PartInUse and PartButton in the entry state and CensusFormFlag in the form
 * definition, so askParts must set the marks and the flag before the dialog runs.
 */
#include "entry/entry_dispatchers.h"
#include "app/shell/shell_state.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/field_windows.h"
#include "entry/entry_partner.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <algorithm>

#include "app/form/tab_maps.h"
#include "app/form_windows/form_fonts.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d231.h"
#include "entry/open_window.h"
#include "entry/rules/parts_rules.h"
#include "platform/qt_text.h"
#include "store/block_file.h"

namespace vurn {
namespace {
constexpr std::size_t kPartsTextWidth = 399;
// A longer choice still goes to the field in full, but Doc.SourceForm is cut to this width, which
// is why askParts warns first.
constexpr std::size_t kSourceFormWidth = 200;

// The smallest of the three limits keeps loops inside both the form's groups and the fixed arrays.
// Loops over parts start at 2, so a result of 1 or less means there is nothing to choose.
int lastDataGroup() { return std::min({formDefinition().dataGroupCount, formDefinition().groupCount, kMaxGroups}); }

// An "X-ref" field marks a group as linked; the dialog takes the group directly before it as the
// parent.
bool hasParentReference(int g) {
    for (int f = 1; f <= fieldCountOf(g); ++f) {
        if (startsWith(formDefinition().field(g, f).keyword, "X-ref")) return true;
    }
    return false;
}

// The parts of the transcription's file that hold records (only part 1 for one part); false
// when some part after the first holds records.
bool markPartsWithRecords(StoreState& store, bool singlePart) {
    EntryState& entry = entryState();
    const std::optional<std::string> path = transcriptionFile();
    std::unique_ptr<BlockFile> file;
    // A transcription without a file, or with one that cannot be opened, counts as empty and
    // leaves the marks untouched.
    if (!path || !store.fileSystem->open(*path, OpenMode::ReadOnly, file).ok()) return true;
    bool empty = true;
    BlockBytes bytes;
    if (file->readBlock(1, bytes).ok()) {
        // Block 1 tells how many parts there are. The clamp keeps a damaged count from indexing
        // past PartInUse.
        const int parts = std::clamp(decodeBlock(bytes).nParts(), 0, kMaxGroups);
        for (int p = 1; p <= (singlePart ? std::min(parts, 1) : parts); ++p) {
            // The head of part p is in block p + 1, so part 1 is read from block 2 and part 3 from
            // block 4. An unreadable head ends the walk and keeps the marks made so far.
            if (!file->readBlock(p + 1, bytes).ok()) break;
            const bool records = decodeBlock(bytes).nSeq() > 0;
            entry.PartInUse.at(p) = records;
            if (p >= 2 && records) empty = false;
        }
    }
    file->close().ignoreError();  // open for reading only
    return empty;
}

// The import documentation page of a foreign import names the part the imported records go
// to. The file of the transcription number says nothing about that: the import replaces it
// (the user agreed at "Udfør"), and before "Udfør" the number is the one last opened.
bool onForeignImportPage() {
    const EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    // The test importDocGroup > 0 stops a form without such a group from matching a current group
    // of 0.
    return def.importDocGroup > 0 && entry.currentGroup == def.importDocGroup && !entry.ExportFlag;
}

QWidget* partButton(int g) { return widgetOf(entryState().PartButton.at(g)); }

bool isChecked(int g) {
    // QAbstractButton covers both radio buttons and check boxes. A group without a button gives
    // null and counts as unchecked.
    const auto* button = qobject_cast<QAbstractButton*>(partButton(g));
    return button != nullptr && button->isChecked();
}

void setChecked(int g, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(partButton(g))) button->setChecked(checked);
}

// INIT: one radio button (one census form) or check box per data group after the first, in
// columns; a group with the same first word as the one before it is indented, a linked group
// more.
void makePartButtons(DialogRecord& dialog) {
    EntryState& entry = entryState();
    ShellState& shell = shellState();
    const FormDefinition& def = formDefinition();
    QDialog* window = dialogWidget(dialog);
    if (window == nullptr) return;
    // Buttons of an earlier run are deleted first, and their handles cleared, so that a group that
    // gets no button this time does not point at a deleted widget.
    for (WindowHandle& handle : entry.PartButton) {
        delete widgetOf(handle);
        handle = kNoWindow;
    }
    const bool census = def.CensusFormFlag;
    int x0 = 10;
    int x = x0;
    int y = 10;
    int yMax = 10;
    const int last = lastDataGroup();
    for (int g = 2; g <= last; ++g) {
        const std::string title = fixedWidth(def.group(g).groupTitle, 60);
        const std::string before = fixedWidth(def.group(g - 1).groupTitle, 60);
        const std::size_t w = std::min(title.find(' ') + 1, title.size());
        // The indent builds on the previous button: three groups with the same first word stand at
        // 10, 25 and 40. A linked group moves 20 further, so a second one that is linked stands at
        // 45. The compared length includes the blank, so a word does not match a longer one that
        // merely begins with it.
        x = title.compare(0, w, before, 0, w) == 0 ? x + 15 : x0;
        if (hasParentReference(g)) x += 20;
        QAbstractButton* button = nullptr;
        if (census) {
            button = new QRadioButton(toQString(trimRight(title)), window);
            button->setGeometry(x, y, 150, 20);
            // A census group with fewer than five fields is listed but cannot be chosen; the same
            // limit below keeps it from being checked in advance.
            button->setEnabled(def.group(g).fieldCount >= 5);
        } else {
            button = new QCheckBox(toQString(rebuildTabCaption(title)), window);
            button->setGeometry(x, y, 180, 20);
        }
        button->setFont(formFont(FormFontRole::Title, shell.WinFontSize));
        button->show();
        entry.PartButton.at(g) = registerWindow(button);
        if (entry.PartInUse.at(g) && def.group(g).fieldCount >= 5) {
            button->setChecked(true);
            // In the first column an unindented box stands at 10 and an indented one at 25 or
            // more, so a check on an indented box also checks the one before it. For group 2 this
            // does nothing, since group 1 has no button.
            if (!census && x > 20) setChecked(g - 1, true);
        }
        y += 20;
        // When the first five characters of the next title differ, a second column begins at 200,
        // 70. The new x0 takes effect at the next title with a new first word.
        if (shell.identity.IsCensusEdition && !startsWith(title, "CEN-17") && g < last &&
            title.substr(0, 5) != fixedWidth(def.group(g + 1).groupTitle, 5)) {
            x0 = 200;
            y = 70;
        }
        yMax = std::max(yMax, y);
    }
    const std::string suffix =
        entry.currentGroup == def.importDocGroup && def.importDocGroup > 0 ? ", der skal importeres" : ", der skal indtastes";
    showControl(dialog, dlg231::VaelgAlle, !shell.identity.IsCensusEdition);
    if (shell.identity.IsCensusEdition) {
        DLGSETCAPTION(dialog, "V\xE6lg den folket\xE6lling" + suffix);
    } else {
        DLGSETCAPTION(dialog, std::string(census ? "V\xE6lg den del" : "V\xE6lg de dele") + suffix);
    }
    // The height follows the longest column, since y jumps back when a second one begins. Six
    // buttons in one column give yMax 130 and a height of 195.
    window->resize(window->width(), yMax + 65);
}

// OK: the checked parts are in use, a linked group's parent with it; nothing checked keeps the
// dialog open.
void takeChosenParts(DialogRecord& dialog) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    bool noneChosen = true;
    for (int g = 2; g <= lastDataGroup(); ++g) {
        entry.PartInUse.at(g) = isChecked(g);
        if (!entry.PartInUse.at(g)) continue;
        noneChosen = false;
        // Groups are taken in ascending order, so the parent at g - 1 has already been read from
        // its button and the mark set here is not overwritten.
        if (hasParentReference(g) && !entry.PartInUse.at(g - 1)) {
            WARN("N\xE5r du v\xE6lger " + std::string(trim(def.group(g).groupTitle)) + " medtages " +
                 std::string(trim(def.group(g - 1).groupTitle)) + " ogs\xE5");
            entry.PartInUse.at(g - 1) = true;
        }
    }
    if (noneChosen) {
        if (shellState().identity.IsCensusEdition) {
            WARN("Udpeg den folket\xE6lling, der skal indtastes");
        } else {
            WARN(def.CensusFormFlag ? "Udpeg den del, der skal indtastes" : "Udpeg de dele, der skal indtastes");
        }
        return;
    }
    // askParts compares the result of the modal run with dlg231::OK, so it is set before the
    // dialog closes.
    DLGSETRESULT(dialog, dlg231::OK);
    DLGCLOSE(dialog);
}

}  // namespace

void askParts(StoreState& store, WindowHandle& field, bool singlePart, bool forceDialog) {
    EntryState& entry = entryState();
    FormDefinition& def = formDefinition();
    std::string text = windowText(field).substr(0, kPartsTextWidth);
    entry.PartInUse.fill(false);
    // On the foreign import page the file is not opened at all and counts as empty.
    const bool empty = onForeignImportPage() || markPartsWithRecords(store, singlePart);
    const NamedParts named = partsNamedInText(text, def, singlePart);
    for (int g = 2; g <= lastDataGroup(); ++g) {
        // Names only add marks; a part that holds records stays marked even if the text leaves it
        // out.
        if (named.named.at(g)) entry.PartInUse.at(g) = true;
    }
    // This must come before the dialog runs, because the flag decides between radio buttons and
    // check boxes. It is set even when no dialog follows.
    def.CensusFormFlag = singlePart;
    // Without a dialog the marks made above stand, and the field, the focus and Doc.SourceForm are
    // left alone.
    if (!partsDialogOffered(!empty, named.found, forceDialog)) return;
    if (DLGRUNMODAL(shellState().dialogs.partsChoice) == dlg231::OK) {
        text = chosenPartsText(def, entry.PartInUse, singlePart);
        if (text.size() > kSourceFormWidth) {
            WARN("De valgte dele fylder mere end 200 tegn - kun dele, hvis navne st\xE5r inden for de f\xF8rste 200 tegn, "
                 "kommer med i indtastningen");
        }
        setWindowText(field, text);
        // Part 1 has no button in the dialog, so it is marked here once the others are chosen.
        entry.PartInUse.at(1) = true;
    }
    // the census chosen shows in a box the user does not type in: the keys typed next go to the
    // field after it
    const auto [group, fieldNumber] = fieldOfInput(shellState().formWindows, field);
    if (fieldNumber > 0) {
        focusFieldAfterDialog(group, fieldNumber);
    } else {
        setFocus(field);
    }
    entry.LastFieldFocus = field;
    // This is also reached after Cancel, when text is still what the field held at the start.
    entry.Doc.SourceForm = fixedWidth(text, kSourceFormWidth);
}

void SELECT_PARTS(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind == INIT) {
        makePartButtons(dialog);
    } else if (eventKind == CLICKED && controlId == dlg231::OK) {
        takeChosenParts(dialog);
    } else if (eventKind == CLICKED && controlId == dlg231::VaelgAlle) {
        for (int g = 2; g <= lastDataGroup(); ++g) {
            // Disabled buttons are passed over, so a group too small to be chosen stays unchecked.
            if (partButton(g) != nullptr && partButton(g)->isEnabled()) setChecked(g, true);
        }
    } else if (eventKind == CLICKED && controlId == dlg231::Cancel) {
        DLGSETRESULT(dialog, dlg231::Cancel);
        DLGCLOSE(dialog);
    }
}

}  // namespace vurn
