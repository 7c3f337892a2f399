#pragma once
// Message boxes for a run without a screen (Qt's offscreen or minimal platform, as on a build
// server): nobody could see or answer a box, and a box would wait for ever. Each box writes its
// title and text to standard error instead and counts as not shown (OK, No, "Cancel").
#include "core/message_boxes.h"

namespace vurn {

// True when the program runs on a platform that shows nothing to anyone.
bool runsWithoutScreen();

class HeadlessPrompter : public Prompter {
public:
    BoxAnswer show(BoxKind kind, const std::string& text) override;
};

// The text as a line of standard error: the title, ": ", the text in UTF-8 on one line.
void writeBoxToStandardError(const std::string& title, const std::string& text);

}  // namespace vurn
