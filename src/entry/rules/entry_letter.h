#pragma once
// The letter field of a register's marriages ("Indførsel: T=trolovet V=viet B=begge"), which
// tells which of the two marked date fields the book holds for the couple. The keyword column
// marks the fields: ",VTVB=1" the first marked field (the betrothal date), ",VTVB=2" the second
// (the wedding date), ",VTVB=3" the letter field, ",VTVB=0" a date field of no letter.
//
// One rule gives the letter, for the import of a list and for the entry form alike:
//   neither field holds data -> 'V'    the first only -> 'T'
//   the second only         -> 'V'    both          -> 'B'
#include <optional>
#include <string_view>

#include "core/form_definition.h"
#include "entry/rules/field_frame.h"

namespace vurn {

enum class EntryLetterMark {
    None,    // the keyword holds no ",VTVB=" marker, or one with a digit other than 0 to 3
    Date,    // ",VTVB=0": a date, counted towards no letter
    First,   // ",VTVB=1"
    Second,  // ",VTVB=2"
    Letter,  // ",VTVB=3": the letter field
};

// The marker of a field's keyword column: the digit right after ",VTVB=".
EntryLetterMark entryLetterMarkOf(std::string_view keyword);

// Whether a marked field's value counts as data: not blank and not a lone "-" (which stands for
// "nothing here" in the lists the import reads).
bool markedFieldHoldsData(std::string_view value);

// The letter for what the two marked fields hold.
char entryLetter(bool firstHoldsData, bool secondHoldsData);

// The letter a blank letter field f of the form takes from what the group's marked fields show
// now; none when f is not the group's letter field.
std::optional<char> entryLetterOfForm(const GroupDefinition& group, const GroupTexts& texts, int f);

}  // namespace vurn
