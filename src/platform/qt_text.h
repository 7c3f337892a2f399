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

// The line breaks of a stored text (CR LF, as the files of other copies of the program hold it,
// or a lone CR or LF) as Qt shows them (LF), and the LF of a plain-text box as stored (CR LF):
//   shownLineBreaks("a\r\nb\rc") == "a\nb\nc"
//   storedLineBreaks("a\nb")      == "a\r\nb"
QString shownLineBreaks(const QString& stored);
QString storedLineBreaks(const QString& shown);

}  // namespace vurn
