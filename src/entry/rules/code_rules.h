#pragma once
// The rules of code fields, whose keyword lists the codes the field accepts after a leading
// "C": the sex code ("CMKU", "CMK"), a list of codes with an optional default ("C U G E S F",
// "C M K &U", "C HMB KMB"), a two-letter code with its default first ("CJaNe") and a
// one-letter code with its default first ("CU"). Each upper-cases the typed text first; a text
// holding "??" or "!!" is then accepted as typed (Leave, the window unchanged).
//
// The "C" that begins the keyword only marks it as a code list: it is never taken for a code
// itself, so a typed "c" is refused like any other letter the list does not hold.
#include <optional>
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "entry/rules/field_frame.h"

namespace vurn {

// The first name that decides the sex of field f's person: the text of the nearest field before
// f whose keyword begins "Abc" (blank when it begins with a double quote), the part after its
// first comma when it has one, left-adjusted; blank when no such field stands before f.
std::string firstNameForSexCode(const GroupDefinition& group, const GroupTexts& texts, int f);

struct SexCodeOutcome {
    FieldOutcome outcome;
    std::optional<char> setSex;  // SET_SEX(first name, letter) is called with this letter (a blank
                                 // letter forgets what was learned of the name); none: not called
};

// keyword "CMKU" or "CMK". sexOfFirstName: the letter FIND_SEX gives for the first name
// (firstNameForSexCode); it fills a blank field.
//   blank -> FIND_SEX's letter (a blank letter passes), Remember, learned for the name
//   "k"   -> "K", Remember, learned for the name
//   "x"   -> the learned sex of the name is forgotten; "X" is no code: field emptied, KeepFocus
//   "q"   -> field emptied, KeepFocus
SexCodeOutcome sexCodeRule(std::string_view text, std::string_view keyword, char sexOfFirstName);

// keyword "C" + codes separated by blanks; "&" before a code makes it the default of a blank
// field. The typed text's first letter picks the first code that begins with it; a code that
// directly follows a lone "-" in the list is not offered. Unknown letters empty the field.
//   "C M K &U":  blank -> "U"   "m" -> "M"   "q" -> emptied (Leave)
FieldOutcome codeListRule(std::string_view text, std::string_view keyword);

// keyword "CJa..." : pairs of letters after the "C", the first pair the default.
//   "CJaNe":  blank -> "Ja"   "n" -> "Ne"   "q" -> emptied (Leave)
FieldOutcome twoLetterCodeRule(std::string_view text, std::string_view keyword);

// keyword "C" + letters, the first the default.
//   "CU":  blank -> "U"   "u" -> "U"   "q" -> emptied (Leave)
FieldOutcome oneLetterCodeRule(std::string_view text, std::string_view keyword);

// The text blank field f takes when the cursor enters it, before the user types: the letter field
// of a register's marriages offers the letter the marked dates shown give (entryLetterOfForm),
// so a Tab through it stores what the dates say; "CJa..." gives "Ja"; any other keyword beginning
// "C" its first code ("CU" -> "U"); "CorrID", "CMK..." and a keyword not beginning "C" none.
//   ",VTVB=1" "3 maj 1850", ",VTVB=2" "1 jun 1850", "CTVB,VTVB=3" blank  ->  "B" (not "T")
std::optional<std::string> enteringDefault(const GroupDefinition& group, const GroupTexts& texts, int f);

}  // namespace vurn
