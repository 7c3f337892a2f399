#pragma once
// The texts of the table view and its column chooser that follow from the definition and the
// marks alone (no windows): the column headings, the mark column, the
// chooser's entries.
#include <string>
#include <vector>

namespace vurn {

// The headings of a run of columns from their labels: a label with a ";" (or, without one, a
// ":") before its last non-blank character shows that prefix only in the first column of a run
// sharing it.
//   {"Mor;Navn", "Mor;Alder", "Far;Navn"} -> {"Mor;Navn", "Alder", "Far;Navn"}
std::vector<std::string> tableHeadings(const std::vector<std::string>& labels);

// The mark column's text of row (1-based) with the marks from and to (0: not marked):
// "herfra", "hertil", "her", and with both set "/|\" .. "  |" .. "\|/", or "<-->" on one row.
std::string rangeMark(int row, int from, int to);

// The number text of a computed column: a post's place in its run right-aligned in 2
// characters, or in as many as its digits need (7 -> " 7", 100 -> "100").
std::string runNumberText(int nrX);

// A column chooser entry: "nn label" (the number in two characters, a blank, the label in 80).
std::string chooserEntry(int field, const std::string& label);
// The field number of an entry whose text after the number is the field's whole label; 0 when
// the entry does not match (a changed label, a number outside 1..fieldCount).
int chooserEntryField(const std::string& entry, const std::vector<std::string>& labels);

}  // namespace vurn
