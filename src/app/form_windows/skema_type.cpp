/*
 * Applies the form type chosen from the description to the caller's buffers, then gives each
 * chosen label its text through setFieldLabel, which also keeps texts for windows not yet built.
 */
#include "app/form_windows/skema_type.h"

#include "app/form/form_type.h"
#include "core/text.h"
#include "platform/window_handles.h"

namespace vurn {

void SKEMA_TYPE(std::string& description, std::string& bookKind, std::string& wordList, char& parishLookupLetter,
                std::int32_t& ioStatusWord, const FormDefinition& definition, FormWindows& windows) {
    // Blanks replace the NUL and everything after it, so the buffer keeps its length.
    if (const std::size_t nul = description.find('\0'); nul != std::string::npos) {
        description.replace(nul, std::string::npos, description.size() - nul, ' ');
    }
    const FormTypeChoice choice = chooseFormType(description, wordList);
    if (!choice.described) return;
    bookKind = choice.bookKind;
    if (choice.clearWordList) wordList = fixedWidth("", wordList.size());
    if (startsWith(description, "CEN-1")) ioStatusWord = choice.censusYearUnreadable ? 1 : 0;
    const FormTypeLabels labels = chooseLabels(definition, choice.formIndex);
    for (const LabelChoice& label : labels.labels) {
        setFieldLabel(windows, label.group, label.field, label.text);
    }
    // Zero means no letter was chosen, and the caller's earlier letter stays.
    if (labels.parishLookupLetter != 0) parishLookupLetter = labels.parishLookupLetter;
}

}  // namespace vurn
