#pragma once
// The icon a program names at start-up ("VURN_CENA"), from the pictures built into the program.
// It becomes every window's icon: the frame, its dialogs, the message boxes and the image strip.
#include <QIcon>
#include <string_view>

namespace vurn {

// The icon of the windows of both programs, the data-entry program and the inspection tool
// (resources/icons/VURN_CENA.png).
inline constexpr std::string_view kProgramIconName = "VURN_CENA";

// The named icon; a null icon when the program has no picture of that name.
QIcon programIcon(std::string_view iconName);

}  // namespace vurn
