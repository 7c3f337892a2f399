#pragma once
// Message boxes for a run without a screen (Qt's offscreen or minimal platform, as on a build
// server): nobody could see or answer a box, and a box would wait for ever. Each box writes its
// title and text to standard error instead and counts as not shown (OK, No, "Cancel").
// A run on such a platform with an input device plugin named in QT_QPA_GENERIC_PLUGINS has
// somebody at the keys (a scripted session drives it), so its boxes are real ones.
#include "core/message_boxes.h"

namespace vurn {

// True when the program runs on a platform that shows nothing to anyone and no input device
// plugin gives anybody the keys.
bool runsWithoutScreen();

class HeadlessPrompter : public Prompter {
public:
    BoxAnswer show(BoxKind kind, const std::string& text) override;
};

// The text as a line of standard error: the title, ": ", the text in UTF-8 on one line.
void writeBoxToStandardError(const std::string& title, const std::string& text);

}  // namespace vurn
