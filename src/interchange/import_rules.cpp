/*
 * Reshapes the values of one import record by the rule stored for each field. IMPLY_RULES walks
 * the fields upward and hands each value to the helper for its rule type. The list parsers turn
 * the rule text into separators, units or table entries, and the results go back into the same
 * record, so a later rule works on what an earlier one left. fieldsTheRulesWrite works out the
 * possible targets without a record; its switch and the one in IMPLY_RULES have to change
 * together.
 */
#include "interchange/import_rules.h"

#include <algorithm>

#include "app/definition/separated_file.h"
#include "core/date_forms.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {

namespace {

constexpr std::size_t kSeparatorWidth = 10;
constexpr std::size_t kAgeWidth = 40;
constexpr std::size_t kTranslationEntryWidth = 100;

bool isField(int n) { return ImportRecord::inRange(n); }

// A field outside the range is skipped without a word, which is why a rule whose A1 or A2 is still
// 0 can be applied. Values that are stored get the full 1000 characters.
void put(ImportRecord& record, int field, std::string_view value) {
    if (isField(field)) record.at(field) = fixedWidth(value, kImportValueWidth);
}

// The pieces of a "/"-list: the text without trailing blanks, followed by "/", cut to 40.
std::vector<std::string> listPieces(std::string_view ruleText) {
    // The added slash closes the last piece like the others: "og/," is read as "og/,/". A blank
    // text becomes "/" and gives one empty piece. Only pieces closed by a slash within the 40
    // characters are returned.
    std::string list = std::string(trimRight(ruleText.substr(0, std::min(ruleText.size(), kRuleTextWidth))));
    list = (list + "/").substr(0, kRuleListWidth);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t slash = list.find('/'); slash != std::string::npos; slash = list.find('/', start)) {
        pieces.push_back(list.substr(start, slash - start));
        start = slash + 1;
    }
    return pieces;
}

std::string separatorOf(const std::string& piece, bool multipleSplit) {
    if (!piece.empty() && piece[0] == '"') {
        // Quoted text gets no blank added, so "-" in quotes also splits 12-34, which a bare -
        // would not. Without a closing quote in reach, the text after the opening one is used.
        const std::string quoted = piece.substr(1, kSeparatorWidth);
        const std::size_t close = quoted.find('"');
        if (close != std::string::npos && close > 0) return quoted.substr(0, close);
        return std::string(trimRight(quoted));
    }
    if (piece.empty()) return " ";
    // The added blank keeps a word such as og from matching at the start of a longer word; the one
    // in front keeps it from matching at the end of one.
    const std::string framed = multipleSplit ? " " + piece + " " : piece + " ";
    return framed.substr(0, kSeparatorWidth);
}

std::string leftAdjusted(std::string_view text) { return std::string(trimLeft(text)); }

// The joining text of a merge, from the first 40 characters of its rule text.
std::string joiningText(std::string_view ruleText) {
    const std::string_view t = trimRight(ruleText.substr(0, std::min(ruleText.size(), kRuleListWidth)));
    if (t == "\"\"") return "";
    if (t.empty()) return " ";
    if (t[0] == '"') {
        const std::size_t last = t.rfind('"');
        if (last > 0) return std::string(t.substr(1, last - 1));
        return std::string(trimRight(t.substr(1)));
    }
    return std::string(t);
}

void split(const ImportRule& rule, const std::string& value, ImportRecord& record) {
    // Separators are tried in list order, not by their place in the value. For "x, y" with "og/,",
    // the separator "og " misses and the whole value goes to A1; then ", " is found at 1, and "x"
    // and "y" overwrite A1 and A2. The caller passes a reference into record as value, so A1 has
    // to be another field than the one being split.
    for (const std::string& separator : ruleSeparators(rule.text, false)) {
        const std::size_t at = separator.empty() ? std::string::npos : value.find(separator);
        if (at != std::string::npos) {
            put(record, rule.a1, value.substr(0, at));
            put(record, rule.a2, leftAdjusted(value.substr(at + separator.size())));
            return;
        }
        put(record, rule.a1, value);
        put(record, rule.a2, "");
    }
}

void merge(const ImportRule& rule, int field, ImportRecord& record) {
    if (!isField(rule.a1) || !isField(rule.a2)) return;  // a merge without a partner or a target
    const std::string joined = std::string(trimRight(record.at(field))) + joiningText(rule.text) + record.at(rule.a1);
    put(record, rule.a2, joined);
}

void checkDate(const ImportRule& rule, int field, ImportRecord& record) {
    // The date is read before the value moves, so a year found in an invalid date still reaches
    // A2. Without a year A2 keeps what it had.
    const ImportedDate date = IMPORT_DATE(record.at(field));
    // A value that is not a valid date moves to its own field; without one it stays where it is
    // (the import reports it as a date error) rather than being lost.
    if (!date.valid && isField(rule.a1)) {
        put(record, rule.a1, record.at(field));
        put(record, field, "");
    }
    if (date.year > 0) put(record, rule.a2, rightAligned(date.year, 4));
}

