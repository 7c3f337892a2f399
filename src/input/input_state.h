#pragma once
// InputState: what the input filters and the entry aids keep between calls. The program makes
// one at start-up, with the start values below, and installs it (core/installed_state.h).
#include <array>
#include <cstdint>
#include <string>

#include "core/one_based_array.h"
#include "core/text.h"
#include "input/name_sex.h"
#include "input/remember_lists.h"

namespace vurn {

class EntryAidsHost;

// The click the click filter saw last, and the field action it deferred to the click handler.
struct PendingClickRecord {
    std::uint32_t kind = 0;         // the message number: WM_LBUTTONUP or WM_RBUTTONDOWN
    int window = 0;                 // the window handle the click was addressed to
    std::intptr_t point = 0;        // x | y << 16 in that window's client coordinates
    int group = 0;                  // the group of the deferred field action
    int field = 0;                  // its field
};

// What the search and the replacement keep between their steps, for the whole run.
struct SearchState {
    std::string text = fixedWidth("", 2000);  // 2000: what is searched for
    int length = 0;                           // the characters of the text that count (trailing blanks cut)
    bool oneFieldOnly = false;                // only field KeyField is searched
    bool backward = false;                    // the direction
    bool fillMode = false;                    // a replacement with a blank text: empty fields are filled
    int selectionStart = -1;                  // offset of the found text in its field; -1: the last step found nothing
    bool found = false;                       // the result of the last step
    std::string replacement;                  // the text of "&Erstat med" as the dialog left it
    bool walking = false;                     // a search or replace-all walks the records (Esc stops it)
    int walkedRecords = 0;                    // the records the walk has shown so far
    int walkTotal = 0;                        // the records of the range the walk may show
    bool stopRequested = false;               // Esc was pressed, or the exit asked for, while walking
    bool stopped = false;                     // the last walk was stopped by the user where it had got to
    bool progressShown = false;               // the walk's progress window is shown
    bool commandRunning = false;              // FIND_TIMER runs a search command: its dialogs, walk and report
    void (*afterCommand)() = nullptr;         // what was asked for while it ran (the exit): runs when it has ended
};

struct InputState {
    EntryAidsHost* entryHost = nullptr;             // the entry aids' view of the windows above them (input_aids.h)
    SearchState search;                             // the search and replacement (Ctrl+F, F3, Ctrl+H)
    bool SearchActive = false;                      // a search or search-and-replace dialog runs
    // 8: the transcription whose names file the tables belong to; blank when none does (no
    // transcription, or its names file could not be read): then they are written nowhere
    std::string NamesFileOwner = fixedWidth("", 8);
    // that transcription's data folder when its names file was read, ending with its separator:
    // the tables are written there, beside its database file, whichever transcription is current
    std::string NamesFileFolder;
    // the tables belong to a transcription this program only shows (it may not write its
    // database): they are never written, and the next opening reads the file again
    bool NamesFileShownOnly = false;
    bool NamesChanged = false;                      // the learned names, remember lists or table columns changed
    LearnedNameTable NameSexTable;                  // the first names learned with their sex, at most 2000
    int currentRememberList = 0;                    // ActiveList: the remember list of the field that last had a list key, 0: none
    int LastKeyCode = 0;                            // the virtual-key code of the key the key filter saw last
    bool SearchShiftState = false;                  // Shift was down when a search key was pressed last
    int KeyField = 0;                               // the field of the last search key or completion letter
    int WaitingField = 0;                           // the window handle of the field the open popup pick list serves; 0: closed
    int popupLineCount = 0;                         // lines the popup pick list shows, 0..20 (the completion counts its matches here)
    std::array<int, 21> PopupIndex{};               // [1..20]: the remember-list entry each popup line shows
    int autofillLastField = 0;                      // the field the automatic completion looked at last
    std::string autofillPreviousText;               // that field's text as the completion left it, trailing blanks cut
    bool FileDialogBusy = false;                    // a file dialog of a field button is open (or about to open): clicks are ignored
    PendingClickRecord PendingClick;                // the last click and the deferred field action
    int LastField = 0;                              // the window handle of the entry field entered last (a click or a key)
    std::string ProposedBasePath;                   // the database file the data-folder picker proposes
    std::string PlaceKind = "S";                    // 1: shared by the form-type routine and the parish lookup
    // 6: the parish code of the current page (the documentation's parish code) that confirms a
    // parish list row of the same name in a look-up; its callers set it before each look-up
    std::string parishCode = fixedWidth("", 6);
    RememberListSet RememberLists = [] {
        RememberListSet lists;
        lists.fill(blankRememberList());
        return lists;
    }();  // 20 lists of 50 entries of 60 characters
};

}  // namespace vurn
