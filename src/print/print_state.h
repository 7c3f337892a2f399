#pragma once
// PrintState: the printing choices kept between runs in the settings. The program makes one at
// start-up and installs it (core/installed_state.h).
#include <array>
#include <string>

#include "app/shell/user_settings.h"

namespace vurn {

struct PrintState {
    std::string FontName = kDefaultFontName;          // 32: the print font's family
    std::string FontSize = kDefaultFontSize;          // 6: the print font size as text
    std::array<double, 4> Margins = kDefaultMargins;  // cm: left, right, top, bottom
};

}  // namespace vurn
