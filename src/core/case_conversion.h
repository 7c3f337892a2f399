#pragma once
// CAPS and LOWCASE: upper- and lower-case conversion of a cp1252 text in place, over a-z and the
// Latin-1 letters, byte by byte; the length never changes.
//
//   CAPS:    a-z -> A-Z, 0xE0-0xFE -> 0xC0-0xDE (æøå -> ÆØÅ, and ÷ 0xF7 -> × 0xD7); ß and ÿ stay.
//   LOWCASE: A-Z -> a-z, 0xC0-0xDE -> 0xE0-0xFE (ÆØÅ -> æøå, and × -> ÷).
// The ÷/× pair follows from the plain offset of 32 and is kept: stored texts were made that way.
#include <string>

namespace vurn {

void CAPS(std::string& text);
void LOWCASE(std::string& text);

// Copies, for expressions: caps("Ribe") == "RIBE".
std::string caps(std::string text);
std::string lowcase(std::string text);

}  // namespace vurn
