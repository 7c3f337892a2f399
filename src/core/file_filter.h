#pragma once
// File-dialog filters written as one text with "|" after every part and a second "|" at the
// end: pairs of a description and a pattern ("*.csv", or several as "*.tif;*.jpg").
//
//   FILTERSPLIT("Datafil (xxxx.csv)|*.csv|Andre filer|*.*||")
//     == {{"Datafil (xxxx.csv)", "*.csv"}, {"Andre filer", "*.*"}}
//   FILTERSPLIT("Andre filer|*.*|")  -> nothing: without the final "|" the list has no end
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vurn {

struct FileFilter {
    std::string description;
    std::string pattern;
};

// Trailing blanks of the text are not part of the filter.
std::optional<std::vector<FileFilter>> FILTERSPLIT(std::string_view filterText);

}  // namespace vurn
