#pragma once
// EntryState: what the start page, the entry window and the table view keep between calls.
// The program makes one at start-up and installs it (core/installed_state.h); the start-up sets
// the values that depend on the definition and the settings.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "core/one_based_array.h"
#include "core/text.h"
#include "core/window_handle.h"
#include "entry/editing/edit_modes.h"
#include "entry/export/extract_plan.h"
#include "entry/project/documentation_record.h"

namespace vurn {

struct EntryState {
    std::string DataFolder;                               // folder of the transcriptions' files, trailing "/"
    std::string TranscriptionNumber = fixedWidth("", 8);  // 8: the current transcription
    std::string UserId = fixedWidth("", 6);               // 6: the current user
    std::string ProjectBaseName = fixedWidth("", 16);     // 16: the project base's name, once the project setup ran
    std::string ParishListPath;                           // full path of the parish list the project setup found
    DocumentationRecord Doc;                              // the documentation of the current transcription
    std::string SkemaWord = fixedWidth("", 40);           // 40: the form-type words of the "Skema " field's keyword
    bool AnyProjectRecords = false;                       // the project base holds a user profile or a documentation record
    bool DocFound = false;                                // the current transcription has its documentation record
    std::string TranscriptionCheckLeft;                   // 8: the transcription whose whole-file check waits for the start's first drawing; empty: none
    bool NewUserProfile = false;                          // the user page holds a new profile not yet stored
    bool NewDocumentation = false;                        // the documentation page holds a new record not yet stored
    std::string TranscriptionBeforeNew = fixedWidth("", 8);  // 8: the transcription current when "&Ny" began that record; "Af&bryd" makes it current again
    bool AnonymousImport = false;                         // "Anonym Import" was chosen in the user list
    std::string SelectMode = fixedWidth("", 10);          // 10: what the selection list (223) lists: "User", "Sogn"
    int UserCount = 0;                                    // user profiles, as the last lookup or list counted them
    int FoundUserSeq = 0;                                 // sequence number of the profile the user lookup found last
    int DocCount = 0;                                     // documentation records, as the last lookup counted them
    int FoundDocSeq = 0;                                  // sequence number of the record the documentation lookup found last
    OneBasedArray<std::int32_t, kMaxGroups> PostCounts{};  // records per group of the transcription, as counted last
    int currentGroup = 0;                                 // 0: the start page; negative: the table view of -g
    int currentField = 0;                                 // the field being left or found missing; 0: none
    OneBasedArray<RecordMode, kMaxGroups> EditMode = [] {
        OneBasedArray<RecordMode, kMaxGroups> modes;
        modes.fill(RecordMode::browse);
        return modes;
    }();                                                  // per group what a save does
    OneBasedArray<bool, kMaxGroups> PartInUse{};          // the group is one of the transcription's parts
    OneBasedArray<bool, kMaxGroups> GroupScanned{};       // the group's chain was checked at its first opening in this run
    std::string UnwritableFileTold;                      // path of the database last told to be unwritable (told once until it opens for writing)
    OneBasedArray<bool, kMaxGroups> EmptyRecord{};        // every field the mandatory check examined was blank
    std::vector<std::string> PendingStartTexts;           // the field texts a pending record started with (NEW_DATA, "&Ret")
    int StoredRecordGroup = 0;                            // the group whose record was read last; 0: none
    // the values of that record as read from the file, field 1 first: what proof-reading compares
    // the window with (leaving a field copies its text into the current values, so those cannot tell)
    std::vector<std::string> StoredRecordValues;
    WindowHandle LastFieldFocus = kNoWindow;              // the field window the commands give the focus back to
    bool BubbleHelp = false;                              // the start page's "Vis hjælp i bobler" when a page was opened
    OneBasedArray<WindowHandle, kMaxGroups> PartButton{};  // per group its button in the part choice's last showing
    int LinkedRowChoice = 0;                              // the line chosen in the linked-records list; 0: the first
    bool TableMode = false;                               // the table view is shown instead of the form
    int TableGroup = 0;                                   // the data group the table view shows
    OneBasedArray<std::vector<int>, kMaxGroups> TableColumns{};  // per group the fields shown as columns, in order
    // per group and field 0..60: the column width in pixels, 0 not yet known
    OneBasedArray<std::array<int, kMaxFields + 1>, kMaxGroups> ColumnWidths{};
    std::string chosenLine = fixedWidth("", 200);         // 200: the line chosen in the last list dialog
    int chosenIndex = 0;                                  // its place in the list, 0: none chosen
    bool proofReading = false;                            // the documentation names a proof-reader ("CorrID")
    bool ImportRunning = false;                           // an import runs
    int ImportPhase = 0;                                  // the import panel's step: 1 an import begins, 2 or more the
                                                          // panel waits on its documentation page, below 0 the extract's steps
    bool ExportRunning = false;                           // an export (or its extract) runs
    bool ExportFlag = false;                              // an extract borrows the import panel: its calls go to EXPORT_SETUP
    ExtractPlan Extract;                                  // the extract being prepared or carried out
    bool EditorOpen = false;                              // the remark editor is shown
    WindowHandle EditorField = kNoWindow;                 // the field window the remark editor edits
    int EditorMaxLength = 0;                              // that field's length: the most characters it keeps
    std::string EditorCaptionLead;                        // its group title and label, as the caption begins
    int StopSetupGroup = 0;                               // the group chosen in the stop setup's window list; 0: none
    int ListMode = 0;                                     // the command that filled list dialog 132 or 145 (1103, 1104, 1105, ...)
    int ListDoubleClickResult = 1;                        // what a double-click in list dialog 132 or 145 ends it with
};

}  // namespace vurn
