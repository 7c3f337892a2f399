#pragma once
// The texts and numbers of the print dialogs that do not need a window: the range line of the
// print options dialog and the margins of the print setup.
//
//   rangeTexts({120, 7, 3})   -> {"De udvalgte poster er", "3 - 7"}
//   rangeTexts({120, 5, 5})   -> {"Der udskrives kun post nr.", "5"}
//   rangeTexts({120, 0, 0})   -> {"De udvalgte poster er", "alle 120 poster"}
//   marginText(12.5) == "12.5"     readMarginText("3") == 3.0     marginSpin(0.7) == 7
#include <optional>
#include <string>

#include "print/print_state.h"

namespace vurn {

struct RangeTexts {
    std::string lead;   // control 1220
    std::string range;  // control 1206
};
RangeTexts rangeTexts(const TableSelection& selection);

// A margin is kept when it lies within these (cm): the setup's spins run from 0 to 200 tenths.
constexpr double kLargestMargin = 20.0;

// The margin as the edits show it: one decimal, no leading blanks; a value that does not fit
// their five characters shows as five asterisks (12.26 -> "12.3", 123456.0 -> "*****").
std::string marginText(double margin);
// The edit's first 5 characters read as a number (whole centimetres without a point); nothing
// when it is not a number.
std::optional<double> readMarginText(const std::string& text);
// The up-down position of a margin: tenths of a centimetre, to the nearest (0.7 cm -> 7).
int marginSpin(double margin);

}  // namespace vurn
