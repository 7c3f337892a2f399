#pragma once
// The parish list (EditionCode + "sogne.csv") as the parish look-up reads it, and the matching
// of a parish name against its rows: the pure core of LOOKUPSOGN. Opening the file and letting
// the user choose among several rows (list dialog 223) belong to the window half.
//
//   Sogn;Sognekode;Herred;Amt;Type;Sogneliste 1.0 - 2025      the header: column names
//   Aasum;08021;Aasum;Odense;Land                              one parish a line
//
// Names are matched against the first column, upper-cased; the file spells "Å" as "AA".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/rules/parish_rules.h"

namespace vurn {

struct ParishList {
    std::vector<std::string> header;             // the column names of line 1
    std::vector<std::vector<std::string>> rows;  // the items of each later line that is not blank
};

// Splits the file's text: lines end with LF or CR LF and count with their first 200
// characters; the separator is ";" when the header holds one, else "," when it holds one,
// else TAB.
ParishList parseParishList(std::string_view bytes);

// The columns a look-up hands back, from the first n items of the header.
struct ParishColumns {
    std::vector<std::string> labels;   // the names of the first n columns (20 characters); "Navn"
                                       // is handed back as "Sogn", "Kode" as "Sognekode"
    std::optional<std::size_t> codeColumn;  // the column "Sognekode" or "Kode"
    std::vector<std::string> warnings;      // one for each missing column among the name, the code
                                            // and "Type": "Jeg savner feltet "Sogn" i sognelisten"
};
ParishColumns parishColumns(const std::vector<std::string>& header, std::size_t n);

// The name as it is looked for: 60 characters, upper-cased, each "Å" written "AA".
std::string parishSearchName(std::string_view name);

struct ParishMatches {
    std::vector<std::size_t> rows;         // the matching rows in file order; past 100 matches each
                                           // further one replaces the 100th
    std::optional<std::size_t> confirmed;  // a row whose name equals the search name and whose
                                           // code equals the parish code: then the only row, taken
                                           // without a choice by a quiet look-up
};

// A row of the place kind (placeKind 'G': only rows whose name holds "(G)"; 'S' or 'B': only
// the others) matches when its name begins with the search name, or holds it after a blank or a
// "+" ("SKT. NIKOLAJ", "VESTER+NIKOLAJ" for "NIKOLAJ"). A blank name matches every row of the
// kind.
ParishMatches matchParishRows(const ParishList& list, const ParishColumns& columns, std::string_view searchName,
                              char placeKind, std::string_view parishCode);

// The answers of a chosen row: each label with the row's item in that column (40 characters;
// blank where the row is shorter).
std::vector<ParishAnswer> parishAnswers(const ParishColumns& columns, const std::vector<std::string>& row);

}  // namespace vurn
