/*
 * Numbers and names the extra fields that import rules create, then builds the rows that display
 * them. rebuildHelperFields goes through the fields in ascending order and lets makeFieldsOf draw
 * numbers from one HelperFields, whose counter is rules.fieldsInUse itself; the numbers are stored
 * in the rules' A1 and A2. columnListRows depends on those numbers and on fieldsInUse, so rebuild
 * after a change of the rules and before asking for rows. It applies the rules to copies of two
 * sample records and reads the helper values from the copies.
 */
#include "interchange/import_preview.h"

#include <algorithm>

#include "core/message_boxes.h"
#include "core/text.h"

namespace vurn {
namespace {

// The first 40 characters of a column name, cut before its first "=" (an "=" in the first
// place does not cut), trimmed.
std::string shortName(std::string_view name) {
    std::string_view first = name.substr(0, std::min(name.size(), kRuleListWidth));
    const std::size_t equals = first.find('=');
    // Names made by the split and merge rules look like "Fornavn= Navn ...", so a rule on such a
    // field builds its names from "Fornavn" alone and they do not grow from rule to rule.
    if (equals != std::string_view::npos && equals > 0) first = first.substr(0, equals);
    return std::string(trim(first));
}

std::string ruleList(const ImportRule& rule) {
    return std::string(trim(std::string_view(rule.text).substr(0, kRuleListWidth)));
}

std::string twoDigits(int n) { return n < 10 ? "0" + decimal(n) : decimal(n); }

// Gives out the numbers of the helper fields, in order, and names them.
class HelperFields {
public:
    // During a rebuild fieldsInUse is the next free number: a file of five columns starts it at 6.
    HelperFields(ImportRuleSet& rules, int columnCount) : rules_(rules) { rules_.fieldsInUse = columnCount + 1; }

