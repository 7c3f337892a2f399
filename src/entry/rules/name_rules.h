#pragma once
// The rules of name fields: capitalisation of person names (keyword "Abc") with the sex of the
// first name for the sex field that follows, and of the first word of a text (keyword "A:").
#include <optional>
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "entry/rules/field_frame.h"

namespace vurn {

struct NameOutcome {
    std::string text;       // the name with the first letter of each word upper-cased; the window
                            // shows it, then the remember step runs
    std::string firstName;  // the first name: the text after the first comma, left-adjusted, or
                            // the whole name (at most 100 characters)
    bool fillSexField = false;  // the next field is a sex field that holds no M, K or U: it shows
                                // FIND_SEX(firstName), and a letter that is not blank becomes
                                // PrevValues(g, f + 1)
};

// Upper-cases the first letter of every word (words end at blanks and "-"), except words that
// stand in nameWords (NameWords: words separated by blanks, such as "von", "de", "la");
// nothing is lower-cased. sexFieldText: the text of the sex field right after the name field
// (sexFieldAfter), none when there is no such field.
//   "anders von hansen-berg" -> "Anders von Hansen-Berg"
NameOutcome nameRule(std::string_view text, std::string_view nameWords, std::optional<std::string_view> sexFieldText);

// The text of field f + 1 when that field exists and its keyword is "CMKU" or "CMK".
std::optional<std::string_view> sexFieldAfter(const GroupDefinition& group, const GroupTexts& texts, int f);

// Keyword "A:": the first letter upper-cased, and within the first word every letter after a
// "-" too: "gaardmand-enke hos ham" -> "Gaardmand-Enke hos ham". The window shows it; then the
// remember step runs.
std::string firstWordRule(std::string_view text);

}  // namespace vurn
