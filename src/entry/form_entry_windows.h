#pragma once
// The entry window's side of the port of the commands (entry/commands/entry_windows.h): the
// field windows of the entry form in shellState().formWindows, read and changed through the
// platform layer, and the entry window's own steps. The start-up installs one for the run.
#include "entry/commands/entry_windows.h"

namespace vurn {

class FormEntryWindows final : public EntryWindows {
public:
    std::string fieldText(int group, int field) override;
    void setFieldText(int group, int field, std::string_view text) override;
    std::string textAsShown(int group, int field, std::string_view value) override;
    void focusField(int group, int field) override;
    std::pair<int, int> focusedField() override;
    bool cursorStopsAt(int group, int field) override;
    void enableLinkButton(int group, bool enable) override;
    void showNavigation(int group) override;
    void pressButton(int controlId) override;
    void updateDocumentation() override;
};

}  // namespace vurn