    // The next helper field, named; its number.
    int make(std::string_view name) {
        // The counter advances even when the number is out of range and no name is stored;
        // overflowed() detects the excess from it afterwards.
        const int field = rules_.fieldsInUse++;
        if (ImportRecord::inRange(field)) rules_.fieldNames.at(field) = fixedWidth(name, kRuleNameWidth);
        return field;
    }
    bool overflowed() const { return rules_.fieldsInUse > kRuleFields; }

private:
    ImportRuleSet& rules_;
};

// A1 and A2 change meaning with the rule type. Usually both are results written here, but a merge
// reads A1 as its partner field and a multiple split reads it as the number of parts, so those two
// must not overwrite it.
void makeFieldsOf(ImportRuleSet& rules, int i, HelperFields& fields) {
    ImportRule& rule = rules.rule(i);
    const std::string s = shortName(rules.fieldNames.at(i));
    const std::string t40 = ruleList(rule);
    const std::string n1(trim(rule.name1));
    const std::string n2(trim(rule.name2));
    switch (rule.type) {
        case kRuleNone:
        case kRuleTranslate:
        case kRuleCopyPrevious:
            return;
        case kRuleSplit:
        case kRuleNameSplit:
            rule.a1 = fields.make(n1 + "= " + s + " f\xF8r [" + t40 + "]");
            rule.a2 = fields.make(n2 + "= " + s + " efter [" + t40 + "]");
            if (rule.type == kRuleNameSplit) WARN("Show import rule: Split name");
            return;
        case kRuleMerge: {
            const std::string partner = ImportRecord::inRange(rule.a1) && rule.a1 >= 1
                                            ? shortName(rules.fieldNames.at(rule.a1))
                                            : std::string("??");
            rule.a2 = fields.make(n1 + "= " + s + " + " + partner);
            return;
        }
        case kRuleFixedText:
            rule.a1 = fields.make(rule.name1);
            return;
        case kRuleDateCheck:
            // A field not made is no target: an old number would write into another rule's field.
            rule.a1 = n1.empty() ? 0 : fields.make(rule.name1);
            rule.a2 = n2.empty() ? 0 : fields.make(rule.name2);
            return;
        case kRuleAgeSplit: {
            const std::vector<std::string> units = ageUnits(rule.text);
            const std::string column(trim(std::string_view(rules.fieldNames.at(i)).substr(0, kRuleListWidth)));
            int first = 0;
            for (const std::string& unit : units) {
                const int field = fields.make(column + "_" + unit);
                // Numbers are handed out in sequence, so the first is enough to find the rest:
                // three units starting at 8 take 8, 9 and 10. Without units A1 becomes 0.
                if (first == 0) first = field;
            }
            rule.a1 = first;
            rule.a2 = n1.empty() ? 0 : fields.make(rule.name1);
            return;
        }
        case kRuleDoubleLine:
        case kRuleNumberShift:
            rule.a1 = n1.empty() ? 0 : fields.make(rule.name1);
            return;
        case kRuleMultipleSplit: {
            // The number of parts stops at 9 because a single "#" is replaced by a single digit.
            if (rule.a1 < 2 || rule.a1 > 9 || n1.empty()) return;
            const std::string pattern = rule.name1.substr(0, kRuleListWidth);
            const std::size_t hash = pattern.find('#');
            if (hash == std::string::npos) {
                WARN("Der skal v\xE6re \"#\" i feltnavnet");
                return;
            }
            for (int k = 1; k <= rule.a1; ++k) {
                std::string name = pattern;
                name[hash] = static_cast<char>('0' + k);
                const int field = fields.make(name);
                // With three parts, the name "Navn#" and 8 as the next number, Navn1 to Navn3
                // become fields 8 to 10 and A2 is 8.
                if (k == 1) rule.a2 = field;
            }
            return;
        }
        default:
            WARN("Show_Import - unhandeled rule #" + decimal(rule.type));
            return;
    }
}

}  // namespace

bool rebuildHelperFields(ImportRuleSet& rules, int columnCount) {
    HelperFields fields(rules, columnCount);
    // Helper fields are visited too, since they can carry rules of their own. Ascending order
    // means such a field already has its new name when its turn comes.
    for (int i = 1; i <= kRuleFields; ++i) {
        makeFieldsOf(rules, i, fields);
        if (fields.overflowed()) {
            WARN(kHelperFieldOverflow);
            // Rules handled so far point into a numbering that is now given up, so every type is
            // cleared, not just that of the rule that went too far.
            for (int k = 1; k <= kRuleFields; ++k) rules.rule(k).type = kRuleNone;
            rules.fieldsInUse = std::min(columnCount + 1, kRuleFields - 1);
            return true;
        }
    }
    return false;
}

std::string columnListNumber(const ImportRuleSet& rules, int n, int columnCount) {
    char mark = ' ';
    // The first match wins: field 8 of a seven-column file shows "+" when it has a rule of its own
    // and "-" only when it has none.
    if (rules.rule(n).skipIfBlank) {
        mark = '*';
    } else if (rules.rule(n).type != kRuleNone) {
        mark = '+';
    } else if (n > columnCount) {
        mark = '-';
    }
    return " " + twoDigits(n) + mark;
}

std::vector<ColumnListRow> columnListRows(const ImportRuleSet& rules, const ColumnListPreview& preview) {
    // The rules work on copies, because the file's own columns are shown as they were read.
    ImportRecord first = preview.firstRecord;
    ImportRecord last = preview.lastRecord;
    ImportRuleRun run;
    IMPLY_RULES(rules, first, last, preview.firstRecord, run);
    IMPLY_RULES(rules, last, last, preview.firstRecord, run);
    // The file's columns and the fields the rules make; the fields after them are empty.
    const int rowCount =
        std::clamp(std::max({rules.fieldsInUse - 1, preview.columnCount, preview.columnsRead}), 0, kColumnListRows);
    // A five-column file with one split rule has fieldsInUse 8, hence 7 rows, unless columnsRead
    // is higher.
    std::vector<ColumnListRow> rows;
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int n = 1; n <= rowCount; ++n) {
        const bool made = n > preview.columnCount;  // a helper field
        const ImportRecord& firstShown = made ? first : preview.firstRecord;
        const ImportRecord& lastShown = made ? last : preview.lastRecord;
        // The plain number ends in a blank where the mark would stand, so both forms are equally
        // wide.
        rows.push_back({preview.plainNumbers ? " " + twoDigits(n) + " " : columnListNumber(rules, n, preview.columnCount),
                        std::string(trim(rules.fieldNames.at(n))), std::string(trim(firstShown.at(n))),
                        std::string(trim(lastShown.at(n)))});
    }
    return rows;
}

}  // namespace vurn