void translate(const ImportRule& rule, int field, ImportRecord& record) {
    const bool blankValue = isBlank(record.at(field));
    // The first matching entry wins, so entries after a catch-all, which has nothing before its
    // arrow, are not reached. A pair of quotes before the arrow matches a blank value. A value
    // without a match stays unchanged.
    for (const std::string& entry : translationEntries(rule.text)) {
        const std::size_t arrow = entry.find("=>");
        if (arrow == std::string::npos) continue;
        const std::string_view from = trimRight(std::string_view(entry).substr(0, arrow));
        const bool matches = (blankValue && from == "\"\"") || from.empty() || sameText(record.at(field), from);
        if (matches) {
            put(record, field, entry.substr(arrow + 2));
            return;
        }
    }
}

void splitAge(const ImportRule& rule, int field, ImportRecord& record) {
    std::string rest = record.at(field).substr(0, kAgeWidth);
    int target = rule.a1;
    // Each unit is looked for in what the earlier ones left, so list order has to follow the order
    // in the value. "2år 3md" with "år/md/ug" puts 2 in A1, leaves "3md" and puts 3 in A1+1.
    // target moves on past the missing ug as well, so a unit keeps its own field.
    for (const std::string& unit : ageUnits(rule.text)) {
        const std::string_view name = trimRight(unit);
        const std::size_t at = rest.find(name);
        if (at != std::string::npos) {
            // A first unit field never assigned (A1 below 1) takes no unit; the rest still loses it.
            if (rule.a1 >= 1) put(record, target, rest.substr(0, at));
            rest = leftAdjusted(rest.substr(at + name.size()));
        }
        ++target;
    }
    put(record, rule.a2, rest);
}

void shiftNumber(const ImportRule& rule, int field, ImportRecord& record) {
    const std::optional<int> number = shiftableNumber(record.at(field));
    // A2 is the number that becomes 1: with A2 = 10, the value 12 gives 12 - 10 + 1 = 3. long long
    // keeps an extreme A2 from overflowing.
    const long long shifted = number ? static_cast<long long>(*number) - rule.a2 + 1 : 0;
    // A value the rule cannot read, or a result that does not fit its four characters, gives a
    // blank field rather than a wrong number.
    const bool fits = number && shifted >= -999 && shifted <= 9999;
    put(record, rule.a1, fits ? rightAligned(shifted, 4) : "");
}

void splitMultiple(const ImportRule& rule, int field, ImportRecord& record) {
    const int pieces = rule.a1;
    // A1 is a count here and A2 the first target. The last target is checked beforehand, so a run
    // passing field 120 writes nothing at all.
    if (pieces < 2 || pieces > 9 || rule.a2 < 1 || !isField(rule.a2 + pieces - 1)) return;
    const std::vector<std::string> separators = ruleSeparators(rule.text, true);
    std::string rest = record.at(field);
    for (int k = 1; k <= pieces; ++k) {
        std::size_t at = std::string::npos;
        std::size_t length = 0;
        for (const std::string& separator : separators) {
            const std::size_t found = separator.empty() ? std::string::npos : rest.find(separator);
            // Unlike in split, the separator standing earliest in the text wins, and at the same
            // place the one listed first. npos is the largest size_t, so a separator that is not
            // found cannot replace a hit.
            if (found < at) {
                at = found;
                length = separator.size();
            }
        }
        const int target = rule.a2 + k - 1;
        // The last piece takes everything left, separators included: "a og b og c og d" in 3
        // pieces at "og" gives "a", "b" and "c og d". If the separators run out sooner, the
        // remaining targets are blanked.
        if (k < pieces && at != std::string::npos) {
            put(record, target, rest.substr(0, at));
            rest = leftAdjusted(rest.substr(at + length));
        } else {
            put(record, target, rest);
            rest.clear();
        }
    }
}

void warnOnce(ImportRuleRun& run, int type, std::string_view text) {
    if (run.warnedTypes.insert(type).second) WARN(text);
}

}  // namespace

ImportRuleSet::ImportRuleSet() {
    fieldNames.fill(std::string(kRuleNameWidth, ' '));
    mapping.fill(0);
}

// Values have their full width from the start, so a separator ending in a blank, such as "og ",
// also matches a word at the end of the text.
ImportRecord blankImportRecord() {
    ImportRecord record;
    record.fill(std::string(kImportValueWidth, ' '));
    return record;
}

