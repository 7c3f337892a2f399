/*
 * Turns the group and field numbers the commands use into real windows and moves text, focus and
 * button clicks through them. Both classes hold no data of their own: each call looks up its
 * window or dialog in shellState(), so it works on what is there at that moment. Focus requests
 * share one choice of target, built on takesTyping, reachableFieldButton and nextTypingField. The
 * one thing remembered between focus calls is LastFieldFocus in entryState(), written when a field
 * gets or is seen to have the focus and read by focusKeptField. Most of the shell half passes a
 * request on to a dialog, the image strip or a free function.
 */
#include "entry/form_entry_windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>
#include <array>

#include "app/shell/shell_state.h"
#include "core/cp1252.h"
#include "core/text.h"
#include "entry/commands/entry_states.h"
#include "core/installed_state.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "dialogs/d223.h"
#include "entry/commands/documentation.h"
#include "entry/entry_dispatchers.h"
#include "entry/entry_partner.h"
#include "entry/field_windows.h"
#include "entry/project_setup.h"
#include "entry/store_link.h"
#include "entry/table/linked_records_list.h"
#include "entry/rules/identifier_rules.h"
#include "entry/user_profiles.h"
#include "imagestrip/image_strip_state.h"
#include "platform/file_dialogs.h"

namespace vurn {

// Groups and fields count from 1. A number outside the range gives kNoWindow before the
// bounds-checked at() could throw, so callers may pass a field they have not checked.
WindowHandle fieldWindow(int group, int field) {
    if (group < 1 || group > kMaxGroups || field < 1 || field > kMaxFields) return kNoWindow;
    return shellState().formWindows.input.at(group).at(field);
}

bool takesTyping(int group, int field) {
    const QWidget* window = widgetOf(fieldWindow(group, field));
    // isHidden() asks only whether the widget itself was hidden, so a field on a page that is not
    // on screen yet still counts as taking typing.
    return window != nullptr && !window->isHidden() &&
           (qobject_cast<const QLineEdit*>(window) != nullptr || qobject_cast<const QPlainTextEdit*>(window) != nullptr);
}

QWidget* reachableFieldButton(int group, int field) {
    if (group < 1 || group > kMaxGroups || field < 1 || field > kMaxFields) return nullptr;
    QWidget* button = widgetOf(shellState().formWindows.button.at(group).at(field));
    // Unlike isHidden(), isVisible() also needs every parent to be shown, so a button on a hidden
    // page is not reachable.
    return button != nullptr && button->isVisible() && button->isEnabled() ? button : nullptr;
}

namespace {

// The first field after f of group g that takes typing; 0 when none does.
int nextTypingField(int group, int field) {
    for (int f = field + 1; f <= fieldCountOf(group); ++f) {
        if (takesTyping(group, f)) return f;
    }
    return 0;
}

}  // namespace

void focusFieldWhereSeen(int group, int field) {
    const WindowHandle window = fieldWindow(group, field);
    if (takesTyping(group, field)) {
        setFocus(window);
    } else if (QWidget* button = reachableFieldButton(group, field)) {
        button->setFocus(Qt::TabFocusReason);
    } else if (const int next = nextTypingField(group, field)) {
        setFocus(fieldWindow(group, next));
    } else {
        setFocus(window);
    }
    // Keeps the window of the field asked for, even when a button or a later field got the focus.
    // focusKeptField then starts from the same field and makes the choice afresh.
    entryState().LastFieldFocus = window;
}

void focusFieldAfterDialog(int group, int field) {
    const int next = takesTyping(group, field) ? field : nextTypingField(group, field);
    // With no typing field from here to the end of the group, next is 0 and the focus goes to the
    // field itself.
    setFocus(fieldWindow(group, next > 0 ? next : field));
}

std::string FormEntryWindows::fieldText(int group, int field) {
    // Cuts to kValueSize - 1 characters, the same limit textAsShown applies, so the two give
    // comparable texts.
    return windowText(fieldWindow(group, field)).substr(0, kValueSize - 1);
}

void FormEntryWindows::setFieldText(int group, int field, std::string_view text) {
    setWindowText(fieldWindow(group, field), std::string(text));
}

namespace {

// A character every field window keeps as it is: printable, no non-breaking or soft hyphen
// (which a multi-line edit may give back otherwise), and one that comes back as the same byte.
// Settled once for each byte: a search asks it of every character it compares.
bool keptAsItIs(char c) {
    static const std::array<bool, 256> kept = [] {
        std::array<bool, 256> table{};
        for (int byte = 0x20; byte < 256; ++byte) {
            const auto b = static_cast<unsigned char>(byte);
            // Bytes below 0x20 are never visited and stay false, so a text with a tab or line
            // break takes the slow way through the window.
            table[b] = b != 0x7F && b != 0xA0 && b != 0xAD && unicodeToCp1252(cp1252ToUnicode(b)) == b;
        }
        return table;
    }();
    // char may be signed: without the cast, a letter such as 0xE6 would become a negative index.
    return kept[static_cast<unsigned char>(c)];
}

}  // namespace

// Gives the text the field would hand back if the value were put into it. When each character is
// known to come back unchanged, the answer is computed without touching the window; otherwise the
// value really is written and read back.
std::string FormEntryWindows::textAsShown(int group, int field, std::string_view value) {
    QWidget* window = widgetOf(fieldWindow(group, field));
    if (window == nullptr) return {};
    const std::string_view text = trimRight(value);
    auto* line = qobject_cast<QLineEdit*>(window);
    const bool plainWindow = line != nullptr || qobject_cast<QPlainTextEdit*>(window) != nullptr ||
                             qobject_cast<QLabel*>(window) != nullptr;
    if (plainWindow && std::all_of(text.begin(), text.end(), keptAsItIs)) {
        std::size_t room = kValueSize - 1;
        // A one-line edit cuts at its own maximum length: with maxLength 10, a value of 14
        // characters comes back as its first 10. The inner max keeps a negative length from
        // turning into a huge unsigned one.
        if (line != nullptr) room = std::min(room, static_cast<std::size_t>(std::max(line->maxLength(), 0)));
        return std::string(text.substr(0, room));
    }
    // This way overwrites what the field held, and nothing here puts the old text back.
    setFieldText(group, field, text);
    return fieldText(group, field);
}

void FormEntryWindows::focusField(int group, int field) { focusFieldWhereSeen(group, field); }

std::pair<int, int> FormEntryWindows::focusedField() { return fieldOfInput(shellState().formWindows, focusWindow()); }

void FormEntryWindows::keepFocusedField() {
    // When the focus is outside the form's fields, the window kept earlier stays.
    if (const auto [group, field] = focusedField(); field > 0) entryState().LastFieldFocus = fieldWindow(group, field);
}

void FormEntryWindows::focusKeptField() {
    const WindowHandle kept = entryState().LastFieldFocus;
    // A kept window that belongs to a field goes through the usual choice, since the field may
    // have stopped taking typing meanwhile; any other window gets the focus directly.
    if (const auto [group, field] = fieldOfInput(shellState().formWindows, kept); field > 0) {
        focusFieldWhereSeen(group, field);
    } else {
        setFocus(kept);
    }
}

bool FormEntryWindows::typedIntoField(int group, int field) {
    // a read-only box takes no typing; a multi-line edit counts as typed into, its rule runs as always
    const QWidget* window = widgetOf(fieldWindow(group, field));
    // Qt sets this flag when the user edits and clears it on setText, so a text the program put
    // there does not count as typed.
    if (const auto* line = qobject_cast<const QLineEdit*>(window)) return line->isModified();
    return takesTyping(group, field);
}

bool FormEntryWindows::cursorStopsAt(int group, int field) {
    // Field numbers above kMaxFields share the flag of the last field.
    return !shellState().NoStop.at(group).at(std::min(field, kMaxFields));
}

void FormEntryWindows::enableLinkButton(int group, bool enable) {
    enableWindow(shellState().formWindows.linkButton.at(group), enable);
}

void FormEntryWindows::showNavigation(StoreState& store, int group) { setupNavigation(store, group); }

void FormEntryWindows::pressButton(int controlId) { VURN_APPLY(shellState().dialogs.tabHost, controlId, CLICKED); }

// The vurn:: is needed: inside the class the bare name finds this method first, and it would call
// itself without end. The same holds for applyFormType and the other methods named like the
// function they call.
void FormEntryWindows::refreshLinkedRecords(StoreState& store) { vurn::refreshLinkedRecords(store); }

void FormEntryWindows::updateDocumentation(StoreState& store) { updateDocumentationRemarks(store); }

int FormEntryShell::currentYear() { return shellState().identity.CurrentYear; }

std::string FormEntryShell::chooseDataFolderFile(const std::string& proposal) {
    std::string chosen = proposal;
    SAVE_FILEW_O(shellState().FrameWindow, chosen, kDataFolderDialogTitle, kDataFolderDialogFilter);
    return chosen;
}

void FormEntryShell::chooseParts(StoreState& store, int group, int field, bool singlePart, bool forceDialog) {
    WindowHandle window = fieldWindow(group, field);
    askParts(store, window, singlePart, forceDialog);
}

bool FormEntryShell::selectUser(StoreState& store, const std::string& id) {
    return vurn::selectUser(store, id, shellState().dialogs.selectionList, dlg223::List);
}

void FormEntryShell::pressStartPageButton(int controlId) {
    VURN_SETUP(shellState().dialogs.startPage, controlId, CLICKED);
}

DialogRecord& projectPageOf(int group) {
    ShellDialogs& dialogs = shellState().dialogs;
    return group == formDefinition().userGroup ? dialogs.userPage : dialogs.documentationPage;
}

void FormEntryShell::pressProjectPageButton(int group, int controlId) {
    VURN_SETUP(projectPageOf(group), controlId, CLICKED);
}

void FormEntryShell::offerDocumentedTranscription(const std::string& number, bool dataExist) {
    DialogRecord& startPage = shellState().dialogs.startPage;
    enableControl(startPage, dlg142::IndtastningEtc, true);
    enableControl(startPage, dlg142::Statistik, true);
    // Only the export depends on there being data; entry and statistics open for a transcription
    // that has just its documentation.
    enableControl(startPage, dlg142::Eksport, dataExist);
    setCaption(startPage, dlg142::Eksport, exportCaption(number));
}

bool FormEntryShell::transcriptionHoldsData() { return vurn::transcriptionHoldsData(); }

void FormEntryShell::askToFinishImportDocumentation() {
    // Replaces the step text that startForeignImport put in the same label.
    setCaption(shellState().dialogs.importPanel, dlg160::Label1166, kImportPanelFinishText);
}

// startForeignImport shows this button again for the next import.
void FormEntryShell::hideImportButton() { showControl(shellState().dialogs.importPanel, dlg160::Udfoer, false); }

void FormEntryShell::applyFormType(StoreState& store) { vurn::applyFormType(store); }

void FormEntryShell::setImageRoot(const std::string& folder) { installed<ImageStripState>().AO_Root = folder; }

void FormEntryShell::followRecordImage() { installed<RecordImageView>().followRecordImage(); }

void FormEntryShell::setImagePosition(const std::string& position) {
    installed<ImageStripState>().positionText = fixedWidth(position, kPositionTextWidth);
}

std::string FormEntryShell::imageReferenceAsShown(std::string_view value) { return vurn::imageReferenceAsShown(value); }

bool FormEntryShell::showsRecordsOf(const StoreState& store) {
    // The kind of object linked as the store's shower decides; a store with no shower gives false,
    // as a dynamic_cast of null is null.
    return dynamic_cast<const EntryStoreLink*>(store.shower) != nullptr;
}

void showControl(DialogRecord& dialog, int controlId, bool show) {
    // A control the dialog does not have is passed over.
    if (QWidget* control = dialogControl(dialog, controlId)) control->setVisible(show);
}

void enableControl(DialogRecord& dialog, int controlId, bool enable) { DLGSETFLAG(dialog, controlId, enable); }

void setCaption(DialogRecord& dialog, int controlId, const std::string& caption) {
    DLGSETTEXT(dialog, controlId, caption);
}

// Qt stacks override cursors, so waits may nest, but each set needs exactly one restore. A copied
// WaitCursor would restore twice, hence the deleted copies.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace vurn
