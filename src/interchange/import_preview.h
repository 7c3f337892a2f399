#pragma once
// What the import panel's column list shows while the rules are set up: the helper fields the
// rules make, numbered after the input columns, with their names, and the 60 rows of the list
// with the rules applied to the first and the last record of the file.
//
//   rules.rule(3).type = kRuleSplit;                 // split column 3 of a five-column file
//   rules.rule(3).name1 = fixedWidth("Fornavn", kRuleNameWidth);
//   rebuildHelperFields(rules, 5);
//   // rules.fieldsInUse == 8; A1 = 6, A2 = 7; field 6 is named "Fornavn= Navn før []"
//   std::vector<ColumnListRow> rows = columnListRows(rules, preview);
//   // rows[5] == {" 06 ", "Fornavn= Navn før []", "Anna", "Maren"}
//
// Helper fields get their numbers here and nowhere else: every rebuild numbers them from
// scratch, in the order of the fields whose rules make them.
#include <array>
#include <string>
#include <vector>

#include "interchange/import_rules.h"

namespace vurn {

// The most rows the column list has: one per import field 1..60.
constexpr int kColumnListRows = 60;

// The overflow warning: the rules would make more helper fields than a record holds.
inline constexpr const char* kHelperFieldOverflow = "Dette regels\xE6t kan ikke bruge - v\xE6lg eller opbyg et andet";

// Numbers and names the helper fields of every rule of fields 1..60 from columnCount + 1 on,
// sets the A1 and A2 that tell each rule where its new fields are, and sets fieldsInUse. When
// the fields would pass 60, the overflow warning is given once, every rule type becomes 0 and
// fieldsInUse becomes columnCount + 1, at most 59. The other warnings (a multiple split without
// "#", the name split, an unknown rule type) go through WARN. True when the rules overflowed.
bool rebuildHelperFields(ImportRuleSet& rules, int columnCount);

// What the column list is filled from.
struct ColumnListPreview {
    int columnCount = 0;                                 // the input columns of the file
    int columnsRead = 0;                                 // the last column that holds anything in the
                                                         // lines read now (more, when a skip made a
                                                         // later line the header)
    ImportRecord firstRecord = blankImportRecord();      // the first record, as read
    ImportRecord lastRecord = blankImportRecord();       // the last record that counts, as read
    bool plainNumbers = false;                           // the rules overflowed: the numbers carry no marks
};

// The four columns of one row: "Nr", the field's name, its value in the first and in the last
// record.
using ColumnListRow = std::array<std::string, 4>;

// The "Nr" of import field n: its two digits in a four-character text whose last character is
// the mark: "*" the field's record is skipped when it is blank, else "+" it has a rule, else
// "-" it lies beyond the file's columns.
//   " 03*"  " 04+"  " 07-"  " 01 "
std::string columnListNumber(const ImportRuleSet& rules, int n, int columnCount);

// The rows of the column list, the rules applied to both records: one per column of the file,
// then one per helper field, which shows what its rule made of each record. The import fields
// after them hold nothing and get no row: a file of 7 columns whose rules make one field has
// the rows " 01 " to " 07 " and " 08-".
std::vector<ColumnListRow> columnListRows(const ImportRuleSet& rules, const ColumnListPreview& preview);

}  // namespace vurn
