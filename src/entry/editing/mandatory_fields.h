#pragma once
// The mandatory-field check of a record before it is stored or left (CHECKOBLIGATORIC), on the
// texts its field windows show:
//
// 1. Every field the user types (not "ZRV...", "AOopslag...", "Kopi...", "Auto..." or an "X..."
//    field) whose left-adjusted text differs from the record's value is copied into the value,
//    and the record counts as modified. The record is empty while every such field is blank.
//    A blank field before the first filled one is compared too: clearing it is a change.
// 2. An empty record passes (it has nothing to store). Otherwise the first field whose text is
//    blank and whose obligatory flag is set fails the check ("AOopslag" and "Kopi:" fields
//    count here; "ZRV", "Auto" and "X" fields never do).
//
//   texts "", "", "Ribe", "", "" with field 5 obligatory -> fails at field 5; field 3 copied
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "store/store_state.h"

namespace vurn {

struct MandatoryCheck {
    bool passed = true;    // no mandatory field is missing (or the record is empty)
    int missingField = 0;  // the first empty mandatory field when it failed
    bool empty = true;     // every examined field is blank
    bool modified = false;  // a field's text differed from its value and was copied
};

// texts[f - 1] is the text of field f's window (missing entries count as blank).
MandatoryCheck checkMandatoryFields(const GroupDefinition& group, const std::vector<std::string>& texts,
                                    FieldValues& values);

}  // namespace vurn
