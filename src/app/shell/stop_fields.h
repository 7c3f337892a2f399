#pragma once
// Where the cursor stops when the user moves through the form. AutoField marks the fields the
// program fills itself (keyword beginning "Kopi:", "Auto" or the letter X); NoStop marks the
// fields the cursor passes over. AutoField is NoStop's start value; the stop setup changes NoStop
// and the settings keep it between runs.
#include "core/form_definition.h"
#include "app/shell/user_settings.h"

namespace vurn {

using StopFlagsByGroup = OneBasedArray<NoStopFlags, kMaxGroups>;

bool isAutoField(const FieldDefinition& field);

// AutoField of every field of every group of the definition; false beyond the defined fields.
StopFlagsByGroup autoFieldFlags(const FormDefinition& definition);

}  // namespace vurn
