#pragma once
// What the record store reads from the entry window (StoreHost: the form, the group ids, the
// folders, the names) and how a record it has read is shown (RecordShower). The program
// installs one EntryStoreLink in its StoreState at start-up.
//
// Showing a record: the presentation keywords first ("Skema ": the documentation's form type;
// "AO    ": the image root folder; "AOopsl": the record's source image), then every value
// without trailing blanks into its field window, the focus into the first field the user
// types (in proof-reading, the field that had it), and the group's link button enabled when
// the record has links.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/store_state.h"

namespace vurn {

// The value an "AOopsl" field (the record's image reference) shows: a blank one shows the
// image folder remembered from the last image root shown, as the showing of a record does.
std::string imageReferenceAsShown(std::string_view value);

// A record's image reference handed to the image strip: its current image file and position
// text become the ones the reference names, or its file is blank when the reference names no
// image it can show; field (the "AOopsl" field) is the strip's reference field from now on.
void handImageReferenceToStrip(std::string_view reference, int field);

// The focus into the field the showing of a record of `group` gives it (the first field the user
// types), its text selected: for the form shown again without a read, as on the way back from
// the table view, so that Tab, Ctrl+1..9 and the field keys work at once.
void focusFirstTypedField(int group);

class EntryStoreLink : public StoreHost, public RecordShower {
public:
    const FormDefinition& form() const override;
    std::string groupId(int group) const override;
    std::string dataFolder() const override;
    std::string startFolder() const override;
    std::string projectBaseName() const override;
    std::string transcriptionNumber() const override;
    std::string sourceForm() const override;
    std::string programVersion() const override;

    bool showRecord(StoreState& store, int group, FieldValues& values, const ShownRecordLayout& layout) override;
    void readDataEnded(int group) override;

    // READ_DATA of record seq of the entry window's group in `store` without drawing it; see
    // readRecordTexts.
    std::int32_t readDataWithoutDrawing(StoreState& store, std::int32_t seq, std::vector<std::string>& texts);

private:
    std::vector<std::string>* textsInsteadOfWindows_ = nullptr;  // set while a record is read without drawing
};

}  // namespace vurn
