#include "input/parish_list.h"

#include "core/case_conversion.h"
#include "core/text.h"
#include "input/line_reader.h"

namespace vurn {
namespace {

constexpr std::size_t kNameWidth = 60;
constexpr std::size_t kLabelWidth = 20;
constexpr std::size_t kValueWidth = 40;

std::vector<std::string_view> splitAt(std::string_view line, char separator) {
    std::vector<std::string_view> items;
    std::size_t begin = 0;
    for (std::size_t end = line.find(separator); end != std::string_view::npos; end = line.find(separator, begin)) {
        items.push_back(line.substr(begin, end - begin));
        begin = end + 1;
    }
    items.push_back(line.substr(begin));
    return items;
}

// The row as the choice list shows it: its first n separators turned into TABs.
std::string displayForm(std::string_view line, char separator, std::size_t n) {
    std::string shown(line);
    std::size_t turned = 0;
    for (std::size_t at = shown.find(separator); at != std::string::npos && turned < n; at = shown.find(separator, at + 1)) {
        shown[at] = '\t';
        ++turned;
    }
    return shown;
}

}  // namespace

char parishListSeparator(std::string_view header) {
    if (header.find(';') != std::string_view::npos) return ';';
    if (header.find(',') != std::string_view::npos) return ',';
    return '\t';
}

ParishColumns parishColumns(std::string_view header, std::size_t n) {
    ParishColumns columns;
    const std::vector<std::string_view> items = splitAt(header, parishListSeparator(header));
    bool nameFound = false;
    bool typeFound = false;
    for (std::size_t k = 0; k < n; ++k) {
        std::string label = k < items.size() ? std::string(trimRight(items[k].substr(0, kLabelWidth))) : "";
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

ParishSearchResult searchParishList(std::istream& list, const ParishSearch& search) {
    ParishSearchResult result;
    LineReader lines(list, kParishLineWidth);
    std::string line;
    result.headerRead = lines.next(line);
    const char separator = parishListSeparator(line);
    result.columns = parishColumns(line, search.pairs);
    if (!result.columns.warnings.empty()) {
        result.readFailed = lines.readFailed();
        return result;
    }
    const std::string searchName = parishSearchName(search.name);
    const std::string wanted(trimRight(searchName));
    while (lines.next(line)) {
        if (isBlank(line)) continue;
        const std::size_t firstSeparator = line.find(separator);
        const std::string name =
            caps(fixedWidth(firstSeparator == std::string::npos ? "" : line.substr(0, firstSeparator), kNameWidth));
        const bool streetRow = name.find("(G)") != std::string::npos;
        const bool ofKind = streetRow ? search.placeKind == 'G' : search.placeKind == 'S' || search.placeKind == 'B';
        if (!ofKind) continue;
        const bool match = startsWith(name, wanted) || name.find(" " + wanted) != std::string::npos ||
                           name.find("+" + wanted) != std::string::npos;
        if (!match) continue;
        std::string shown = displayForm(line, separator, search.pairs);
        if (result.choiceLines.size() < kMaxParishChoices) {
            result.choiceLines.push_back(std::move(shown));
        } else {
            result.choiceLines.back() = std::move(shown);
        }
        if (name != searchName) continue;
        const std::vector<std::string_view> items = splitAt(line, separator);
        const std::size_t code = *result.columns.codeColumn;
        if (code < items.size() && sameText(items[code], search.parishCode)) {
            result.choiceLines = {result.choiceLines.back()};
            result.confirmed = true;
            break;
        }
    }
    result.readFailed = lines.readFailed();
    return result;
}

std::vector<ParishAnswer> parishAnswers(const std::vector<std::string>& labels, std::string_view choiceLine) {
    std::vector<ParishAnswer> answers;
    std::string_view rest = choiceLine;
    bool ended = false;
    for (const std::string& label : labels) {
        std::string_view value;
        if (!ended) {
            const std::size_t tab = rest.find('\t');
            value = rest.substr(0, tab);
            if (tab == std::string_view::npos) {
                ended = true;
            } else {
                rest.remove_prefix(tab + 1);
            }
        }
        answers.push_back({label, std::string(trimRight(value.substr(0, kValueWidth)))});
    }
    return answers;
}

}  // namespace vurn
