#pragma once
// The parish list (EditionCode + "sogne.csv", beside the program) and the search of a parish
// name in it: the pure core of LOOKUPSOGN, read afresh at every look-up, one line at a time.
//
//   Sogn;Sognekode;Herred;Amt;Type;Sogneliste 1.0 - 2025      the header: column names
//   Aasum;08021;Aasum;Odense;Land                              one parish a line
//   Amagertorv (G);00008;;København;Gade                       a street, offered for place kind 'G'
//
// Lines end with LF or CR LF and count with their first 200 characters. The separator is ';'
// when the header holds one, else ',' when it holds one, else TAB. The header must name the
// columns "Sogn" (or "Navn"), "Sognekode" (or "Kode") and "Type", wherever they stand. Names are
// matched against the first column, upper-cased; the file spells "Å" as "AA".
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vurn {

constexpr std::size_t kParishLineWidth = 200;
constexpr std::size_t kMaxParishChoices = 100;

// One answer of a parish look-up: a column name of the parish list (at most 20 characters) and
// the value of the chosen row in that column (at most 40 characters).
struct ParishAnswer {
    std::string name;
    std::string value;
};

// The columns a look-up hands back, from the first n items of the header.
struct ParishColumns {
    std::vector<std::string> labels;        // the names of the first n columns (cut to 20 characters,
                                            // an empty item gives an empty name); "Navn" is handed
                                            // back as "Sogn", "Kode" as "Sognekode"
    std::optional<std::size_t> codeColumn;  // the column "Sognekode" or "Kode"
    std::vector<std::string> warnings;      // one for each missing column among the name, the code
                                            // and "Type": "Jeg savner feltet "Sogn" i sognelisten"
};

// ';' when the header holds one, else ',' when it holds one, else TAB.
char parishListSeparator(std::string_view header);
ParishColumns parishColumns(std::string_view header, std::size_t n);

// The name as it is looked for: 60 characters, upper-cased, each "Å" written "AA".
std::string parishSearchName(std::string_view name);

struct ParishSearch {
    std::string_view name;        // the parish name as typed
    std::size_t pairs = 6;        // n: the columns handed back
    char placeKind = 'S';         // 'G': only rows whose name holds "(G)"; 'S' or 'B': only the others
    std::string_view parishCode;  // a row with exactly the name and this code confirms the look-up
};

struct ParishSearchResult {
    bool headerRead = false;               // the list has a header line
    ParishColumns columns;                 // from the header
    std::vector<std::string> choiceLines;  // the matching rows in file order, each with its first n
                                           // separators turned into TABs; past 100 matches each
                                           // further one replaces the 100th
    bool confirmed = false;                // a row whose name equals the search name and whose code
                                           // equals the parish code ended the search: choiceLines
                                           // holds it alone
    bool readFailed = false;               // an I/O error ended the search early
};

// A row of the place kind matches when its name begins with the search name, or holds it after
// a blank or a "+" ("SKT. NIKOLAJ", "VESTER+NIKOLAJ" for "NIKOLAJ"); a blank name matches every
// row of the kind. Rows are read only when the header names all three required columns.
ParishSearchResult searchParishList(std::istream& list, const ParishSearch& search);

// The answers of a chosen line: each label with the line's text up to the next TAB (cut to 40
// characters, trailing blanks dropped); where the line has no more TABs the rest of it, and
// after that blanks.
std::vector<ParishAnswer> parishAnswers(const std::vector<std::string>& labels, std::string_view choiceLine);

}  // namespace vurn