OneBasedArray<bool, kImportFields> fieldsTheRulesWrite(const ImportRuleSet& rules) {
    OneBasedArray<bool, kImportFields> written;
    written.fill(false);
    // The fields first .. first + count - 1 that lie within 1..120.
    const auto mark = [&](long long first, long long count) {
        // long long keeps first + count - 1 from overflowing on extreme rule numbers; a count
        // below 1 marks nothing.
        const long long from = std::max(first, 1LL);
        const long long to = std::min(first + count - 1, static_cast<long long>(kImportFields));
        for (long long f = from; f <= to; ++f) written.at(f) = true;
    };
    const int last = std::min(rules.fieldsInUse - 1, kRuleFields);
    for (int field = 1; field <= last; ++field) {
        const ImportRule& rule = rules.rule(field);
        switch (rule.type) {
        case kRuleSplit:
            mark(rule.a1, 1);
            mark(rule.a2, 1);
            break;
        case kRuleMerge:
            mark(rule.a2, 1);
            break;
        case kRuleFixedText:
        case kRuleDoubleLine:
        case kRuleNumberShift:
            mark(rule.a1, 1);
            break;
        case kRuleDateCheck:
            mark(field, 1);
            mark(rule.a1, 1);
            mark(rule.a2, 1);
            break;
        case kRuleTranslate:
        case kRuleCopyPrevious:
            mark(field, 1);
            break;
        case kRuleAgeSplit:
            mark(rule.a1, static_cast<long long>(ageUnits(rule.text).size()));
            mark(rule.a2, 1);
            break;
        case kRuleMultipleSplit:
            mark(rule.a2, rule.a1);
            break;
        default:
            break;
        }
    }
    return written;
}

std::vector<std::string> ruleSeparators(std::string_view ruleText, bool multipleSplit) {
    std::vector<std::string> separators;
    for (const std::string& piece : listPieces(ruleText)) separators.push_back(separatorOf(piece, multipleSplit));
    return separators;
}

std::vector<std::string> ageUnits(std::string_view ruleText) {
    std::string list(trim(ruleText.substr(0, std::min(ruleText.size(), kRuleListWidth))));
    std::vector<std::string> units;
    if (list.find('/', 1) == std::string::npos) return units;
    while (!list.empty() && list[0] != '/') {
        const std::size_t slash = list.find('/');
        if (slash == std::string::npos) {
            units.push_back(list.substr(0, kSeparatorWidth));
            break;
        }
        // The unit is cut to 10 characters, but the list moves on by the whole piece. Dropping the
        // blanks after the slash means no unit comes out empty; splitAge would find an empty name
        // at position 0.
        units.push_back(list.substr(0, std::min(slash, kSeparatorWidth)));
        list = leftAdjusted(list.substr(slash + 1));
    }
    return units;
}

std::vector<std::string> translationEntries(std::string_view ruleText) {
    std::vector<std::string> entries;
    if (ruleText.empty() || ruleText[0] != '|') return entries;
    std::size_t start = 1;
    // A bar at the very end still gives one blank entry, which translate passes over because it
    // has no arrow.
    while (start <= ruleText.size()) {
        const std::size_t bar = ruleText.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? ruleText.size() : bar;
        entries.push_back(fixedWidth(trimLeft(ruleText.substr(start, end - start)), kTranslationEntryWidth));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return entries;
}

std::optional<int> shiftableNumber(std::string_view text) {
    const std::string_view digits = trim(text);
    if (digits.size() > 4) return std::nullopt;
    const std::optional<std::int32_t> number = readInteger(digits);
    if (!number) return std::nullopt;
    return static_cast<int>(*number);
}

void IMPLY_RULES(const ImportRuleSet& rules, ImportRecord& record, const ImportRecord& secondLine,
                 const ImportRecord& previous, ImportRuleRun& run) {
    const int last = std::min(rules.fieldsInUse - 1, kRuleFields);
    for (int field = 1; field <= last; ++field) {
        const ImportRule& rule = rules.rule(field);
        switch (rule.type) {
        case kRuleNone:
            break;
        case kRuleSplit:
            split(rule, record.at(field), record);
            break;
        case kRuleMerge:
            merge(rule, field, record);
            break;
        case kRuleFixedText:
            put(record, rule.a1, rule.text);
            break;
        case kRuleDateCheck:
            checkDate(rule, field, record);
            break;
        case kRuleTranslate:
            translate(rule, field, record);
            break;
        case kRuleAgeSplit:
            splitAge(rule, field, record);
            break;
        case kRuleDoubleLine:
            put(record, rule.a1, secondLine.at(field));
            break;
        case kRuleNumberShift:
            shiftNumber(rule, field, record);
            break;
        case kRuleMultipleSplit:
            splitMultiple(rule, field, record);
            break;
        case kRuleCopyPrevious:
            // Since previous has been through its own rules, a value is carried on over several
            // blank records in a row.
            if (isBlank(record.at(field))) record.at(field) = previous.at(field);
            break;
        case kRuleNameSplit:
            warnOnce(run, rule.type, "Imply rule split name");
            break;
        default:
            warnOnce(run, rule.type, "Unknown import rule " + rightAligned(rule.type, 4));
            break;
        }
    }
}

}  // namespace vurn
