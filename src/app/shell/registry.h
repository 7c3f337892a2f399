#pragma once
// READREGISTRY and WRITEREGISTRY: the user's settings (user_settings.h) between runs, in the
// settings file that stands for the registry key Software\PEXA\<program name>: an INI file
// PEXA/<program name>.ini under the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config). Each edition has its own file.
//
// The settings go to and come from the states that own them: the window font size and the stop
// flags (shell), the data folder, transcription number and user id (entry), the current record
// of each group (record store), the image strip's values, and the print font and margins.
#include <string>
#include <string_view>

namespace vurn {

// The key text: "Software\PEXA\" + the program name, 74 characters.
std::string registryKey(std::string_view programName);

// The settings file of a key: <config home>/PEXA/<program name>.ini, the config home taken from
// XDG_CONFIG_HOME when it is an absolute path, else from HOME + "/.config".
std::string settingsFilePath(std::string_view key);

// windowPlacement false: reads every value except "Window" (start-up, before the dialogs exist);
// values that cannot be used are named in the log. true: reads "Window" and places the frame
// with it (at the frame's INIT), moved onto the screens when it lies off them. No settings file
// (the first run): nothing changes and nothing is said.
void READREGISTRY(const std::string& key, bool windowPlacement);

// Writes every value (at a regular exit). A file that cannot be written is named in the log.
void WRITEREGISTRY(const std::string& key);

}  // namespace vurn
