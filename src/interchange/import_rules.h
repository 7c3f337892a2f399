#pragma once
// The import rules of a foreign file: per input column one rule that reshapes its value before
// the values are mapped onto the fields of the database, and IMPLY_RULES, which applies them to
// one record.
//
// Fields are numbered over the input columns first and then the helper fields the rules make,
// so a helper field always has a higher number than the field whose rule fills it, and the
// rules run in ascending field order: a rule on a helper field sees what an earlier rule wrote.
//
//   ImportRuleSet rules;                    // fields 1..3 are the input columns
//   rules.fieldsInUse = 6;
//   ImportRule& name = rules.rule(2);       // split column 2 at "og" or ", "
//   name.type = kRuleSplit;
//   name.text = fixedWidth("og/,", kRuleTextWidth);
//   name.a1 = 4;  name.a2 = 5;              // helper fields 4 and 5 take the two parts
//   ImportRecord record = blankImportRecord(), secondLine = record, previous = record;
//   record.at(2) = fixedWidth("Berg, Anna", kImportValueWidth);
//   ImportRuleRun run;
//   IMPLY_RULES(rules, record, secondLine, previous, run);   // 4 = "Berg", 5 = "Anna"
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/one_based_array.h"

namespace vurn {

// Rule arrays hold fields 1..60 (a line splits into at most 60 fields and helper fields stay
// within them); names and record values are kept for fields 1..120.
constexpr int kRuleFields = 60;
constexpr int kImportFields = 120;
constexpr int kDatabaseFields = 60;
constexpr std::size_t kRuleTextWidth = 400;
constexpr std::size_t kRuleNameWidth = 60;
constexpr std::size_t kImportValueWidth = 1000;
// The separator, unit and joining-text lists are read from the first 40 characters of a rule text.
constexpr std::size_t kRuleListWidth = 40;

// ImportRuleType: what a rule does with its field.
enum ImportRuleType : int {
    kRuleNone = 0,
    kRuleSplit = 1,          // at the first listed separator found: A1 before it, A2 after it
    kRuleMerge = 2,          // A2 = this field, the joining text, partner field A1
    kRuleFixedText = 3,      // A1 = the rule text
    kRuleDateCheck = 4,      // not a valid date: moved to A1; the year found into A2
    kRuleTranslate = 5,      // by the table "|from=>to|...| =>other"
    kRuleAgeSplit = 6,       // the number before each unit to A1, A1+1, ...; the rest to A2
    kRuleDoubleLine = 7,     // A1 = the same column of the record's second line
    kRuleNumberShift = 8,    // A1 = the number - A2 + 1
    kRuleMultipleSplit = 9,  // at most A1 pieces into A2, A2+1, ...
    kRuleCopyPrevious = 10,  // a blank value takes the previous record's value
    kRuleNameSplit = 11,     // stored only; applying it changes nothing
};
constexpr int kLastRuleType = kRuleNameSplit;

// The rule of one field.
struct ImportRule {
    int type = kRuleNone;                           // an ImportRuleType
    int a1 = 0;                                     // first parameter: a field number or a count
    int a2 = 0;                                     // second parameter: a field number or the shift
    std::string text = std::string(kRuleTextWidth, ' ');   // T: separators, fixed text, units, table
    std::string name1 = std::string(kRuleNameWidth, ' ');  // N1: name of the rule's first new field
    std::string name2 = std::string(kRuleNameWidth, ' ');  // N2: name of its second new field
    bool skipIfBlank = false;                       // the whole record is skipped when the field is blank

    bool operator==(const ImportRule&) const = default;
};

// The rules of the current import, with the field names, the mapping onto the database fields,
// the records to skip and the target group.
struct ImportRuleSet {
    ImportRuleSet();

    ImportRule& rule(int field) { return rules.at(field); }
    const ImportRule& rule(int field) const { return rules.at(field); }

    OneBasedArray<ImportRule, kRuleFields> rules;           // per field 1..60
    OneBasedArray<std::string, kImportFields> fieldNames;   // 60 characters each: columns, then helper fields
    int fieldsInUse = 1;                                    // the next free field number: fields + 1
    OneBasedArray<int, kDatabaseFields> mapping;            // per database field: its import field, 0 = none
    int recordsToSkip = 0;                                  // records skipped at the start of the import
    int dataType = 0;                                       // the target group; 0 = not chosen yet
    int currentField = 0;                                   // the field whose rule the dialog edits
};

// The values of one record: fields 1..120 of 1000 characters each, blank-padded.
using ImportRecord = OneBasedArray<std::string, kImportFields>;
ImportRecord blankImportRecord();

// What one run of the rules over a file has already said: the warnings about a rule type that
// does nothing are given once for the run, not once per record.
struct ImportRuleRun {
    std::set<int> warnedTypes;
};

// Applies the rule of every field 1 .. fieldsInUse - 1 (at most 60) to record, in ascending
// field order. secondLine is read by the double-line rule only; previous is the record before
// this one as it stood after its own rules (the copy-previous rule reads it). A rule whose
// target field lies outside 1..120 (never assigned, or out of range) leaves that field alone.
void IMPLY_RULES(const ImportRuleSet& rules, ImportRecord& record, const ImportRecord& secondLine,
                 const ImportRecord& previous, ImportRuleRun& run);

// The fields IMPLY_RULES may write with these rules: the fields a rule's A1 and A2 name (the run
// of fields an age split or a multiple split fills from there), and the rule's own field where
// the rule rewrites it (a date check, a translation, a copy of the previous value). Every other
// field leaves IMPLY_RULES as it came.
//   a split of field 2 with A1 = 4, A2 = 5         -> fields 4 and 5
//   a multiple split with A1 = 3 pieces, A2 = 7     -> fields 7, 8 and 9
OneBasedArray<bool, kImportFields> fieldsTheRulesWrite(const ImportRuleSet& rules);

// The separators of a split (multipleSplit false) or a multiple split, in list order: the rule
// text is read as "/"-separated pieces; a quoted piece gives the text between its quotes, an
// empty piece one blank, any other piece itself followed by a blank (a multiple split also puts
// a blank before it). Each separator holds at most 10 characters.
//   "og/," -> {"og ", ", "}        "" -> {" "}        "\"-\"" -> {"-"}
std::vector<std::string> ruleSeparators(std::string_view ruleText, bool multipleSplit);

// The units of an age split, in list order. The list must hold a "/" after its first character;
// a unit is the text before each "/", and a last piece without "/" is a unit too. A list without
// "/" or one that begins with "/" has no units; an empty piece ends the list.
//   "år/md/ug/dg" -> {"år", "md", "ug", "dg"}      "år" -> {}
std::vector<std::string> ageUnits(std::string_view ruleText);

// The entries of a translation table "|ja=>J|nej=>N| =>?": {"ja=>J", "nej=>N", "=>?"}, each
// without its leading blanks; the last is the catch-all built from "alt andet til".
std::vector<std::string> translationEntries(std::string_view ruleText);

// A number-shift value: the whole number a text holds (blanks around it ignored, a blank text
// reads as 0) when it fits the rule's four characters (-999..9999); nothing otherwise.
std::optional<int> shiftableNumber(std::string_view text);

}  // namespace vurn
