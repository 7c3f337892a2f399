#pragma once
// What the rest of the program calls of the source image strip (dialog 232, a window of its own
// that floats over the lower part of the screen, and the frame's button 1010 "Vis &AO").
//
//   AO_STRIP_SUB(frame, 1010, CLICKED)       show the current record's image, or hide the strip
//   strip.StripShown = false; AO_STRIP_SUB(frame, 1010, CLICKED)     reload after a new file
//   AO_STRIP()                               render at the stored position, zoom and gamma
//   AO_KEY(store, ...)                       the strip's Ctrl keys, from the key filter
//   NEXT_AO(store, '+', ...)                 the record's image reference to the next scan
//
// The strip's state is ImageStripState (image_strip_state.h). The entry window, below the strip,
// reaches it through the RecordImageView of entry/entry_partner.h that StripRecordImageView gives.
#include <string>
#include <string_view>

#include "entry/entry_partner.h"
#include "imagestrip/image_strip_state.h"
#include "platform/dialog_layer.h"
#include "platform/message_loop.h"

namespace vurn {

void AO_STRIP_SUB(DialogRecord& dialog, int controlId, int eventKind);
void AO_STRIP();
void RESIZE_AO_STRIP();
// Arms the strip's redraw timer: the picture is copied to the screen 100 ms later (the latest
// arming wins).
void armStripRedraw();

// The strip's Ctrl keys while it is shown; true when the key was one of them (it is consumed).
bool AO_KEY(StoreState& store, const MessageRecord& message, int field, int group, std::string& workText, bool& handled);
// Steps the image reference in field `field` of group `group` ('+' next, '-' previous; any other
// direction does nothing), writes it into the field when the file exists, and reloads the strip
// when it is shown. When it does not exist, the shown strip tells so and keeps its page.
// workText receives the path tried last. A reference relative to the image root
// ("./b1/IMG0002.jpg") is looked for under the root and stays relative in the field. A
// reference written into a record being edited leaves it modified in the store.
void NEXT_AO(StoreState& store, char direction, int field, int group, std::string& workText, bool& handled);

// "Jeg kan ikke finde billedfilen: <path>".
void warnImageFileMissing(std::string_view path);

// The strip moves out of the way of the field that just took the focus: when they overlap
// vertically, 20 pixels below the field when the field lies in the upper half of the screen,
// else 20 pixels above it.
void keepStripClearOf(WindowHandle focused);

// The mouse filter's part for the strip. stripWheel: a wheel turn while the strip is shown
// scrolls the picture (Shift: sideways, walking a pinned lens first), or with Ctrl moves the
// strip window; a turn that scrolls the picture leaves the current record, when it is being
// edited, modified in the store (its image position follows the picture); true: the turn is
// consumed. stripMouse: the mouse over the strip's window moves, pins and frees the lens; true
// when the message was the strip's (it goes on all the same).
bool stripWheel(StoreState& store, const MessageRecord& message);
bool stripMouse(const MessageRecord& message);

// The strip's side of the entry window's view of it; the start-up installs one for the run.
class StripRecordImageView final : public RecordImageView {
public:
    void followRecordImage() override;
};

}  // namespace vurn
