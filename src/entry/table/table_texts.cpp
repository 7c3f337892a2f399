/*
 * Turns labels, marks and field numbers into the strings the table and its chooser show, and a
 * chooser entry back into its field number. No function keeps state between calls. chooserEntry
 * and chooserEntryField share one layout, so a change to it must be made in both.
 */
#include "entry/table/table_texts.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/text.h"

namespace vurn {

std::vector<std::string> tableHeadings(const std::vector<std::string>& labels) {
    std::vector<std::string> headings;
    std::string prefix;
    for (const std::string& label : labels) {
        std::string heading = fixedWidth(label, 80);
        std::size_t p = heading.find(';');
        if (p == std::string::npos) p = heading.find(':');
        const std::size_t lastNonBlank = trimRight(heading).size();
        // A separator at the very end starts no prefix: in "Navn;" p is 4 and the trimmed length
        // 5, so 5 < 5 fails, the label stays whole and the run ends.
        if (p != std::string::npos && p + 1 < lastNonBlank) {
            const std::string head = heading.substr(0, p + 1);
            if (head == prefix) {
                heading = heading.substr(p + 1);
            } else {
                prefix = head;
            }
        } else {
            prefix.clear();
        }
        headings.emplace_back(trim(heading));
    }
    return headings;
}

std::string rangeMark(int row, int from, int to) {
    // The marks may be set in either order: from 5 and to 2 give lo 2 and hi 5, so row 2 gets the
    // upper end, 3 and 4 the bar, 5 the lower end.
    if (from > 0 && to > 0) {
        const int lo = std::min(from, to);
        const int hi = std::max(from, to);
        if (row < lo || row > hi) return "";
        if (lo == hi) return "<-->";
        if (row == lo) return "/|\\";
        if (row == hi) return "\\|/";
        return "  |";
    }
    if (from > 0 && row == from) return "herfra";
    if (to > 0 && row == to) return "hertil";
    return "";
}

std::string runNumberText(int nrX) {
    const std::string text = decimal(nrX);
    return std::string(text.size() < 2 ? 2 - text.size() : 0, ' ') + text;
}

std::string chooserEntry(int field, const std::string& label) {
    const std::string number = decimal(field);
    return std::string(number.size() < 2 ? 2 - number.size() : 0, ' ') + number + " " + fixedWidth(label, 80);
}

int chooserEntryField(const std::string& entry, const std::vector<std::string>& labels) {
    if (entry.size() < 3) return 0;
    const std::optional<std::int32_t> n = readInteger(entry.substr(0, 2));
    if (!n || *n < 1 || *n > static_cast<int>(labels.size())) return 0;
    const std::string_view rest = std::string_view(entry).substr(3);
    // Field numbers count from 1, so an entry "12 Navn" is checked against labels[11].
    return trimRight(rest) == trimRight(labels[static_cast<std::size_t>(*n - 1)]) ? *n : 0;
}

}  // namespace vurn
