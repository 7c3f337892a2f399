#pragma once
// FormDefinition: the entry-form schema, read once at start-up from the definition file
// (program name + "def.csv") and read by the whole program afterwards; nothing else reads the
// file. Groups are numbered 1..50 and fields 1..60 within a group; texts are cp1252,
// blank-padded to the width given beside each member.
//
// A group is one page (tab) of the form and one part of a transcription's database. The data
// groups come first (1..dataGroupCount); the special pages for users, documentation and import
// documentation follow them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/one_based_array.h"

namespace vurn {

constexpr int kMaxGroups = 50;
constexpr int kMaxFields = 60;
// The width of a field value: a value holds at most this many characters (trailing blanks never
// count), in the field's input window, in a stored record, in an import line and in a package.
constexpr int kValueSize = 2000;

// The field control id: the window id of the input control of field f in group g.
constexpr std::int32_t fieldControlId(int group, int field) { return 5000 + 60 * group + field; }

// FieldDefinition and GroupDefinition have constructors of their own (each member starts from
// its initializer below) so that the 50 x 60 fields of a FormDefinition are built member by member:
// with the implicit ones, an array of them would first be cleared to zeros, 1.6 MB at every start.
struct FieldDefinition {
    FieldDefinition() {}  // not "= default": see above
    std::string label;          // 80: label on the form; "|"-separated alternatives by form type
    std::string typeCode;       // 8: field type, compared as all 8 characters ("Dato    ")
    std::int32_t fieldLength = 0;  // characters the window is sized for (default 15 for dates, else 8)
    std::string obligatory;     // 2: "Ja" when the field must be filled
    std::string tableColumn;    // 2: "Ja" when the field is a default column of the table view
    std::string keyword;        // 50: the field's name and behaviour keywords ("Kopi:", "Huskes", ...)
    std::string layoutCode;     // 40: column, label width, right edge (3 x 4 chars), then prefixes and a code letter
    std::string columnName;     // 60: heading in the part heads, column name in data files
    std::string altColumnName;  // 60: a second column name accepted on import
    std::int32_t controlId = 0;    // fieldControlId(g, f)
};

struct GroupDefinition {
    GroupDefinition() {}  // not "= default": see above FieldDefinition
    std::string groupTitle;     // 60: group name from column 1, or the header line's column 3
    std::string linkCaption;    // 40: caption of the link button; blank unless linked
    std::int32_t groupLink = 0;    // 0 not linked; +k: group k is this group's child; -k: its parent
    std::int32_t fieldCount = 0;   // 0..60
    std::vector<std::int32_t> defaultTableColumns;  // fields whose table-column flag is "Ja", in order
    OneBasedArray<FieldDefinition, kMaxFields> fields;
};

struct FormDefinition {
    std::int32_t groupCount = 0;      // groups read, 0..50
    std::int32_t dataGroupCount = 0;  // transcription groups: those before the first group header line
    std::int32_t docGroup = 0;        // group tagged "-DOC-", 0 when absent
    std::int32_t importDocGroup = 0;  // group tagged "-IMPORTDOC-", 0 when absent
    std::int32_t userGroup = 0;       // group tagged "-USER-", 0 when absent
    std::string docTitle;             // 60
    std::string importDocTitle;       // 60
    std::string userTitle;            // 60
    std::string DefinitionTitle;      // 60: title of the definition, from line 1
    std::string FormTitle;            // 60: the item of line 1 just before its run of four separators
    std::string DefinitionVersion;    // 40: last item of line 1 ("???" when not read)
    bool CensusFormFlag = false;      // the column-heading line begins with "Skema;"
    std::string NameWords;            // 400: words of name fields that keep a small first letter
    std::string SexWordsM;            // 100: first names known as male
    std::string SexWordsK;            // 100: first names known as female
    std::string SexWordsU;            // 100: first names of unknown sex
    OneBasedArray<GroupDefinition, kMaxGroups> groups;

    GroupDefinition& group(int g) { return groups.at(g); }
    const GroupDefinition& group(int g) const { return groups.at(g); }
    FieldDefinition& field(int g, int f) { return groups.at(g).fields.at(f); }
    const FieldDefinition& field(int g, int f) const { return groups.at(g).fields.at(f); }
};

}  // namespace vurn
