#include "app/help/help_window_text.h"

namespace vurn {
namespace {

constexpr std::size_t kTitleWidth = 100;

// Turns each \n into a carriage return, the text keeping its width. With stopAtQuotedExample,
// the turning stops at the \n that stands inside the first "\n" of the text.
std::string withLineBreaks(std::string text, bool stopAtQuotedExample) {
    while (true) {
        const std::size_t breakAt = text.find("\\n");
        if (breakAt == std::string::npos) break;
        if (stopAtQuotedExample) {
            const std::size_t example = text.find("\"\\n\"");
            if (example != std::string::npos && example + 1 == breakAt) break;
        }
        text.replace(breakAt, 2, "\r");
        text.push_back(' ');
    }
    return std::string(trimRight(text));
}

}  // namespace

HelpWindowText helpWindowText(const HelpStore& store, const FormDefinition& definition, int field, int group) {
    const HelpEntry& entry = HelpStore::inRange(field, group) ? store.entry(field, group) : HelpStore::blankEntry();
    HelpWindowText shown;
    shown.fieldText = withLineBreaks(entry.text, false);

    const int lastReference = std::min(store.ReferenceCount, kHelpEntries - 1);
    for (int i = 1; i <= lastReference && HelpStore::inRange(i, store.ReferenceSection); ++i) {
        const HelpEntry& reference = store.entry(i, store.ReferenceSection);
        if (sameText(reference.key, entry.key)) {
            shown.referenceText = withLineBreaks(reference.text, true);
            break;
        }
    }

    std::string title;
    if (group >= 1) {
        const bool hasLabel = group <= kMaxGroups && field >= 1 && field <= kMaxFields;
        title = "Hj\xE6" "lp vedr. " + (hasLabel ? definition.field(group, field).label : std::string());
    } else if (field >= 2) {
        title = "Hj\xE6" "lp vedr. " + (HelpStore::inRange(field, 0) ? store.entry(field, 0).key : std::string());
    } else {
        title = "Generelt vedr. indtastningsprogrammet";
    }
    shown.title = std::string(trimRight(fixedWidth(title, kTitleWidth)));
    return shown;
}

}  // namespace vurn
