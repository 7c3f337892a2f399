#pragma once
// Which data groups (parts of the source) belong to a transcription when it is opened, from
// the parts text of its documentation (SourceForm): "Alle" puts every group in use; otherwise a
// group is in use when the text names it, followed by a blank:
//
//   one census form (group 1 has a "Del" field): the first 30 characters of the group's title,
//     "CEN-1845-Personer" is named by "CEN-1845-PERSONER ..." but not by "CEN-1845 ...";
//   several parts: the title's first word, "Viede" is named by "DÅB VIEDE " but not by "VIEDEBOG".
//
// Case does not count for the names, but "alle" is not "Alle". Group 1 is always in use.
#include <string_view>

#include "core/form_definition.h"
#include "core/one_based_array.h"

namespace vurn {

// True when group 1 has a field whose keyword is "Del": the transcription is one census form.
bool isSingleCensusForm(const FormDefinition& definition);

OneBasedArray<bool, kMaxGroups> partsInUseAtOpening(std::string_view sourceForm, const FormDefinition& definition,
                                                    bool singleCensusForm);

}  // namespace vurn
