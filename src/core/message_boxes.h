#pragma once
// The six message boxes every routine uses to warn, inform and ask. Each call stands alone and
// returns only after the user has answered. The boxes go through a replaceable Prompter: the
// programs install one that shows real boxes; tests install one that records every text and
// answers from a script. With no prompter installed (a pure library used on its own) every box
// counts as not shown: OK for WARNC, No for the questions, "Cancel" for ASK_YNC.
//
//   WARN("Manglende obligatoriske data - felt nr. 3");          // "Advarsel", OK
//   if (ASK_YN2("Skal posten slettes?")) ...                      // default No
#include <string>
#include <string_view>

namespace vurn {

enum class BoxKind { Warn, WarnCancel, Tell, AskYesNo, AskYesNoDefaultNo, AskYesNoCancel };

// The answers a box can give; NotShown stands for a box that could not be shown.
enum class BoxAnswer { Ok, Cancel, Yes, No, NotShown };

// The box's title (cp1252): "Advarsel", "Information" or "VURN bekræftelse".
const char* boxTitle(BoxKind kind);

class Prompter {
public:
    virtual ~Prompter() = default;
    // text: cp1252, trailing blanks already removed.
    virtual BoxAnswer show(BoxKind kind, const std::string& text) = 0;
};

// Installs the prompter every box goes through (nullptr: none). Returns the previous one.
Prompter* setPrompter(Prompter* prompter);

void WARN(std::string_view text);
// True when the box was left with Cancel (Esc and the close box count as Cancel).
bool WARNC(std::string_view text);
void TELL(std::string_view text);
bool ASK_YN(std::string_view text);
bool ASK_YN2(std::string_view text);
// "Yes", "No" or "Cancel" (anything but Yes and No, including a box that failed, is "Cancel").
std::string ASK_YNC(std::string_view text);

}  // namespace vurn
