#pragma once
// A print margin as the inspection tool shows it: one decimal, no leading blanks; a value that
// does not fit five characters shows as five asterisks.
//   2.0 -> "2.0"    12.26 -> "12.3"    123456.0 -> "*****"
#include <string>

namespace vurn {

std::string marginText(double centimetres);

}  // namespace vurn
