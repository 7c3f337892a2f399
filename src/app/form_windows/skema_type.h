#pragma once
// SKEMA_TYPE: reads the documentation's form description, works out the form type and gives
// every label with "|" alternatives the text of that form (see app/form/form_type.h).
#include <cstdint>
#include <string>

#include "core/form_definition.h"
#include "app/form_windows/form_windows.h"

namespace vurn {

// description: SourceForm (200 characters); cut at a NUL in place. A blank description changes
// nothing. bookKind (the documentation's BookKind, 20 characters) is set from it; wordList
// (40 characters) is cleared when the description names no kind; parishLookupLetter takes the
// first letter of the documentation's place label as shown. ioStatusWord gets the status of
// the census year's reading (0, or 1 for a year that is not a number, which counts as 9999).
void SKEMA_TYPE(std::string& description, std::string& bookKind, std::string& wordList, char& parishLookupLetter,
                std::int32_t& ioStatusWord, const FormDefinition& definition, FormWindows& windows);

}  // namespace vurn
