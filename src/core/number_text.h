#pragma once
// Reading numbers from text the way the stored files and the entry fields were always read:
// blanks around the number are ignored, a blank text reads as 0, an optional sign, then digits.
// Anything else in the text (letters, a second number, a decimal point) makes the read fail.
//
//   readInteger("  42 ") == 42     readInteger("") == 0      readInteger("-7") == -7
//   readInteger("4 2")   fails     readInteger("12a") fails  readInteger("99999999999") fails
//
// readIntegerList reads a list of numbers separated by blanks or commas, stopping at the first
// item that is not a number: "5 x 7" gives {5}; "3,4 , 9" gives {3, 4, 9}. readIntegerItems
// also tells whether it stopped at such an item: "5 x 7" gives {5} and false.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vurn {

std::optional<std::int32_t> readInteger(std::string_view text);
std::vector<std::int32_t> readIntegerList(std::string_view text);

struct IntegerItems {
    std::vector<std::int32_t> numbers;  // the numbers before the first item that is not one
    bool allNumbers = true;             // false when an item that is not a number ended the list
};
IntegerItems readIntegerItems(std::string_view text);

}  // namespace vurn
