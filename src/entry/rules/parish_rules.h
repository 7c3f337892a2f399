#pragma once
// The parish fields of the documentation, user and import-documentation pages: parish
// ("Sogn"), hundred ("Herred"), county ("Amt") and parish code ("Sognekode..."). Leaving a
// parish or parish-code field looks the parish up in the parish list (LOOKUPSOGN, which may
// let the user choose among several rows) and fills the page's fields whose labels begin with
// the list's column names; the keyboard then goes on after the last field filled.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/form_definition.h"
#include "entry/rules/field_frame.h"
#include "input/parish_list.h"

namespace vurn {

// What LOOKUPSOGN is asked for.
struct ParishLookupRequest {
    std::string name;  // the parish name looked for (at most 40 characters)
    std::string code;  // the parish code text set before the look-up (at most 6 characters); a
                       // row with exactly that name and code is taken without asking
};

struct ParishFieldStep {
    FieldOutcome outcome;                       // Remember in every case
    std::optional<ParishLookupRequest> lookup;  // LOOKUPSOGN(name, 6 answers, choose); when it
                                                // finds a row, fillByLabel with its answers
    std::string notFoundWarning;                // WARN when the look-up finds nothing
};

// Field f (keyword "Sogn", "Herred", "Amt" or beginning "Sognekode") left with the work text:
//   "Sogn":       first letter upper-cased and shown; the typed parish is looked up with the
//                 code of the page's "Sognekode" field
//   "Herred", "Amt": first letter upper-cased and shown
//   "Sognekode":  blank: nothing; otherwise the parish of the page's first "Sogn" field is
//                 looked up with the typed code; "Jeg kan ikke finde sognet til udfyldelse af
//                 sognenummeret" when there is none
ParishFieldStep parishFieldRule(const GroupDefinition& group, const GroupTexts& texts, int f, std::string_view text);

struct FieldFill {
    int field = 0;     // the field that shows the text
    std::string text;  // trimmed
};

struct LabelFill {
    std::vector<FieldFill> fills;
    int nextField = 0;  // the keyboard's next field, raised to the last field filled
};

// For each answer up to the first with a blank name: the first field of the group whose label
// begins with the answer's name shows its value. Answers whose name no label begins with are
// skipped.
LabelFill fillByLabel(const GroupDefinition& group, const std::vector<ParishAnswer>& answers, int nextField);

}  // namespace vurn
