#pragma once
// The Windows code page 1252, the one character set of every stored text. Bytes 0x00-0x7F and
// 0xA0-0xFF are the Unicode code points of the same value; 0x80-0x9F hold the typographic
// characters (0x80 is the euro sign, 0x96 the en dash) and are NOT Latin-1. The five bytes
// cp1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, as Windows maps them, so every byte survives a round trip through Unicode.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vurn {

// The Unicode code point of a cp1252 byte.
char32_t cp1252ToUnicode(unsigned char byte);
// The cp1252 byte of a code point, or nothing when cp1252 cannot hold it.
std::optional<unsigned char> unicodeToCp1252(char32_t codePoint);
// True when the code point can be stored (an entry field accepts only such characters).
bool isCp1252Representable(char32_t codePoint);

// One character of UTF-8 text read at `at` (< text.size()). Where the bytes there are a
// well-formed character: its code point and length, valid. Otherwise valid is false and length
// covers the bytes that one replacement character stands for: the lead byte and those after it
// that could still have begun a well-formed character. Overlong forms, surrogates (D800-DFFF) and
// code points past U+10FFFF are not well-formed, so they never decode to the character they
// spell:
//   "\xC3\xB8"        -> U+00F8, length 2
//   "\xC0\xAF" ("/")   -> invalid, length 1 (C0 never begins a character), then AF: invalid, 1
//   "\xE0\x80\xBB" (";") -> three invalid bytes of length 1 each (E0 needs A0-BF next)
//   "\xED\xA0\x80"    -> three invalid bytes (a surrogate);  "\xE2\x82" at the end -> invalid, 2
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};
Utf8Character readUtf8Character(std::string_view text, std::size_t at);
// Whether every character of text is well-formed UTF-8 in the sense of readUtf8Character.
bool isWellFormedUtf8(std::string_view text);

// UTF-8 <-> cp1252, for files and messages written in UTF-8 source text. A character cp1252
// cannot hold becomes '?', and so does each run of bytes that is no well-formed character
// (one '?' per replacement of readUtf8Character).
std::string utf8ToCp1252(const std::string& utf8);
std::string cp1252ToUtf8(const std::string& bytes);

}  // namespace vurn
