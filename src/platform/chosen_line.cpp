/*
 * Asks for the entry count, then the selection, then the text.
 */
#include "platform/chosen_line.h"

#include "core/text.h"

namespace vurn {

ChosenLine chosenListLine(DialogRecord& dialog, int listId, std::size_t width) {
    int count = 0;
    int index = 0;
    DLGGETNUMBER(dialog, listId, count, ITEMCOUNT);
    if (count == 1) {
        index = 1;
    } else {
        DLGGETNUMBER(dialog, listId, index, SELECTION);
    }
    std::string line;
    // A failed read clears the index too, so index 0 and blanks go together.
    if (index <= 0 || !DLGGETTEXT(dialog, listId, line, index)) index = 0;
    return {index, fixedWidth(index > 0 ? line : std::string(), width)};
}

}  // namespace vurn
