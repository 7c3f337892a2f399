#pragma once
// The window edge of the text model: stored text is cp1252 bytes, Qt speaks Unicode. Every
// conversion between the two goes through these functions (never through Latin-1, which is wrong
// for 0x80-0x9F).
#include <QString>
#include <string>
#include <string_view>

namespace vurn {

QString toQString(std::string_view cp1252);
// Characters cp1252 cannot hold become '?'; entry fields refuse them before they get here.
std::string fromQString(const QString& text);
// Shorthand for a cp1252 literal at the window edge: qs("Afslut").
inline QString qs(std::string_view cp1252) { return toQString(cp1252); }

}  // namespace vurn
