#pragma once
// EntryShell: the port through which the commands reach what surrounds the entry form and is no
// field window: the dialogs a field's check opens (the data folder's save dialog, the parts
// choice, the user choice), the start page's and the import panel's controls a documentation
// look-up changes, the relayout of the form for a census form type, the image strip's root
// folder and remembered image folder, whether the store shows its records in the entry window,
// and the start year. The window half (entry/form_entry_windows.h) implements it and
// installs it at the start next to EntryWindows; the command tests install a fake.
//
//   FormEntryShell shell;
//   Installation<EntryShell> installed_(shell);   // chooseDataFolderFile() now opens the save dialog
#include <string>
#include <string_view>

#include "store/store_state.h"

namespace vurn {

class EntryShell {
public:
    virtual ~EntryShell() = default;

    // The year of the start date: no date typed may lie after it.
    virtual int currentYear() = 0;

    // ---- Dialogs.

    // The save dialog "Udpeg Datafolder " proposing `proposal`: the chosen file's path, blank when
    // the user cancelled.
    virtual std::string chooseDataFolderFile(const std::string& proposal) = 0;
    // The parts of a transcription chosen from field f of group g, its parts field, with the
    // store given (ASK_DELE in entry/entry_partner.h); the field's window keeps the focus.
    virtual void chooseParts(StoreState& store, int group, int field, bool singlePart, bool forceDialog) = 0;
    // A registered user chosen from the selection list, reading the project base through the
    // store state given; true when one was chosen (it becomes the current user id).
    virtual bool selectUser(StoreState& store, const std::string& id) = 0;

    // ---- The start page and the import panel.

    // A button of the start page pressed as a click presses it (its command runs).
    virtual void pressStartPageButton(int controlId) = 0;
    // A button of the project page of group g (the user page or the documentation page) pressed
    // as a click presses it.
    virtual void pressProjectPageButton(int group, int controlId) = 0;
    // The documentation of transcription `number` was found: the start page offers entry and the
    // statistics, and the export ("Eksport" named for the number) when the file holds data.
    virtual void offerDocumentedTranscription(const std::string& number, bool dataExist) = 0;
    // Whether the current transcription's file holds records after its first part (the
    // statistics count them).
    virtual bool transcriptionHoldsData() = 0;
    // The import panel asks for the documentation to be finished with [OK] (label 1166).
    virtual void askToFinishImportDocumentation() = 0;
    // The import panel's "Udfør" hidden.
    virtual void hideImportButton() = 0;

    // ---- The form and the image strip.

    // The documentation's form type (its SourceForm) applied to the entry form (SKEMA_TYPE), its
    // status of the census year in the store's ioStatus.
    virtual void applyFormType(StoreState& store) = 0;
    // The image strip's root folder of the source images.
    virtual void setImageRoot(const std::string& folder) = 0;
    // The strip, when it shows an image, follows the shown record's: the same page rendered again
    // at the record's stored position, or another file loaded.
    virtual void followRecordImage() = 0;
    // The strip's stored view position ("[x,y]"), at which it shows the next image.
    virtual void setImagePosition(const std::string& position) = 0;
    // The text a record's image reference (an "AOopsl" value) shows: a blank one shows the image
    // folder the strip remembered from the last image root shown.
    virtual std::string imageReferenceAsShown(std::string_view value) = 0;

    // ---- The record store.

    // True when the store shows the records it reads in the entry window (through the entry
    // window's link), so that a record's texts are what its field windows would show.
    virtual bool showsRecordsOf(const StoreState& store) = 0;
};

}  // namespace vurn
