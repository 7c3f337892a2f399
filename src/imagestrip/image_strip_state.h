#pragma once
// ImageStripState: the source image strip's state that the rest of the program sets or reads.
// The program makes one at start-up and installs it (core/installed_state.h); the start-up sets
// the strip's placement from the screen size.
#include <string>

#include "core/text.h"

namespace vurn {

struct ImageStripState {
    bool StripShown = false;                            // the strip is shown
    bool wheelScrolls = false;                          // the wheel-scroll option
    std::string loadedFile = fixedWidth("", 260);       // 260: the file the strip has loaded
    std::string currentImageFile = fixedWidth("", 260);  // 260: the current record's image file
    std::string positionText = fixedWidth("", 12);      // 12: "[x,y]", the stored view position
    std::string rememberedReference = fixedWidth("", 260);  // 260: the image reference a blank one takes
    int referenceField = 0;                             // the current record's image-reference field (1..60)
    std::string AO_Root;                                // root folder of the source images (a setting)
    int zoomLevel = 5;                                  // 1..5: zoom 1/4, 1/3, 1/2, 3/4, 1/1 (a setting)
    int gamma = 50;                                     // gamma position 0..100 (a setting)
    std::string zoomText = fixedWidth("", 4);           // 4: the zoom label 1030 of dialog 232 (a setting)
    std::string gammaText = fixedWidth("", 4);          // 4: the gamma label 1031 of dialog 232 (a setting)
    int left = 0;                                       // the strip window's placement in screen pixels
    int top = 0;
    int width = 0;
    int height = 0;
};

}  // namespace vurn
