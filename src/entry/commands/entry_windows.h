#pragma once
// EntryWindows: the port through which the commands reach the entry window. The commands of
// entry/commands/ hold no window: they read and change the field windows' texts, move the focus
// and start the few steps of the window they need through the installed port. The window half
// (entry/form_entry_windows.h) implements it over the platform layer and is installed at the
// start next to the other states; the command tests install a fake that keeps the texts in
// memory.
//
//   FormEntryWindows windows;                        // the entry form's windows
//   Installation<EntryWindows> installed_(windows);  // fieldText(2, 6) now reads field 6's window
#include <string>
#include <string_view>
#include <utility>

#include "store/store_state.h"

namespace vurn {

class EntryWindows {
public:
    virtual ~EntryWindows() = default;

    // ---- The field windows of the entry form (cp1252 texts; field f of group g).

    // The window's text, at most 1999 characters; "" for a field without a window.
    virtual std::string fieldText(int group, int field) = 0;
    // The window shows the text as given (the caller cuts its trailing blanks).
    virtual void setFieldText(int group, int field, std::string_view text) = 0;
    // What fieldText() gives after setFieldText(group, field, value) (see field_texts.h).
    virtual std::string textAsShown(int group, int field, std::string_view value) = 0;
    // The focus into the field's window; the window is kept as the one the commands give the
    // focus back to.
    virtual void focusField(int group, int field) = 0;
    // The group and field of the window that has the focus ({0, 0} when it is no field window).
    virtual std::pair<int, int> focusedField() = 0;
    // True when the user typed into the field's window since a command last set its text.
    virtual bool typedIntoField(int group, int field) = 0;
    // False where the stop setup lets the cursor pass over the field's window.
    virtual bool cursorStopsAt(int group, int field) = 0;
    // The window of the field that has the focus kept as the one the commands give the focus
    // back to; nothing changes when no field window has it.
    virtual void keepFocusedField() = 0;
    // The focus given back to the field window kept last (by focusField or keepFocusedField).
    virtual void focusKeptField() = 0;
    // The group's link button (to its children) enabled or disabled.
    virtual void enableLinkButton(int group, bool enable) = 0;

    // ---- The steps of the entry window a command starts.

    // The bottom row of the frame brought into line with group g and its EditMode, as the
    // store given holds the group (SETUP_NAVIGATION).
    virtual void showNavigation(StoreState& store, int group) = 0;
    // A button of the entry window's frame pressed as a click presses it (its dispatcher runs).
    virtual void pressButton(int controlId) = 0;
    // The linked-records list, when it is open, refilled for the current record of the parent
    // group, as the store holds it.
    virtual void refreshLinkedRecords(StoreState& store) = 0;
    // The documentation updated from the values of record 1 of group 1 (UPDATE_DOC), which
    // opens the project base in the store given.
    virtual void updateDocumentation(StoreState& store) = 0;
};

}  // namespace vurn
