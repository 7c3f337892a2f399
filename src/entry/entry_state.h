#pragma once
// EntryState: what the start page, the entry window and the table view keep between calls.
// The program makes one at start-up and installs it (core/installed_state.h); the start-up sets
// the values that depend on the definition and the settings.
#include <array>
#include <string>
#include <vector>

#include "app/definition/form_definition.h"
#include "core/one_based_array.h"
#include "core/text.h"

namespace vurn {

struct EntryState {
    std::string DataFolder;                               // folder of the transcriptions' files, trailing "/"
    std::string TranscriptionNumber = fixedWidth("", 8);  // 8: the current transcription
    std::string UserId = fixedWidth("", 6);               // 6: the current user
    std::string ProjectBaseName = fixedWidth("", 16);     // 16: the project base's name, once the project setup ran
    std::string SourceForm = fixedWidth("", 200);         // 200: first field of the current documentation
    int currentGroup = 0;                                 // 0: the start page; negative: the table view of -g
    OneBasedArray<char, kMaxGroups> EditMode = [] {
        OneBasedArray<char, kMaxGroups> modes;
        modes.fill(' ');
        return modes;
    }();                                                  // per group what a save does; ' ' browse
    OneBasedArray<bool, kMaxGroups> PartInUse{};          // the group is one of the transcription's parts
    bool RebuildTabs = false;                             // the tab host must build its tabs again
    bool TableMode = false;                               // the table view is shown instead of the form
    int TableGroup = 0;                                   // the data group the table view shows
    OneBasedArray<std::vector<int>, kMaxGroups> TableColumns{};  // per group the fields shown as columns, in order
    // per group and field 0..60: the column width in pixels, 0 not yet known
    OneBasedArray<std::array<int, kMaxFields + 1>, kMaxGroups> ColumnWidths{};
    std::string chosenLine = fixedWidth("", 200);         // 200: the line chosen in the last list dialog
    int chosenIndex = 0;                                  // its place in the list, 0: none chosen
    std::string SelectMode = fixedWidth("", 10);          // 10: what the selection list (223) shows:
                                                          // "User" the users, "Sogn" the parishes
    std::string ParishListPath = fixedWidth("", 260);     // 260: the parish list the project setup found
    bool proofReading = false;                            // the transcription is opened for proof-reading
    bool ImportRunning = false;                           // an import runs
    bool ExportRunning = false;                           // an export (or its extract) runs
    bool EditorOpen = false;                              // the remark editor is shown
};

}  // namespace vurn
