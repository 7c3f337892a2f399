#pragma once
// The form type of a transcription and the label alternatives that follow from it: one
// definition serves several printed forms of the same source, and a label may hold the
// headings of each, separated by "|". The documentation's form description (SourceForm) says
// which form the source uses.
//
//   description "CEN-1845 Købstad", word list "LAND KØBSTAD"
//     -> BookKind "Købstad", census year 1845, form index 2 (the second word)
//   the same at 1801 -> form index 4 (a census before 1870 has the older kind of town form)
//   label "Bopæl:Sogn|Købstad|Sted" -> "Sogn" for index 1, "Købstad" for 2, "Sted" for 3 or more
#include <string>
#include <string_view>
#include <vector>

#include "core/form_definition.h"

namespace vurn {

constexpr int kNoCensusYear = 9999;

struct FormTypeChoice {
    bool described = false;      // false: a blank description, which changes nothing
    std::string bookKind;        // 20: the description after its first word, first letter in capitals
    bool clearWordList = false;  // the description has no kind: the word list is cleared
    int censusYear = kNoCensusYear;
    bool censusYearUnreadable = false;  // a census form whose year is not a number (taken as 9999)
    int formIndex = 1;           // the position of the kind's word in the word list
};

// The form type of a description (200 characters; a NUL and what follows it count as blanks)
// against the word list (40 characters of blank-separated words).
FormTypeChoice chooseFormType(std::string_view description, std::string_view wordList);

// The text a label with "|" alternatives shows for a form index: alternative number index of
// the label's first 60 characters (after a heading up to its first ":"), cut to 20 characters
// and before a ":"; an index beyond the last alternative gives the last one.
std::string labelAlternative(std::string_view label, int formIndex);

struct LabelChoice {
    int group = 0;
    int field = 0;
    std::string text;
};

struct FormTypeLabels {
    std::vector<LabelChoice> labels;  // every field whose label holds "|", with the text it shows
    // The first letter of the documentation's "Gade", "Sogn" or "By" label as shown (the
    // parish lookup's letter), or 0 when no such field has alternatives.
    char parishLookupLetter = 0;
};

FormTypeLabels chooseLabels(const FormDefinition& definition, int formIndex);

}  // namespace vurn
