#pragma once
// The names file of a transcription: the data folder, the transcription number and ".nam"
// ("/data/K1234.nam"). It keeps what the program learns and remembers while that transcription
// is entered: the learned first names with their sex, the 20 remember lists, and per data group
// the table view's column widths and its choice of columns. Latin-1 text, lines ending in CR LF
// (LF alone is read too), in this order:
//
//   Ole                           M        a learned name: 30 characters, then the sex letter
//   Ane                           K
//                                          an empty line, then for each remember list whose
//   Huskeliste nr.  3                      first entry is not blank: its title and number (2
//   Ribe                                   positions) and its entries, most recent first, up to
//   Kolding                                the first blank one, without trailing blanks
//
//   Tabel kolonnebredde                    an empty line, the title, and per data group a line
//      1                                   with its number and a line with its widths 0 up to
//     0  80 120  45                        its field count, 4 positions each
//
//   Tabel kolonnevalg                      an empty line, the title, and per data group a line
//      1   3                               with its number and count, and a line with the chosen
//      2   4   1                           fields (an empty line when the count is 0)
//                                          a last empty line
//
// A number that fills its 4 positions gets a blank before it (" 1000"), so that numbers never
// run together; readers take the numbers in free format, separated by blanks or commas.
//
// Reading is line-driven and forgiving: sections may come in any order or be missing, a list
// written twice is merged from its first entry on, and a line no section claims is read as a
// learned name. Damage (over-long or binary lines, impossible numbers, more than 2000 names, a
// file cut short) is skipped and listed for the user; everything readable is taken.
#include <array>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "core/form_definition.h"
#include "input/input_state.h"
#include "input/name_sex.h"

namespace vurn {

// Per group, the table view's column widths: 0 the column before the first field, i field i.
using ColumnWidthTable = OneBasedArray<std::array<int, kMaxFields + 1>, kMaxGroups>;
// Per group, the fields the table view shows as columns, in display order (at most 60).
using ColumnChoiceTable = OneBasedArray<std::vector<int>, kMaxGroups>;

// Everything the names file keeps.
struct NamesTables {
    LearnedNameTable learnedNames;   // the learned first names
    RememberListSet rememberLists;   // the 20 remember lists
    ColumnWidthTable columnWidths;   // the table view's column widths
    ColumnChoiceTable columnChoice;  // the table view's columns
};

constexpr std::size_t kNamesLineWidth = 1000;  // no line of a names file is longer

// The data folder and the number without trailing blanks, then ".nam".
std::string namesFilePath(std::string_view dataFolder, std::string_view transcriptionNumber);

// No learned names and every remember list blank: what a transcription without a names file
// starts with. The column tables are left as they are.
void emptyNamesAndLists(NamesTables& tables);

// The whole file for the form's data groups.
std::string namesFileText(const FormDefinition& form, const NamesTables& tables);

struct NamesFileReading {
    bool readFailed = false;          // an I/O error stopped the reading; what came before it is taken
    std::vector<std::string> damage;  // the first damages found, one line each: "linie 7: ..."
    int damageCount = 0;              // every damage found
};

// Empties the names and lists, then reads the file into the tables. The column widths are set
// to 0 when the file has its widths section; only the groups the file names get widths and
// choices. A number read from the file is used only when it fits (group, count, field number).
NamesFileReading readNamesFile(std::istream& file, const FormDefinition& form, NamesTables& tables);

// The message for a reading that found damage:
//   "Navnefilen /data/K1234.nam er beskadiget:" and the damages, one a line, then what happens.
std::string namesFileDamageText(std::string_view path, const NamesFileReading& reading);

}  // namespace vurn
