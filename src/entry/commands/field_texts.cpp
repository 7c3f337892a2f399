/*
 * Passes the commands' reads, writes and focus moves on to the installed EntryWindows, which must
 * be installed before any call; no text is kept here.
 */
#include "entry/commands/field_texts.h"

#include "core/installed_state.h"
#include "core/text.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/entry_windows.h"

namespace vurn {
namespace {

EntryWindows& windows() { return installed<EntryWindows>(); }

}  // namespace

std::string fieldText(int group, int field) { return windows().fieldText(group, field); }

std::vector<std::string> groupTexts(int group) {
    std::vector<std::string> texts;
    // Fields count from 1, the vector from 0: field 3 lands at [2].
    for (int f = 1; f <= fieldCountOf(group); ++f) texts.push_back(fieldText(group, f));
    return texts;
}

// The port shows a text as given, so trailing blanks, such as the padding of fixed-width values,
// are cut here.
void setFieldText(int group, int field, std::string_view text) { windows().setFieldText(group, field, trimRight(text)); }

std::string textAsShown(int group, int field, std::string_view value) {
    return windows().textAsShown(group, field, value);
}

void clearFieldTexts(int group) {
    for (int f = 1; f <= fieldCountOf(group); ++f) windows().setFieldText(group, f, "");
}

void focusField(int group, int field) { windows().focusField(group, field); }

std::pair<int, int> focusedField() { return windows().focusedField(); }

bool typedIntoField(int group, int field) { return windows().typedIntoField(group, field); }

}  // namespace vurn
