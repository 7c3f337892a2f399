#pragma once
// The check and completion of field f of group g when it is left (update_field.cpp): the text
// cut to the field's length (with the warning "Teksten er for lang - alt efter * droppes"),
// then the one rule the field's type code and keyword choose (entry/rules/field_frame.h), the
// window showing its result, and the remember step. nextField is raised by a parish look-up
// to the last field it filled. interactive: the keyboard left the field (the data folder may
// then be chosen in a dialog). True: the focus may leave the field; false: it stays
// (UPDATEFIELD).
#include "store/store_state.h"

namespace vurn {

bool updateField(StoreState& store, int& field, int& group, int& nextField, bool interactive);

}  // namespace vurn
