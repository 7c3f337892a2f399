#include "core/file_filter.h"

#include "core/text.h"

namespace vurn {

std::optional<std::vector<FileFilter>> FILTERSPLIT(std::string_view filterText) {
    std::string_view rest = trimRight(filterText);
    if (rest.size() < 2 || rest.substr(rest.size() - 2) != "||") return std::nullopt;
    rest.remove_suffix(1);  // the final "|" ends the list; every part now ends with "|"
    std::vector<std::string> parts;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        parts.emplace_back(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    if (parts.size() % 2 != 0) return std::nullopt;
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

}  // namespace vurn
