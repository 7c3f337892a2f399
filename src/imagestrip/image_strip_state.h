#pragma once
// ImageStripState: the source image strip's state that the rest of the program sets or reads.
// The program makes one at start-up and installs it (core/installed_state.h); the start-up sets
// the strip's placement from the screen size.
//
// The image reference field of a record holds the image file's path, optionally a blank and the
// view position in unscaled pixels: "C:\scan\data\b1\IMG0012.jpg [12345,23456]". The position
// text the strip keeps is wide enough for any two numbers ("[" + 11 + "," + 11 + "]").
#include <string>

#include "core/text.h"
#include "imagestrip/strip_picture.h"

namespace vurn {

inline constexpr std::size_t kImagePathWidth = 260;
inline constexpr std::size_t kPositionTextWidth = 25;

// The magnifier's lens: 400 x 120 pixels of the image control around the point it magnifies,
// showing the unscaled picture under that point.
inline constexpr int kLensHalfWidth = 200;
inline constexpr int kLensHalfHeight = 60;

// The magnifier's lens, in pixels of the image control.
struct LensRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ImageStripState {
    bool StripShown = false;                            // the strip is shown with a loaded picture
    bool wheelScrolls = false;                          // the wheel-scroll option
    std::string loadedFile = fixedWidth("", kImagePathWidth);        // the file the strip has loaded
    std::string currentImageFile = fixedWidth("", kImagePathWidth);  // the current record's image file
    std::string positionText = fixedWidth("", kPositionTextWidth);   // "[x,y]", the stored view position
    std::string rememberedReference = fixedWidth("", kImagePathWidth);  // the image folder a blank reference
                                                                         // takes; the image pickers' proposal
    int referenceField = 0;                             // the current record's image-reference field (1..60)
    std::string AO_Root;                                // root folder of the source images (a setting)
    int zoomLevel = 5;                                  // 1..5: zoom 1/4, 1/3, 1/2, 3/4, 1/1 (a setting)
    int gamma = 50;                                     // gamma position 1..100 (a setting)
    std::string zoomText = fixedWidth("", 4);           // 4: the zoom label 1030 of dialog 232 (a setting)
    std::string gammaText = fixedWidth("", 4);          // 4: the gamma label 1031 of dialog 232 (a setting)
    int left = 0;                                       // the strip window's placement in screen pixels
    int top = 0;
    int width = 0;
    int height = 0;

    GreyPicture grey;                                   // G: the loaded picture, grey, made once per load
    GreyPicture rendered;                               // R: G zoomed through the gamma table
    ViewPosition shownPosition;                         // the last position read from a position text
    bool magnifierEnabled = false;                      // check box 1224 "Lup"
    bool magnifierActive = false;                       // the lens is drawn at the next redraw
    bool magnifierPinned = false;                       // the lens stays put when the mouse moves
    LensRectangle lens;                                 // the lens in pixels of the image control
    int mouseX = 0;                                     // the point the lens is centred on
    int mouseY = 0;
};

}  // namespace vurn
