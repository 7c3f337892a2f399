#include "core/message_boxes.h"

#include "core/text.h"

namespace vurn {
namespace {

Prompter* g_prompter = nullptr;

BoxAnswer ask(BoxKind kind, std::string_view text) {
    if (g_prompter == nullptr) return BoxAnswer::NotShown;
    return g_prompter->show(kind, std::string(trimRight(text)));
}

}  // namespace

const char* boxTitle(BoxKind kind) {
    switch (kind) {
        case BoxKind::Warn:
        case BoxKind::WarnCancel:
            return "Advarsel";
        case BoxKind::Tell:
            return "Information";
        case BoxKind::AskYesNo:
        case BoxKind::AskYesNoDefaultNo:
        case BoxKind::AskYesNoCancel:
            break;
    }
    return "VURN bekr\xE6" "ftelse";
}

Prompter* setPrompter(Prompter* prompter) {
    Prompter* previous = g_prompter;
    g_prompter = prompter;
    return previous;
}

void WARN(std::string_view text) { ask(BoxKind::Warn, text); }

bool WARNC(std::string_view text) { return ask(BoxKind::WarnCancel, text) == BoxAnswer::Cancel; }

void TELL(std::string_view text) { ask(BoxKind::Tell, text); }

bool ASK_YN(std::string_view text) { return ask(BoxKind::AskYesNo, text) == BoxAnswer::Yes; }

bool ASK_YN2(std::string_view text) { return ask(BoxKind::AskYesNoDefaultNo, text) == BoxAnswer::Yes; }

std::string ASK_YNC(std::string_view text) {
    switch (ask(BoxKind::AskYesNoCancel, text)) {
        case BoxAnswer::Yes:
            return "Yes";
        case BoxAnswer::No:
            return "No";
        default:
            return "Cancel";
    }
}

}  // namespace vurn
