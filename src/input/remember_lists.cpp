#include "input/remember_lists.h"

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "input/input_state.h"

namespace vurn {

bool rememberText(RememberList& list, std::string_view text) {
    if (trimRight(text).size() < 2) return false;
    const std::string entry = fixedWidth(text, kRememberEntryWidth);
    std::size_t place = kRememberEntries - 1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (isBlank(list[i]) || list[i] == entry) {
            place = i;
            break;
        }
    }
    for (std::size_t j = place; j > 0; --j) list[j] = list[j - 1];
    list[0] = entry;
    return true;
}

void REMEMBER_IT(int listNumber, std::string_view text) {
    if (trimRight(text).size() < 2) return;
    if (!RememberListSet::inRange(listNumber)) {
        WARN("Remember_it - index error on nrlist");
        return;
    }
    InputState& input = installed<InputState>();
    if (rememberText(input.RememberLists.at(listNumber), text)) input.NamesChanged = true;
}

}  // namespace vurn
