#pragma once
// The entry window's side of the port of the commands (entry/commands/entry_windows.h): the
// field windows of the entry form in shellState().formWindows, read and changed through the
// platform layer, and the entry window's own steps; and its side of the port to what surrounds
// the form (entry/commands/entry_shell.h): the dialogs, the start page and the import panel, the
// form type's relayout and the image strip. The start-up installs one of each for the run.
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_windows.h"
#include "platform/dialog_layer.h"

namespace vurn {

// The page of project group g: the user page for the user group, else the documentation page.
DialogRecord& projectPageOf(int group);

class FormEntryWindows final : public EntryWindows {
public:
    std::string fieldText(int group, int field) override;
    void setFieldText(int group, int field, std::string_view text) override;
    std::string textAsShown(int group, int field, std::string_view value) override;
    void focusField(int group, int field) override;
    std::pair<int, int> focusedField() override;
    bool typedIntoField(int group, int field) override;
    bool cursorStopsAt(int group, int field) override;
    void keepFocusedField() override;
    void focusKeptField() override;
    void enableLinkButton(int group, bool enable) override;
    void showNavigation(StoreState& store, int group) override;
    void pressButton(int controlId) override;
    void refreshLinkedRecords(StoreState& store) override;
    void updateDocumentation(StoreState& store) override;
};

class FormEntryShell final : public EntryShell {
public:
    int currentYear() override;
    std::string chooseDataFolderFile(const std::string& proposal) override;
    void chooseParts(StoreState& store, int group, int field, bool singlePart, bool forceDialog) override;
    bool selectUser(StoreState& store, const std::string& id) override;
    void pressStartPageButton(int controlId) override;
    void pressProjectPageButton(int group, int controlId) override;
    void offerDocumentedTranscription(const std::string& number, bool dataExist) override;
    bool transcriptionHoldsData() override;
    void askToFinishImportDocumentation() override;
    void hideImportButton() override;
    void applyFormType(StoreState& store) override;
    void setImageRoot(const std::string& folder) override;
    void followRecordImage() override;
    void setImagePosition(const std::string& position) override;
    std::string imageReferenceAsShown(std::string_view value) override;
    bool showsRecordsOf(const StoreState& store) override;
};

}  // namespace vurn
