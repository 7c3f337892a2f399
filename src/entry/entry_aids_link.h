#pragma once
// What the entry aids (input/input_aids.h) read and keep of the entry window: the definition, the
// data folder, the current transcription and the parish list of the entry state, the table
// view's columns that the names file keeps, and the user's choice of a parish in the selection
// list (dialog 223). The program installs one EntryAidsLink in its InputState at start-up.
#include "input/input_aids.h"

namespace vurn {

class EntryAidsLink : public EntryAidsHost {
public:
    const FormDefinition& form() const override;
    std::string dataFolder() const override;
    std::string transcriptionNumber() const override;
    std::string parishListPath() const override;
    bool transcriptionWritable(std::string_view number, std::string_view dataFolder) override;
    ColumnWidthTable& columnWidths() override;
    ColumnChoiceTable& columnChoice() override;
    bool chooseParishLine(const std::vector<std::string>& lines, std::string& chosen) override;
};

}  // namespace vurn
