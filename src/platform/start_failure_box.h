#pragma once
// The box that ends a failed start of either program: the text (the program's own, such as
// "Programmet VURN kunne ikke startes"), the title "Fejl" and one OK button, owned by the
// program's main window when there is one. On a platform without a screen (offscreen) it is a
// line on standard error: "Fejl: Programmet VURN kunne ikke startes".
#include <string>

class QWidget;

namespace vurn {

inline constexpr const char* kStartFailureTitle = "Fejl";

void showStartFailureBox(const std::string& text, QWidget* owner = nullptr);

}  // namespace vurn
