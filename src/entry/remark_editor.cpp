#include "entry/remark_editor.h"

#include <QWidget>
#include <algorithm>

#include "app/shell/shell_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "dialogs/d138.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_partner.h"
#include "entry/entry_state.h"
#include "entry/field_windows.h"
#include "entry/rules/field_frame.h"

namespace vurn {
namespace {
constexpr std::size_t kEditorCapacity = 2200;
constexpr std::size_t kCaptionWidth = 100;

std::string editorText(DialogRecord& dialog) {
    std::string text;
    DLGGETTEXT(dialog, dlg138::Text, text);
    if (text.size() > kEditorCapacity) text.resize(kEditorCapacity);
    return std::string(trimRight(text));
}

void setCountCaption(DialogRecord& dialog) {
    const EntryState& entry = entryState();
    const std::string caption = entry.EditorCaptionLead + " (" + decimal(static_cast<long long>(editorText(dialog).size())) +
                                " af max " + decimal(entry.EditorMaxLength) + " tegn)";
    DLGSETCAPTION(dialog, caption.substr(0, kCaptionWidth));
}

void closeEditor(DialogRecord& dialog) {
    EntryState& entry = entryState();
    entry.LastFieldFocus = entry.EditorField;
    showWindow(dialog.window, false);
    entry.EditorOpen = false;
}

void takeText(DialogRecord& dialog) {
    EntryState& entry = entryState();
    const std::string text = editorText(dialog);
    const std::size_t n = text.size();
    const std::size_t m = static_cast<std::size_t>(std::max(entry.EditorMaxLength, 0));
    if (n > m) WARN(overLengthWarning(text, m));
    setWindowText(entry.EditorField, text.substr(0, std::min(n, m)));
    setFocus(entry.EditorField);
    closeEditor(dialog);
}

}  // namespace

void openRemarkEditor(WindowHandle fieldWindow, int g, int f) {
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    entry.EditorField = fieldWindow;
    entry.EditorMaxLength = form.field(g, f).fieldLength;
    entry.EditorCaptionLead =
        std::string(trimRight(form.group(g).groupTitle)) + " - " + std::string(trimRight(form.field(g, f).label));
    DialogRecord& editor = shellState().dialogs.remarkEditor;
    const std::string text = windowText(fieldWindow);
    DLGSETTEXT(editor, dlg138::Text, text.substr(0, std::min(text.size(), kEditorCapacity)));
    EDITOR_SUB(editor, 0, INIT);
}

void EDITOR_SUB(DialogRecord& dialog, int controlId, int eventKind) {
    EntryState& entry = entryState();
    if (eventKind == INIT) {
        if (controlId != 0) return;
        setCountCaption(dialog);
        entry.EditorOpen = true;
        showWindow(dialog.window, true);
        if (QWidget* box = dialogControl(dialog, dlg138::Text)) box->setFocus();
    } else if (eventKind == CHANGE && controlId == dlg138::Text) {
        setCountCaption(dialog);
    } else if (eventKind == CLICKED && controlId == dlg138::OK) {
        takeText(dialog);
    } else if (eventKind == CLICKED && controlId == dlg138::Fortryd) {
        closeEditor(dialog);
    } else if (eventKind == CLICKED) {
        WARN("Editor - " + decimal(controlId) + " not yet programmed");
    }
}

}  // namespace vurn
