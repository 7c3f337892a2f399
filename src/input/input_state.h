#pragma once
// InputState: what the input filters and the entry aids keep between calls. The program makes
// one at start-up, with the start values below, and installs it (core/installed_state.h).
#include <array>
#include <string>

#include "core/one_based_array.h"
#include "core/text.h"

namespace vurn {

constexpr int kRememberLists = 20;
constexpr int kRememberEntries = 50;
constexpr std::size_t kRememberEntryWidth = 60;

// One remember list, most recent entry first; a blank entry ends the list.
using RememberList = std::array<std::string, kRememberEntries>;

inline RememberList blankRememberList() {
    RememberList list;
    list.fill(fixedWidth("", kRememberEntryWidth));
    return list;
}

struct InputState {
    std::string searchText = fixedWidth("", 2000);  // 2000: the text of the search dialogs
    bool searchBackward = false;                    // the search dialog's direction option
    bool SearchActive = false;                      // a search or search-and-replace dialog runs
    std::string namesLoadedFor = fixedWidth("", 8);  // 8: the transcription whose names file is loaded
    bool NamesChanged = false;                      // the learned names, remember lists or table columns changed
    int learnedNameCount = 0;                       // first names learned with their sex
    int currentRememberList = 0;                    // the remember list the popup shows, 0: none
    int autofillMatchCount = 0;                     // matches of the automatic completion
    bool folderPickerOpen = false;                  // the click handler's folder picker is open
    std::string PlaceKind = "S";                    // 1: shared by the form-type routine and the parish lookup
    OneBasedArray<RememberList, kRememberLists> RememberLists = [] {
        OneBasedArray<RememberList, kRememberLists> lists;
        lists.fill(blankRememberList());
        return lists;
    }();  // 20 lists of 50 entries of 60 characters
};

}  // namespace vurn
