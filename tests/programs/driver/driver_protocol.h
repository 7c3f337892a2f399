#pragma once
// The words of the driver protocol: a scripted session (a test, the screenshot tool) talks to
// the input-device plugin inside a running program over a local socket, one compact JSON object
// a line each way. Every command gets one reply: {"ok":true,...} or {"ok":false,"error":"..."}.
//
//   {"do":"key","keys":"Alt+G"}                 keys as a person presses them (QKeySequence text)
//   {"do":"type","text":"Hans Jensen"}          characters into whatever has the focus
//   {"do":"click","control":"c1059"}            a left click on a control of the front window
//   {"do":"click","control":"c1006","item":"1801"}   ... on the tab, list row or box button
//   {"do":"click","control":"c1157","item":"Navn","double":true}   a double click on the row
//   {"do":"state"}                              the front window, an open modal window, the focus
//   {"do":"read","control":"c1030"}             a control's text, state and items
//   {"do":"shot","file":"/tmp/a.png"}           the part of the screen the program's windows
//                                               cover (or "window": one window) as a PNG
//   {"do":"buttons"}                            the buttons a person can press in the front window
//
// A control is named by its object name ("c<id>" in dialogs, "d<id>" for a dialog window); a
// box button by its text without the '&'. Input commands are answered before they are
// delivered, because a key may open a modal window that only returns when it is answered; the
// next command is then served by that window's loop.
#include <QLatin1StringView>

namespace vurn::driver {

// The key of the plugin in QT_QPA_GENERIC_PLUGINS ("vurndriver:<socket path>").
inline constexpr QLatin1StringView kPluginKey{"vurndriver"};

inline constexpr QLatin1StringView kDo{"do"};
inline constexpr QLatin1StringView kKey{"key"};
inline constexpr QLatin1StringView kType{"type"};
inline constexpr QLatin1StringView kClick{"click"};
inline constexpr QLatin1StringView kState{"state"};
inline constexpr QLatin1StringView kRead{"read"};
inline constexpr QLatin1StringView kShot{"shot"};
inline constexpr QLatin1StringView kButtons{"buttons"};

}  // namespace vurn::driver
