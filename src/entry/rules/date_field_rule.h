#pragma once
// The rule of date and age fields (type "Dato    " or "Alder   "): the typed date is read with
// SHOWDATE and shown in the written form (date_forms.h), the year coming from the source year
// ("Kildeår" field) when it is not typed; a field after a filled "Now" field gets today's date.
#include <optional>
#include <string_view>

#include "core/date_forms.h"
#include "core/form_definition.h"
#include "entry/rules/field_frame.h"

namespace vurn {

struct DateFieldInputs {
    std::string_view text;                          // the work text, left-adjusted
    bool ageField = false;                          // type "Alder   "
    std::optional<std::string_view> nowFieldText;   // the text of the field before, when its keyword is "Now"
    std::optional<std::string_view> sourceYearText; // the text of the group's last "Kildeår" field
    CalendarDate today;                             // the system date
    int currentYear = 0;                            // CurrentYear: no date may lie after it
};

// Gathers nowFieldText and sourceYearText for field f of the group.
void findDateReferences(const GroupDefinition& group, const GroupTexts& texts, int f, DateFieldInputs& inputs);

// The outcomes:
//   a text holding "??" or "!!"                      -> as typed, Leave
//   blank (and no filled "Now" field before)          -> Remember
//   blank after a filled "Now" field                  -> today's date, Remember
//   an age field holding a plain age ("45", "2")      -> as typed, Remember
//   a readable date                                   -> the written form, left-adjusted, Remember
//                                                       (SHOWDATE's warning, if any, comes first)
//   an unreadable year                                -> emptied with SHOWDATE's warning, KeepFocus
// The year of a date without one: the source year; in an age field without a source year (and
// not after a "Now" field), and after a "Now" field, today's year.
FieldOutcome dateFieldRule(const DateFieldInputs& inputs);

}  // namespace vurn
