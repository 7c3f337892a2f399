#include "entry/editing/edit_modes.h"

namespace vurn {

bool isBrowsing(char mode) { return mode == ' ' || mode == 'K'; }

SaveKind saveKindOf(char mode) {
    switch (mode) {
        case 'A':
        case 'n':
            return SaveKind::append;
        case 'I':
        case 'J':
        case 'a':
            return SaveKind::insertBefore;
        case 'i':
            return SaveKind::insertChildBefore;
        default:
            return SaveKind::overwrite;
    }
}

char modeAfterSave(char mode) {
    switch (mode) {
        case 'K':
        case 'A':
        case 'a':
            return mode;
        case 'n':
            return 'a';
        default:
            return ' ';
    }
}

NavigationRow navigationRow(const NavigationInputs& in) {
    NavigationRow row;
    const int g = in.group;
    const bool dataGroup = g >= 1 && g <= in.dataGroups;
    row.groupButtonsShown = g > 1 && dataGroup;
    if (g <= 0 || g == in.importDocumentationGroup) return row;
    row.recordButtonsShown = true;
    row.browsing = isBrowsing(in.mode);
    const bool b = row.browsing;
    row.first = b && in.seq > 1;
    row.last = b && in.seq < in.count;
    row.insert = b && in.count > 0 && g > 1 && dataGroup;
    row.remove = b && in.count > 0 && g > 1;
    row.add = b && g > 1;
    row.change = b && in.count > 0;
    row.save = in.mode != ' ' || g == in.documentationGroup || g == in.userGroup;
    row.table = b && in.count > 0;
    row.number = b;
    return row;
}

}  // namespace vurn
