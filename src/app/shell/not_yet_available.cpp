#include "app/shell/not_yet_available.h"

#include "core/message_boxes.h"
#include "core/text.h"

namespace vurn {

std::string shownCaption(std::string_view caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return std::string(trim(shown));
}

void commandNotYetAvailable(DialogRecord& dialog, int controlId, int eventKind) {
    if (eventKind != CLICKED) return;
    std::string caption;
    DLGGETTEXT(dialog, controlId, caption);
    const std::string name = shownCaption(caption);
    TELL((name.empty() ? std::string("Funktionen") : "\"" + name + "\"") +
         " er endnu ikke tilg\xE6ngelig i denne version");
}

}  // namespace vurn
