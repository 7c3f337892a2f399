#pragma once
// The arithmetic of the typing aids, apart from the windows: the comparison of a typed text
// with remember-list entries, the lines of the popup pick list, the automatic completion's
// choice, the number stepper of year and number fields, and the remember list a field's
// keyword names. All texts are cp1252.
//
//   list: "Ribe", "Randers", "Aarhus"
//   popupEntries(list, "r")    -> {1, 2}        popupEntries(list, "")  -> {1, 2, 3}
//   uniqueCompletion(list, "ra") -> 2           uniqueCompletion(list, "r") -> 0 (two fit)
//   steppedNumber("1834-1835", +1) -> "1834-1836"     steppedNumber("0", -1) -> "0"
//   rememberListOf("Huskes:01") -> 1            rememberListOf("Kopi:   6prev") -> 0
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/remember_lists.h"

namespace vurn {

constexpr int kPopupLines = 20;
constexpr std::size_t kMatchWidth = 30;

// MATCH: the two texts equal after each is cut or blank-padded to 30 characters and
// upper-cased (CAPS). Given two prefixes of one length it is a caseless prefix test on at most
// 30 characters.
bool MATCH(std::string_view a, std::string_view b);

// True when the entry begins with the whole typed text, capitals and small letters alike (no
// cut at 30 characters: a typed text of 40 characters must fit the entry's first 40).
bool entryBeginsWith(std::string_view entry, std::string_view typed);

// The entry numbers (1-based) the popup pick list shows for the field's text: every entry up to
// the list's first blank one when the text is blank, else those that MATCH the text's first n
// characters (n = its length without leading and trailing blanks, at most 60); at most 20.
std::vector<int> popupEntries(const RememberList& list, std::string_view fieldText);

// A popup line: the line number as one digit for lines 1 to 9, a blank for 10 to 20, a tab,
// and the 60-character entry.
std::string popupLine(int lineNumber, std::string_view entry);

// The entry number (1-based) of the only entry of the list that begins with the typed text
// (entryBeginsWith); 0 when none or more than one does, or the typed text is blank.
int uniqueCompletion(const RememberList& list, std::string_view typed);

// The text with the number at its end stepped by +1 or -1 (never below 0): "1834" + 1 is
// "1835". Nothing when the text does not end in a digit or its trailing digits are more than
// 8 (such a number cannot be read whole, and stepping a part of it would change the rest).
std::optional<std::string> steppedNumber(std::string_view text, int step);

// The remember list a keyword names: the number in the two characters after its first ':'
// (blanks ignored), for a keyword that does not begin with "Kopi". 0 when it names none, or a
// number outside 1 to 20 (a definition error: the field then has no list).
int rememberListOf(std::string_view keyword);

}  // namespace vurn
