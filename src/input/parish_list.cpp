#include "entry/rules/parish_list.h"

#include "core/case_conversion.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kLineWidth = 200;
constexpr std::size_t kNameWidth = 60;
constexpr std::size_t kLabelWidth = 20;
constexpr std::size_t kValueWidth = 40;
constexpr std::size_t kMaxChoices = 100;

std::vector<std::string> splitAt(std::string_view line, char separator) {
    std::vector<std::string> items;
    std::size_t begin = 0;
    for (std::size_t end = line.find(separator); end != std::string_view::npos; end = line.find(separator, begin)) {
        items.emplace_back(line.substr(begin, end - begin));
        begin = end + 1;
    }
    items.emplace_back(line.substr(begin));
    return items;
}

// The first column of a row as it is compared: 60 characters, upper-cased.
std::string comparedName(const std::vector<std::string>& row) { return caps(fixedWidth(row.empty() ? "" : row[0], kNameWidth)); }

}  // namespace

ParishList parseParishList(std::string_view bytes) {
    ParishList list;
    char separator = '\t';
    bool headerRead = false;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find('\n', begin);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = line.substr(0, kLineWidth);
        if (!headerRead) {
            separator = line.find(';') != std::string_view::npos   ? ';'
                        : line.find(',') != std::string_view::npos ? ','
                                                                   : '\t';
            list.header = splitAt(line, separator);
            headerRead = true;
        } else if (!isBlank(line)) {
            list.rows.push_back(splitAt(line, separator));
        }
    }
    return list;
}

ParishColumns parishColumns(const std::vector<std::string>& header, std::size_t n) {
    ParishColumns columns;
    bool nameFound = false;
    bool typeFound = false;
    for (std::size_t k = 0; k < n; ++k) {
        std::string label = k < header.size() ? std::string(trimRight(std::string_view(header[k]).substr(0, kLabelWidth))) : "";
        if (label == "Sogn" || label == "Navn") {
            nameFound = true;
            label = "Sogn";
        } else if (label == "Sognekode" || label == "Kode") {
            columns.codeColumn = k;
            label = "Sognekode";
        } else if (label == "Type") {
            typeFound = true;
        }
        columns.labels.push_back(std::move(label));
    }
    const auto missing = [&](const char* name) {
        columns.warnings.push_back(std::string("Jeg savner feltet \"") + name + "\" i sognelisten");
    };
    if (!nameFound) missing("Sogn");
    if (!columns.codeColumn) missing("Sognekode");
    if (!typeFound) missing("Type");
    return columns;
}

std::string parishSearchName(std::string_view name) {
    std::string search = caps(fixedWidth(name, kNameWidth));
    for (std::size_t at = search.find('\xC5'); at != std::string::npos; at = search.find('\xC5', at + 2)) {
        search.replace(at, 1, "AA");
    }
    return fixedWidth(search, kNameWidth);
}

ParishMatches matchParishRows(const ParishList& list, const ParishColumns& columns, std::string_view searchName,
                              char placeKind, std::string_view parishCode) {
    ParishMatches matches;
    const std::string search = fixedWidth(searchName, kNameWidth);
    const std::string wanted(trimRight(search));
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
        const std::vector<std::string>& row = list.rows[r];
        const std::string name = comparedName(row);
        const bool townRow = name.find("(G)") != std::string::npos;
        const bool ofKind = townRow ? placeKind == 'G' : placeKind == 'S' || placeKind == 'B';
        if (!ofKind) continue;
        const bool match = startsWith(name, wanted) || name.find(" " + wanted) != std::string::npos ||
                           name.find("+" + wanted) != std::string::npos;
        if (!match) continue;
        if (matches.rows.size() < kMaxChoices) {
            matches.rows.push_back(r);
        } else {
            matches.rows.back() = r;
        }
        const bool confirmedByCode = name == search && columns.codeColumn && *columns.codeColumn < row.size() &&
                                     sameText(row[*columns.codeColumn], trimRight(parishCode));
        if (confirmedByCode) {
            matches.rows = {r};
            matches.confirmed = r;
            break;
        }
    }
    return matches;
}

std::vector<ParishAnswer> parishAnswers(const ParishColumns& columns, const std::vector<std::string>& row) {
    std::vector<ParishAnswer> answers;
    for (std::size_t k = 0; k < columns.labels.size(); ++k) {
        const std::string_view value = k < row.size() ? std::string_view(row[k]) : std::string_view();
        answers.push_back({columns.labels[k], std::string(trimRight(value.substr(0, kValueWidth)))});
    }
    return answers;
}

}  // namespace vurn
