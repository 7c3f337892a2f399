#pragma once
// A window handle as the state of every unit keeps it: a small integer that stands for a live
// widget of the platform layer (platform/window_handles.h turns it into the widget), so that
// Qt-free state can hold a window without knowing Qt. 0 is "no window".
//
//   WindowHandle LastFieldFocus = kNoWindow;   // no field window yet

namespace vurn {

using WindowHandle = int;
constexpr WindowHandle kNoWindow = 0;

}  // namespace vurn
