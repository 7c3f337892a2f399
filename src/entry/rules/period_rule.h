#pragma once
// The rule of a period field (keyword "Periode"): two four-digit years joined by "-", the
// earlier first.
#include <string_view>

#include "entry/rules/field_frame.h"

namespace vurn {

// Blanks are removed and the window shows what remains, then:
//   "1814 - 1835" -> "1814-1835", Remember
//   "1835-1814"   -> "Startåret skal stå først", KeepFocus (also a start year below 1000)
//   "814-1835"    -> "Perioden skal angives som f.eks. 1814-1835", KeepFocus
//   blank         -> Remember (a period is not required; the obligatory flag says when it is)
//   "18??-1835"   -> accepted as typed (Leave)
FieldOutcome periodRule(std::string_view text);

}  // namespace vurn
