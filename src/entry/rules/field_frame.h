#pragma once
// The common frame of the checks that run when the user leaves a field of the entry form
// (UPDATEFIELD): the work text, the cut of an over-long text, the choice of the one rule that
// decides by the field's type code and keyword, how a rule ends, and the remember step.
//
// The rules are pure: they take the field's definition, the typed text and whatever else they
// read as arguments, and answer with the text the field window is to show, the warning to give
// and what the caller does next. The entry window reads the windows, calls them in this
// order and carries the answer out:
//
//   work text  = cutOverLength(window text, length)      (window shows the cut text, WARN)
//   rule       = chooseFieldRule(field, left-adjusted work text, data group?)
//   outcome    = the rule's function                       (window, WARN, follow-up calls)
//   Remember   -> rememberStep(keyword, final window text) (PrevValues, REMEMBER_IT)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_forms.h"
#include "core/form_definition.h"

namespace vurn {

// How a rule ends: UPDATEFIELD's answer, and whether the remember step runs first.
enum class FieldEnding {
    Remember,   // the remember step runs; the focus may leave the field
    Leave,      // the focus may leave the field; no remember step
    KeepFocus,  // the field must be corrected: the focus stays in it
};

// What a rule answers.
struct FieldOutcome {
    FieldEnding ending = FieldEnding::Remember;
    std::optional<std::string> shownText;  // the window then shows this text without trailing
                                           // blanks; none: the window keeps its text
    std::string warning;                   // shown with WARN first; empty: none
};

// The texts the field windows of one group show now: element f - 1 holds field f's text.
using GroupTexts = std::vector<std::string>;

// Field f's text, or "" when the group has no such field.
std::string_view fieldText(const GroupTexts& texts, int f);

// A keyword "is" a word when it equals the word followed by blanks only.
bool keywordIs(std::string_view keyword, std::string_view word);

// Upper-cases the one character at position i (CAPS, Latin-1 letters included); nothing when
// the text is shorter.
void upperCaseAt(std::string& text, std::size_t i);

// The work text of a field: its window text (at most 1999 characters) cut to the field's length.
struct WorkText {
    std::string text;     // the text the rules work on (not yet left-adjusted)
    std::string warning;  // when the text was cut: "Teksten er for lang - alt efter * droppes",
                          // CR, "......", CR, the ten characters before the cut and the last one
                          // kept, " * ", and what was dropped; the window then shows text
};
// A field length below 1 (a broken definition line) cuts nothing.
WorkText cutOverLength(std::string_view windowText, int fieldLength);
// The warning of a text cut after `length` characters: the eleven characters up to the cut
// (all of them when fewer are kept), " * " and what is dropped. Cut after 20 characters,
// "Hansen, Anders Peter Christian" gives
//   "Teksten er for lang - alt efter * droppes\r......\rnders Peter *  Christian"
std::string overLengthWarning(std::string_view text, std::size_t length);

// The rules, in the order they are tried; the first that applies decides.
enum class FieldRule {
    PreviousValue,  // "=": the field shows PrevValues(g, f)                        -> Remember
    UserId,         // keyword begins "UserID" or "CorrID" (identifier_rules.h)
    DocId,          // keyword begins "DocID" (identifier_rules.h)
    Name,           // keyword begins "Abc", text not quoted (name_rules.h)         -> Remember
    FirstWord,      // keyword begins "A:", text not quoted (name_rules.h)          -> Remember
    DateOrAge,      // type "Dato    " or "Alder   " (date_field_rule.h)
    Parish,         // not a data group; "Sogn", "Herred", "Amt", "Sognekode..." (parish_rules.h)
    SexCode,        // keyword "CMKU" or "CMK" (code_rules.h)
    CodeList,       // keyword begins "C " (code_rules.h)
    TwoLetterCode,  // keyword begins "CJa" (code_rules.h)
    OneLetterCode,  // keyword begins "C" (code_rules.h)
    DataFolder,     // keyword "Sti" (identifier_rules.h)
    SinglePart,     // keyword "Del": ASK_DELE(window, single part, no forced dialog)  -> Leave
    SeveralParts,   // keyword "Dele": ASK_DELE(window, several parts, no forced dialog) -> Leave
    Period,         // keyword "Periode" (period_rule.h)
    SourceForm,     // not a data group, keyword begins "Skema" (identifier_rules.h)  -> Remember
    Plain,          // none of these: plainRule                                       -> Remember
};

// workText: the work text left-adjusted. dataGroup: the field's group is a transcription group
// (1..dataGroupCount), not the user, documentation or import-documentation page.
FieldRule chooseFieldRule(const FieldDefinition& field, std::string_view workText, bool dataGroup);

// The field without a rule of its own: a text typed with leading blanks is shown left-adjusted.
// workText: the work text as cut, before it is left-adjusted.
FieldOutcome plainRule(std::string_view workText);

// The remember step, run after a rule that ends with Remember (and for every field left while
// browsing): a non-blank final text becomes PrevValues(g, f); a keyword that names remember
// list nn (rememberListOf: ":nn", 1..20, not beginning "Kopi") puts it on that list.
struct RememberStep {
    bool keepAsPrevious = false;      // PrevValues(g, f) := the final text
    std::optional<int> rememberList;  // REMEMBER_IT(list, final text)
};
RememberStep rememberStep(std::string_view keyword, std::string_view finalText);


}  // namespace vurn
