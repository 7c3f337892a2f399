#pragma once
// Field packing: a row of field values <-> a PostText (see the layout in block_format.h).
//
//   values A, B packed at level 1:  "A\0B\0\0" + blanks, packed length 5
//   unpacked again:                 value 1 "A", value 2 "B", value 3 blank, count 3
//
// From format level 2 on the first c(g) fields of group g are not stored, c(g) being how many
// of fields 1..3 have a keyword that begins "Auto" or "X": unpacking fills them in, an "Auto"
// field with the post's seq-#, an "X" field with its own keyword.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "store/store_state.h"

namespace vurn {

bool isAutoKeyword(std::string_view keyword);   // begins "Auto"
bool isCrossKeyword(std::string_view keyword);  // begins "X"

// c(g). 0 for a group number outside 1..50.
int leadingComputedFields(const FormDefinition& form, int group);
// The first field a PostText stores for group g at a format level (c(g)+1 from level 2 on).
int firstStoredField(const FormDefinition& form, int group, int formatLevel);

// Packs values firstField..lastField into text, whose length is kept: each value without
// trailing blanks (at least one character) and a NUL, then one more NUL, blanks after. A NUL
// inside a value is packed as a blank, so it cannot shift the later fields. What does not fit
// is dropped, but the returned packed length counts it: a result above text.size() means cut.
std::int32_t packFields(const FieldValues& values, int firstField, int lastField, std::string& text);

// Splits a PostText into values (all 60 blanked first) and sets count. At format level 2 or
// more the leading computed fields of group g come first (postSeq fills an "Auto" field); a
// group outside 1..50 has none. Values longer than 2000 characters are cut.
void unpackFields(std::string_view text, const FormDefinition& form, int group, int formatLevel,
                  std::int32_t postSeq, FieldValues& values, std::int32_t& count);

// Value `field` of a PostText as unpackFields gives it (cut to 2000 characters), without
// splitting the others out: for a walk that compares one field of many posts. firstStored is
// firstStoredField of the text's group and level; a field before it is empty here (the caller
// computes those).
//   storedValue("A\0B\0\0   ", 1, 2) == "B"
std::string_view storedValue(std::string_view text, int firstStored, int field);

// The fields of group g packed from or unpacked into the store's values by the format level of
// its open file: the current values (unpackSecondFields: the second values, numbered by working
// block B's seq-#; the current ones by working block A's). keepAll packs the computed leading
// fields too.
void packCurrentFields(StoreState& store, int group, std::string& text, std::int32_t& packedLength, bool keepAll);
void unpackCurrentFields(StoreState& store, int group, const std::string& text);
void unpackSecondFields(StoreState& store, int group, const std::string& text);

}  // namespace vurn
