#pragma once
// Where every window of the entry form goes: the layout arithmetic of the form build, as a pure
// function from the FormDefinition, the frame's client size and the window font size to
// rectangles. The window half (app/form_windows) only creates the windows at these places.
//
// Positions are pixels in the group's pane. A data group's pane lies in the tab host at (1, 1),
// (W - 2) x (H - 78); the documentation, import-documentation and user pages lie in the frame at
// (0, 0), W x (H - 32). Widths follow the frame's client width W: a field's right edge is
// W x its percentage / 100 - 10. Sizes follow the font size s (8 Normal, 10 Mellem, 12 Stor):
// row height H = 2s + 4, label width = the code's width x s / 8, input width = length x s.
//
// Worked example, s = 8, W = 800, a data group whose field 1 has the code "   1 120  50", field 2
// a blank code and field 3 "   2 100 100":
//   field 1: label at (20, 30), 120 x 20; input at x 140, at most up to the right edge 390
//   field 2: label at (20, 50), the same label width
//   field 3: the second column starts at 800 x 50 / 100 = 400: label at (410, 30), input at x 510
//
// Nothing is cut off or hidden: a label wider than its column moves its own input right by what
// it lacks, an input is never narrower than its characters in digits, a button never narrower
// than its caption, and an input gives up room so that the button right of it stays on the page.
//
// Layout errors in the codes do not stop the build: each is reported in `warnings` (the text of
// the warning box) and the field is placed as well as its code allows.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/form_definition.h"

namespace vurn {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const PixelRect&) const = default;
};

enum class FontWeight { Normal, Bold };

// Text widths in the form's fonts at the build's font size, in pixels.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int textWidth(std::string_view cp1252, FontWeight weight) const = 0;
};

// The window font size a build uses for a WinFontSize setting: the setting, kept within the
// sizes a form can be laid out in (a setting is only ever 8, 10 or 12 unless the stored value
// was changed by hand).
int usableFontSize(int winFontSize);

// The frame's client size and the window font size (WinFontSize) a build lays out for.
struct FormGeometry {
    int clientWidth = 0;   // W
    int clientHeight = 0;  // H
    int fontSize = 8;      // s
};

enum class InputKind {
    None,           // no input window: a "B" field, or a field hidden by "Invisible"
    Hidden,         // "usynlig": an edit that is never shown, so the field's value is kept
    Edit,           // single-line edit that scrolls sideways
    MultiLineEdit,  // multi-line edit that takes Return, with a vertical scroll bar
    Box,            // bordered read-only box, text on the left
    LinesBox,       // bordered read-only box of several lines from the top, each shown whole
    CentredBox,     // bordered read-only box, text centred
};

struct InputLayout {
    InputKind kind = InputKind::None;
    PixelRect rect;
    std::string text;   // the text the window starts with (" -ZRV-" for the ZRV box)
    int controlId = 0;  // the field control id, or 0 for the boxes that carry none
};

struct ButtonLayout {
    PixelRect rect;
    std::string caption;   // cp1252, without trailing blanks
    bool tabStop = false;  // reached with Tab (the "M" and "L" buttons, the link button)
};

// The windows of one field. x, y, inputX, rightEdgePercent and rowHeight are the first pass's
// bookkeeping, which later fields and the import pane read.
struct FieldLayout {
    int x = 0;
    int y = 0;
    int inputX = 0;
    int rightEdgePercent = 100;
    int rowHeight = 0;
    char letter = ' ';                      // the code letter left after the prefixes
    std::optional<PixelRect> heading;       // the heading line above the field
    std::string headingText;
    std::optional<PixelRect> label;
    std::string labelText;                  // cp1252, without trailing blanks
    bool labelBold = false;
    std::optional<PixelRect> frame;         // the black frame that closes at this field
    InputLayout input;
    std::optional<PixelRect> mark;          // the "*" of an obligatory field
    std::optional<ButtonLayout> button;
    char buttonKind = ' ';                  // 'E', 'L', 'A', 'B' or blank: what the button is for
};

struct GroupLayout {
    int group = 0;
    bool inTabHost = true;                  // a data group's pane (else a page of the frame)
    PixelRect pane;
    PixelRect title;                        // the group's title line, centred, title font
    std::string titleText;
    std::optional<ButtonLayout> linkButton; // hidden until the relayout shows it (id 1111)
    std::vector<FieldLayout> fields;        // fields[f - 1] is field f
    std::optional<PixelRect> endFrame;      // a frame still open after the last field
    int L1 = 0;                             // the two numbers of an "L" code
    int L2 = 0;
    std::string linkCaptionFromButton;      // a "B" caption, for a group whose link caption is blank
    std::vector<std::string> warnings;      // "Layout fejl i definitionsfilen - label:" + label

    const FieldLayout& field(int f) const { return fields.at(static_cast<std::size_t>(f - 1)); }
};


// Lays out one group. rightEdgeCarry is the current right-edge percentage, which a code with
// blank numbers takes over from the fields before it, across groups; it is 0 at the start of a
// build and carried from group to group in order.
GroupLayout layOutGroup(const FormDefinition& definition, int group, const FormGeometry& geometry,
                        const TextMeasurer& measurer, int& rightEdgeCarry);

// Lays out every group, 1 to groupCount, in order: what one build places.
std::vector<GroupLayout> layOutForm(const FormDefinition& definition, const FormGeometry& geometry,
                                    const TextMeasurer& measurer);

// The special pages: the documentation, import-documentation and user groups.
bool isSpecialGroup(const FormDefinition& definition, int group);

}  // namespace vurn
