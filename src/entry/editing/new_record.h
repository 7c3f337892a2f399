#pragma once
// The starting text of each field of a new record (NEW_DATA), by the field's keyword; the
// first rule that matches decides:
//
//   "Auto..."            the new record's sequence number              (never takes the focus)
//   "...Tæl op..."       the previous record's number plus one: 41 -> 42
//   "Kildeår", "...Huskes..."   the previous record's text stays      (a blank "Huskes" field
//                                                                       takes the focus first)
//   "X-ref..."           the parent's reference       "X-nr..."  the place in the parent's run
//   "X+ref..."           " ---" and the link button disabled           "X+nr..."  "0"
//   "Kopi:nnnnword "     a value copied from another record (field nnnn; word "X-ref", "prev"
//                        or "F7")
//   anything else        empty; takes the focus unless the cursor passes over the field
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "entry/editing/edit_modes.h"
#include "store/store_state.h"

namespace vurn {

enum class NewFieldRule { Sequence, CountUp, Keep, ParentReference, LinkNumber, NoChildren, ZeroChildren, Copy, Empty };

NewFieldRule newFieldRule(std::string_view keyword);

// True for a "Huskes" field: a blank one takes the focus (a "Kildeår" field never does).
bool isRememberedField(std::string_view keyword);

// The count-up text: the previous text read as a number, plus one, without blanks; none when
// the previous text is not a number (the window keeps it).
std::optional<std::string> countedUp(std::string_view previousText);

// A copy rule "Kopi:" + field number in 4 characters + a word in 6: "Kopi:   6prev" copies field
// 6 of the record before. None when the field number cannot be read or is not in 1..60.
struct CopyRule {
    int field = 0;
    std::string word;  // 6 characters: "X-ref ", "prev  ", "F7    " or another (nothing copied)
};
std::optional<CopyRule> copyRule(std::string_view keyword);

// "&Ny" moves the image reference of the new record 50 pixels down the page. The reference
// ends with "[x,y]" after its first character: "D:\ao\b1.jpg [120,300]" gives the field text
// "D:\ao\b1.jpg [120,350]" and the position text "[120,350]". None when the text has no such
// position.
struct ImageStep {
    std::string fieldText;
    std::string positionText;
    int x = 0;
    int y = 0;
};
std::optional<ImageStep> nextImagePosition(std::string_view reference);

// The post a "prev" copy reads: the record just before where the new one goes. A new record
// after the last one (or a first child, which goes to the end) follows the part's last post;
// a record inserted before the current post, or after a parent's last child, follows the
// current post's predecessor. 0 when the part or the post cannot be read.
std::int32_t postBeforeNewRecord(StoreState& store, const FormDefinition& form, int group, RecordMode mode);

// The value a "Kopi:" field copies from another post (its first block only), or "---" when
// there is no such post; false when the post cannot be read (status: its I/O status).
bool copiedValue(StoreState& store, const FormDefinition& form, int sourceGroup, std::int32_t sourcePost, int field,
                 std::string& value, std::int32_t& status);

}  // namespace vurn
