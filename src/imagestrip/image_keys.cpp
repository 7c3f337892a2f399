// The strip's keys, with Ctrl, while it is shown (AO_KEY), and the stepping of the record's
// image reference to the next or previous scan file (NEXT_AO):
//
//   Ctrl+       without Shift                 with Shift
//   + / -       the next / previous scan file (the main keyboard's keys)
//   Left/Right  scroll 100 pixels             half a page
//   Up/Down     scroll 25 pixels              half a page
//   L           the magnifier on or off, its lens in the middle of the picture
//   R           redraw
//   G           darker: gamma - 10 (to 1)     lighter: gamma + 10 (to 99)
//   Z           zoom in one level (to 100%)   zoom out one level (to 25%)
// The focus goes back to the field the key came from (but for Ctrl+L).
#include <QWidget>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "dialogs/d101.h"
#include "dialogs/d232.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/entry_partner.h"
#include "imagestrip/image_paths.h"
#include "imagestrip/image_step.h"
#include "imagestrip/image_strip_services.h"
#include "imagestrip/image_strip_state.h"

namespace vurn {
namespace {


namespace vk {
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Plus = 0xBB, Minus = 0xBD;
}  // namespace vk

constexpr int kHorizontalStep = 200;
constexpr int kVerticalStep = 50;
constexpr int kGammaStep = 10;

ImageStripState& strip() { return installed<ImageStripState>(); }
DialogRecord& stripDialog() { return shellState().dialogs.imageStrip; }

int number(int controlId, int selector = POSITION) {
    int value = 0;
    DLGGETNUMBER(stripDialog(), controlId, value, selector);
    return value;
}

// The bar moved by the step (the bar keeps it in its range), then scrolled as if the user moved it.
void scrollBy(int bar, int step) {
    DLGSETNUMBER(stripDialog(), bar, number(bar) + step, POSITION);
    AO_STRIP_SUB(stripDialog(), bar, CLICKED);
}

void toggleMagnifier(QSize picture) {
    ImageStripState& s = strip();
    if (s.magnifierEnabled) {
        s.magnifierEnabled = s.magnifierActive = s.magnifierPinned = false;
        DLGSETFLAG(stripDialog(), dlg232::Lup, false);
        AO_STRIP_SUB(stripDialog(), dlg232::Lup, CLICKED);
        DLGSETTEXT(stripDialog(), dlg232::Lup, "Lup");
        return;
    }
    s.magnifierEnabled = s.magnifierActive = s.magnifierPinned = true;
    DLGSETFLAG(stripDialog(), dlg232::Lup, true);
    s.mouseX = picture.width() / 2;
    s.mouseY = picture.height() / 2;
    s.lens = {s.mouseX - kLensHalfWidth, s.mouseY - kLensHalfHeight, s.mouseX + kLensHalfWidth, s.mouseY + kLensHalfHeight};
    DLGSETTEXT(stripDialog(), dlg232::Lup, "Lup*");
    armStripRedraw();
}

}  // namespace

bool AO_KEY(StoreState& store, const MessageRecord& message, int /*field*/, int /*group*/, std::string& workText, bool& handled) {
    const WindowHandle focus = focusWindow();
    ImageStripState& s = strip();
    bool enabled = false;
    DLGGETFLAG(stripDialog(), dlg232::Lup, enabled);
    s.magnifierEnabled = enabled;
    const RoutedKeyState& keys = routedKeyState();
    if (!keys.control) return false;
    const bool shift = keys.shift;
    const QWidget* picture = dialogControl(stripDialog(), dlg232::Picture);
    const QSize page = picture == nullptr ? QSize() : picture->size();
    switch (static_cast<int>(message.wParam)) {
        case vk::Plus:
        case vk::Minus:
            NEXT_AO(store, message.wParam == vk::Plus ? '+' : '-', s.referenceField, entryState().currentGroup, workText, handled);
            break;
        case vk::Left: scrollBy(dlg232::HorizontalBar, -(shift ? page.width() : kHorizontalStep) / 2); break;
        case vk::Right: scrollBy(dlg232::HorizontalBar, (shift ? page.width() : kHorizontalStep) / 2); break;
        case vk::Up: scrollBy(dlg232::VerticalBar, -(shift ? page.height() : kVerticalStep) / 2); break;
        case vk::Down: scrollBy(dlg232::VerticalBar, (shift ? page.height() : kVerticalStep) / 2); break;
        case 'L': toggleMagnifier(page); return true;
        case 'R': AO_STRIP_SUB(stripDialog(), dlg232::Redraw, CLICKED); break;
        case 'G': {
            const int gamma = shift ? std::min(number(dlg232::GammaSlider) + kGammaStep, 99) : std::max(number(dlg232::GammaSlider) - kGammaStep, 1);
            DLGSETNUMBER(stripDialog(), dlg232::GammaSlider, gamma, POSITION);
            AO_STRIP_SUB(stripDialog(), dlg232::GammaSlider, CHANGE);
            break;
        }
        case 'Z': {
            const int level = shift ? std::max(number(dlg232::ZoomSlider) - 1, 1) : std::min(number(dlg232::ZoomSlider) + 1, 5);
            DLGSETNUMBER(stripDialog(), dlg232::ZoomSlider, level, POSITION);
            AO_STRIP();
            break;
        }
        default: return false;
    }
    setFocus(focus);
    return true;
}

void NEXT_AO(StoreState& store, char direction, int field, int group, std::string& workText, bool& handled) {
    if (direction != '+' && direction != '-') return;
    if (group < 1 || field < 1 || field > fieldCountOf(group)) return;
    ImageStripState& s = strip();
    const ReferenceAndPosition text = splitReferenceText(fieldText(group, field).substr(0, kImagePathWidth));
    if (!text.position.empty()) s.positionText = fixedWidth(text.position, kPositionTextWidth);
    // the file a reference names, found as the strip finds it ("./b1/IMG0002.jpg" under the image root)
    const auto fileOf = [&s](const std::string& reference) {
        return fixedWidth(rootedImageReference(reference, s.AO_Root), kImagePathWidth);
    };
    const ImageStepResult step = stepImageReference(
        text.reference, direction, [&](const std::string& path) { return resolveImagePath(fileOf(path)).has_value(); });
    workText = fixedWidth(step.lastTried, kImagePathWidth);
    handled = true;
    if (!step.exists) {
        // The field keeps its reference and the strip the page it names: the user hears which
        // file is missing, and "-" or "Skjul AO" then does what it says.
        if (s.StripShown) warnImageFileMissing(fileOf(step.lastTried));
        s.currentImageFile = fileOf(text.reference);
        setupNavigation(store, group);
        return;
    }
    const std::string position(trimRight(s.positionText));
    setFieldText(group, field, position.empty() ? step.lastTried : step.lastTried + " " + position);
    if (entryState().EditMode.at(group) != RecordMode::browse) store.cursors.at(group).modified = true;
    s.currentImageFile = fileOf(step.lastTried);
    if (s.StripShown) {
        s.StripShown = false;
        AO_STRIP_SUB(shellState().dialogs.frame, dlg101::VisAO, CLICKED);
    }
    setupNavigation(store, group);  // "Vis &AO" is offered once the record names a scan
}

}  // namespace vurn
