#include "entry/editing/edit_modes.h"

namespace vurn {

bool isBrowsing(RecordMode mode) { return mode == RecordMode::browse || mode == RecordMode::proofBrowse; }

SaveKind saveKindOf(RecordMode mode) {
    switch (mode) {
        case RecordMode::append:
        case RecordMode::firstChild:
            return SaveKind::append;
        case RecordMode::insert:
        case RecordMode::proofInsert:
        case RecordMode::appendChild:
            return SaveKind::insertBefore;
        case RecordMode::insertChild:
            return SaveKind::insertChildBefore;
        default:
            return SaveKind::overwrite;
    }
}

RecordMode modeAfterSave(RecordMode mode) {
    switch (mode) {
        case RecordMode::proofBrowse:
        case RecordMode::append:
        case RecordMode::appendChild:
            return mode;
        case RecordMode::firstChild:
            return RecordMode::appendChild;
        default:
            return RecordMode::browse;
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
    // A file only shown offers no command that writes: each would end in a refusal.
    const bool w = in.writable;
    row.insert = w && b && in.count > 0 && g > 1 && dataGroup;
    row.remove = w && b && in.count > 0 && g > 1;
    row.add = w && b && g > 1;
    row.change = w && b && in.count > 0;
    row.save = (w && in.mode != RecordMode::browse) || g == in.documentationGroup || g == in.userGroup;
    row.table = b && in.count > 0;
    row.number = b;
    return row;
}

}  // namespace vurn
