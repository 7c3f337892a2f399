#pragma once
// Widths of texts known without drawing them: the width of each cp1252 character in a font, and
// the widest text of a list's column found with them.
#include <array>

namespace vurn {

// The width of each cp1252 character in a font, unkerned: a text's width by them is never less
// than the text drawn.
using CharacterWidths = std::array<double, 256>;

// The widest text of one column over every row: its width by the CharacterWidths and a row that
// holds it (-1 when every row is empty, or nobody could tell).
struct WidestText {
    double width = 0;
    int row = -1;
};

}  // namespace vurn
