#pragma once
// UserSettings: the per-user settings of an edition, kept between runs in the settings file
// (the "registry" key Software\PEXA\<program name>). This is the settings' exchange form:
// READREGISTRY reads the stored values into one of these and hands each setting to the state
// that owns it; WRITEREGISTRY gathers them from their owners and stores them. Every value keeps
// the name and the text format it always had:
//
//   WinFontSize     "08 "                     two digits and a blank
//   Data_Path       "/home/anna/vurn/"        trimmed texts: Data_Path, AO_Root, AO_Zoom_pct,
//   AO_Zoom         "3"                       AO_Gamma_value, Doc_ID, User_ID, FontName, FontSize
//   AO_Gamma        "50 "                     the number in 3 characters, blanks after it
//   Margins         "   2.0   1.0   1.0   1.0"  four numbers, each in 6 with one decimal
//   Window          "    20    10   820   610     1     0"  left, top, right, bottom, show state, flags
//   NoStop01        "TFFF...F"                60 letters T or F, one value per group
//   Last_seq        " 5 12 0 1"               the current record of every group, a blank before each
//
// A stored value that cannot be used (a hand-edited or damaged file: a window off every screen,
// a font size of 0, a font this machine does not know, a data folder that is gone, numbers
// outside their range, letters where numbers belong) leaves the setting as it was before the
// reading (its default on a first run) and gives one line for the log; nothing is refused
// silently and nothing stops the start.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/one_based_array.h"

namespace vurn {

constexpr int kNoStopFields = 60;
using NoStopFlags = OneBasedArray<bool, kNoStopFields>;

// The defaults of the three settings a first run gets from the program itself.
inline constexpr const char* kDefaultFontName = "TimesNewRoman";
inline constexpr const char* kDefaultFontSize = "10";
inline constexpr std::array<double, 4> kDefaultMargins{2.0, 1.0, 1.0, 1.0};
constexpr int kDefaultWinFontSize = 8;

struct UserSettings {
    int WinFontSize = kDefaultWinFontSize;   // window font size in points
    std::string Data_Path;                   // data folder, trimmed
    std::string AO_Root;                     // root folder of the source images, trimmed
    int AO_Zoom = 0;                         // zoom level of the image strip, 1..5 once set
    int AO_Gamma = 0;                        // gamma position of the image strip, 0..100
    std::string AO_Zoom_pct;                 // 4: the strip's zoom label
    std::string AO_Gamma_value;              // 4: the strip's gamma label
    std::string Doc_ID;                      // 8: the transcription number
    std::string User_ID;                     // 6: the user id
    std::vector<int> Last_seq;               // the current record of groups 1..groupCount (element 0: group 1)
    std::string FontName = kDefaultFontName;  // 32: the print font
    std::string FontSize = kDefaultFontSize;  // 6: the print font size as text
    std::array<double, 4> Margins = kDefaultMargins;  // print margins in cm: left, right, top, bottom
    std::vector<NoStopFlags> NoStop;         // groups 1..groupCount (element 0: group 1): fields the cursor passes
};

// What the reading needs to know of the machine and the run.
struct SettingsContext {
    int groupCount = 0;                                     // groups of the definition
    std::string projectBaseName;                            // 16: a Doc_ID equal to it is not taken
    std::function<bool(const std::string&)> folderExists;   // is there such a folder?
    std::function<bool(const std::string&)> fontKnown;      // does this machine have a font of that family?
};

// A stored value by name; nothing when the settings file does not hold it.
using StoredValue = std::function<std::optional<std::string>(std::string_view name)>;

// Reads every value except "Window" into settings (the first pass of READREGISTRY). FontName,
// FontSize and Margins start from their defaults; every other setting keeps its value when its
// value is missing or cannot be used. Returns the log lines of the values that could not be used.
std::vector<std::string> readSettingsValues(const StoredValue& stored, const SettingsContext& context,
                                            UserSettings& settings);

// The frame's placement as "Window" keeps it: its normal (not maximised) rectangle in screen
// pixels, right and bottom just outside it, and how it was shown.
struct FramePlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int showState = 1;  // 1 normal, 2 minimised, 3 maximised; a stored 0 reads as 5 (shown)
    int flags = 0;
};
constexpr int kShowMaximized = 3;

// The six integers of a "Window" value; nothing when it holds fewer, or a rectangle without area.
std::optional<FramePlacement> readWindowValue(std::string_view text);

// The part of a screen that windows may use.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Moves the placement's rectangle wholly onto the screen it overlaps most (the first screen when
// it overlaps none), shrinking it to that screen where it is larger. True when it lay on no
// screen at all. No screens: nothing changes.
bool placeOnScreens(FramePlacement& placement, const std::vector<ScreenArea>& screens);

// The log line for a stored value that could not be used.
std::string unusableSettingLine(std::string_view name, std::string_view storedText);
// The log line for a stored window placement that lay on no screen.
std::string windowOffScreenLine(std::string_view storedText);

struct SettingsValueText {
    std::string name;
    std::string text;
};
// Every value of the settings in the order the settings are written, "Window" included.
std::vector<SettingsValueText> settingsValueTexts(const UserSettings& settings, const FramePlacement& window,
                                                  int groupCount);

}  // namespace vurn
