#pragma once
// Fixed-width text. Everything the programs store or compare is cp1252 bytes in std::string,
// blank-padded to the width of its member; trailing blanks are never significant.
//
//   fixedWidth("Hansen", 8) == "Hansen  "      fixedWidth("Andersdatter", 8) == "Andersda"
//   trimRight("Ribe   ") == "Ribe"             sameText("Ribe", "Ribe    ") == true
#include <string>
#include <string_view>

namespace vurn {

// The text cut or blank-padded to exactly width bytes.
std::string fixedWidth(std::string_view text, std::size_t width);
// The text without trailing blanks (only ' ' counts as blank: stored text is blank-padded).
std::string_view trimRight(std::string_view text);
// The text without leading blanks.
std::string_view trimLeft(std::string_view text);
// The text without leading and trailing blanks.
std::string_view trim(std::string_view text);
// True when the text holds only blanks (or nothing).
bool isBlank(std::string_view text);
// Two texts compared as blank-padded texts: trailing blanks do not count.
bool sameText(std::string_view a, std::string_view b);
// True when text begins with prefix (bytes compared as they are).
bool startsWith(std::string_view text, std::string_view prefix);
// The decimal digits of n, minimal width, with a minus sign when negative: 3 -> "3", -1 -> "-1".
std::string decimal(long long n);
// Parish, hundred and county as one text, each trimmed, with ", " between them; a place left
// blank is left out with its comma: ("Ribe", "", "Ribe amt") -> "Ribe, Ribe amt".
std::string placesText(std::string_view parish, std::string_view hundred, std::string_view county);

}  // namespace vurn
