#pragma once
// The main frame (dialog 101): its own callback and the one-time initialisation after every
// dialog exists.
#include "platform/dialog_layer.h"

namespace vurn {

// INIT: the frame's window and rectangle are kept, FrameReady is false, and the frame is placed
// as it was when the program last ended (READREGISTRY with the window placement). SIZECHANGE:
// the relayout, once VURN_INIT has finished (FrameReady). DESTROY: the message loop ends.
// INIT runs before any other window exists, so it touches no other dialog.
void VURN_SUB(DialogRecord& dialog, int controlId, int eventKind);

// Version texts and caption, the start values of the run, the project setup, the print margins'
// spins, the screen size and the image strip's start placement; FrameReady becomes true.
void VURN_INIT(DialogRecord& frame);

}  // namespace vurn
