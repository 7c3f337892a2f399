#pragma once
// The Prompter of the programs: real message boxes, on top of every window, that the calling
// routine waits for. While a box is open the input filters stay silent (ModalScope).
#include "core/message_boxes.h"

namespace vurn {

class QtPrompter : public Prompter {
public:
    BoxAnswer show(BoxKind kind, const std::string& text) override;
};

}  // namespace vurn
