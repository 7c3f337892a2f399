#pragma once
// The Windows code page 1252, the one character set of every stored text. Bytes 0x00-0x7F and
// 0xA0-0xFF are the Unicode code points of the same value; 0x80-0x9F hold the typographic
// characters (0x80 is the euro sign, 0x96 the en dash) and are NOT Latin-1. The five bytes
// cp1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, as Windows maps them, so every byte survives a round trip through Unicode.
#include <optional>
#include <string>

namespace vurn {

// The Unicode code point of a cp1252 byte.
char32_t cp1252ToUnicode(unsigned char byte);
// The cp1252 byte of a code point, or nothing when cp1252 cannot hold it.
std::optional<unsigned char> unicodeToCp1252(char32_t codePoint);
// True when the code point can be stored (an entry field accepts only such characters).
bool isCp1252Representable(char32_t codePoint);

// UTF-8 <-> cp1252, for files and messages written in UTF-8 source text. A character cp1252
// cannot hold becomes '?'.
std::string utf8ToCp1252(const std::string& utf8);
std::string cp1252ToUtf8(const std::string& bytes);

}  // namespace vurn
