// The settings' values: their stored text formats, the first run, and every kind of damaged or
// hand-edited value falling back to a sound setting with a line for the log.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/shell/user_settings.h"

namespace vurn {
namespace {

using Stored = std::map<std::string, std::string>;

SettingsContext context(int groupCount = 3) {
    SettingsContext c;
    c.groupCount = groupCount;
    c.projectBaseName = "cenA_Projekt    ";
    c.folderExists = [](const std::string& folder) { return folder == "/home/anna/vurn" || folder == "/data/"; };
    c.fontKnown = [](const std::string& family) { return family == "Liberation Serif"; };
    return c;
}

// Settings as a run begins: the groups' current records and stop flags at their start values.
UserSettings startValues(int groupCount = 3) {
    UserSettings settings;
    settings.Last_seq.assign(static_cast<std::size_t>(groupCount), 0);
    NoStopFlags autoFields;
    autoFields.fill(false);
    autoFields.at(1) = true;
    settings.NoStop.assign(static_cast<std::size_t>(groupCount), autoFields);
    return settings;
}

std::vector<std::string> read(const Stored& stored, UserSettings& settings, const SettingsContext& c = context()) {
    return readSettingsValues(
        [&stored](std::string_view name) -> std::optional<std::string> {
            const auto it = stored.find(std::string(name));
            if (it == stored.end()) return std::nullopt;
            return it->second;
        },
        c, settings);
}

std::string noStopText(const NoStopFlags& flags) {
    std::string text;
    for (bool f : flags) text += f ? 'T' : 'F';
    return text;
}

TEST(Settings, FirstRunKeepsTheDefaultsAndSaysNothing) {
    UserSettings settings = startValues();
    settings.FontName = "Arial";  // a value of an earlier reading: the print settings start over
    EXPECT_TRUE(read({}, settings).empty());
    EXPECT_EQ(settings.FontName, "TimesNewRoman");
    EXPECT_EQ(settings.FontSize, "10");
    EXPECT_EQ(settings.Margins, (std::array<double, 4>{2.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(settings.WinFontSize, 8);
    EXPECT_EQ(settings.Last_seq, (std::vector<int>{0, 0, 0}));
}

TEST(Settings, WrittenValuesReadBackTheSame) {
    UserSettings written = startValues();
    written.WinFontSize = 10;
    written.Data_Path = "/data/";
    written.AO_Root = "/billeder/FT-1845";
    written.AO_Zoom = 3;
    written.AO_Gamma = 57;
    written.AO_Zoom_pct = "50% ";
    written.AO_Gamma_value = "1.10";
    written.Doc_ID = "12345678";
    written.User_ID = "AB1234";
    written.Last_seq = {5, 12, 1};
    written.FontName = "Liberation Serif";
    written.FontSize = "9";
    written.Margins = {2.5, 1.0, 0.5, 1.5};
    written.NoStop[1].at(60) = true;
    FramePlacement window{20, 10, 820, 610, 3, 0};

    Stored stored;
    for (const SettingsValueText& value : settingsValueTexts(written, window, 3)) stored[value.name] = value.text;
    EXPECT_EQ(stored["WinFontSize"], "10 ");
    EXPECT_EQ(stored["AO_Gamma"], "57 ");
    EXPECT_EQ(stored["Margins"], "   2.5   1.0   0.5   1.5");
    EXPECT_EQ(stored["Window"], "    20    10   820   610     3     0");
    EXPECT_EQ(stored["Last_seq"], " 5 12 1");
    EXPECT_EQ(stored["NoStop02"].size(), 60u);
    EXPECT_EQ(stored.count("NoStop03"), 1u);
    EXPECT_EQ(stored.count("NoStop04"), 0u);

    UserSettings readBack = startValues();
    EXPECT_TRUE(read(stored, readBack).empty());
    EXPECT_EQ(readBack.WinFontSize, 10);
    EXPECT_EQ(readBack.Data_Path, "/data/");
    EXPECT_EQ(readBack.AO_Root, "/billeder/FT-1845");
    EXPECT_EQ(readBack.AO_Zoom, 3);
    EXPECT_EQ(readBack.AO_Gamma, 57);
    EXPECT_EQ(readBack.AO_Zoom_pct, "50% ");
    EXPECT_EQ(readBack.AO_Gamma_value, "1.10");
    EXPECT_EQ(readBack.Doc_ID, "12345678");
    EXPECT_EQ(readBack.User_ID, "AB1234");
    EXPECT_EQ(readBack.Last_seq, written.Last_seq);
    EXPECT_EQ(readBack.FontName, "Liberation Serif");
    EXPECT_EQ(readBack.FontSize, "9");
    EXPECT_EQ(readBack.Margins, written.Margins);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(noStopText(readBack.NoStop[g]), noStopText(written.NoStop[g]));
    EXPECT_EQ(readWindowValue(stored["Window"])->showState, 3);
}

// One damaged or hand-edited value: what it leaves the setting at, and that the log hears of it.
struct DamagedCase {
    const char* name;
    std::string text;
    std::function<void(const UserSettings&)> check;
};

TEST(Settings, EachDamagedValueFallsBackWithALogLine) {
    const DamagedCase cases[] = {
        {"WinFontSize", "00 ", [](const UserSettings& s) { EXPECT_EQ(s.WinFontSize, 8); }},
        {"WinFontSize", "stor", [](const UserSettings& s) { EXPECT_EQ(s.WinFontSize, 8); }},
        {"WinFontSize", "99 ", [](const UserSettings& s) { EXPECT_EQ(s.WinFontSize, 8); }},
        {"FontSize", "0", [](const UserSettings& s) { EXPECT_EQ(s.FontSize, "10"); }},
        {"FontSize", "ti", [](const UserSettings& s) { EXPECT_EQ(s.FontSize, "10"); }},
        {"FontName", "Comic Nonexistent", [](const UserSettings& s) { EXPECT_EQ(s.FontName, "TimesNewRoman"); }},
        {"FontName", "", [](const UserSettings& s) { EXPECT_EQ(s.FontName, "TimesNewRoman"); }},
        {"Data_Path", "/mnt/usb-stick/vurn", [](const UserSettings& s) { EXPECT_EQ(s.Data_Path, "/home/anna/vurn"); }},
        {"AO_Zoom", "0", [](const UserSettings& s) { EXPECT_EQ(s.AO_Zoom, 4); }},
        {"AO_Zoom", "9", [](const UserSettings& s) { EXPECT_EQ(s.AO_Zoom, 4); }},
        {"AO_Gamma", "-3", [](const UserSettings& s) { EXPECT_EQ(s.AO_Gamma, 50); }},
        {"AO_Gamma", "lys", [](const UserSettings& s) { EXPECT_EQ(s.AO_Gamma, 50); }},
        {"Margins", "  -1.0   1.0   1.0   1.0",
         [](const UserSettings& s) { EXPECT_EQ(s.Margins, (std::array<double, 4>{2.0, 1.0, 1.0, 1.0})); }},
        {"Margins", "   2.5   1.0   999   1.0",
         [](const UserSettings& s) { EXPECT_EQ(s.Margins, (std::array<double, 4>{2.5, 1.0, 1.0, 1.0})); }},
        {"Last_seq", " 3 -7 2", [](const UserSettings& s) { EXPECT_EQ(s.Last_seq, (std::vector<int>{3, 0, 0})); }},
        {"NoStop01", "TTF", [](const UserSettings& s) { EXPECT_TRUE(s.NoStop[0].at(1)); }},
        {"NoStop01", std::string(59, 'F') + "X", [](const UserSettings& s) { EXPECT_TRUE(s.NoStop[0].at(1)); }},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = \"" + c.text + "\"");
        UserSettings settings = startValues();
        settings.Data_Path = "/home/anna/vurn";
        settings.AO_Zoom = 4;
        settings.AO_Gamma = 50;
        const std::vector<std::string> lines = read({{c.name, c.text}}, settings);
        c.check(settings);
        ASSERT_EQ(lines.size(), 1u);
        const std::string& shown = c.text;
        const std::string trimmed = shown.substr(0, shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(lines[0], "Indstillingen " + std::string(c.name) + " = \"" + trimmed +
                                "\" kan ikke bruges og er sprunget over");
    }
}

TEST(Settings, LastSeqStopsAtTheFirstItemThatIsNoNumber) {
    UserSettings settings = startValues();
    settings.Last_seq = {9, 9, 9};
    EXPECT_TRUE(read({{"Last_seq", "5 x 7"}}, settings).empty());
    EXPECT_EQ(settings.Last_seq, (std::vector<int>{5, 9, 9}));
    EXPECT_TRUE(read({{"Last_seq", " 1,2"}}, settings).empty());  // fewer numbers than groups
    EXPECT_EQ(settings.Last_seq, (std::vector<int>{1, 2, 9}));
    EXPECT_TRUE(read({{"Last_seq", " 4 4 4 4 4 4"}}, settings).empty());  // more than groups
    EXPECT_EQ(settings.Last_seq, (std::vector<int>{4, 4, 4}));
}

TEST(Settings, ADocIdThatNamesTheProjectBaseIsNotTaken) {
    UserSettings settings = startValues();
    settings.Doc_ID = "00000007";
    EXPECT_TRUE(read({{"Doc_ID", "cenA_Projekt"}}, settings).empty());
    EXPECT_EQ(settings.Doc_ID, "00000007");
    EXPECT_TRUE(read({{"Doc_ID", "0000001234"}}, settings).empty());
    EXPECT_EQ(settings.Doc_ID, "00000012");  // 8 characters
}

TEST(Settings, NoStopIsReadForTheDefinitionsGroupsOnly) {
    UserSettings settings = startValues(2);
    const std::string allPassed(60, 'T');
    EXPECT_TRUE(read({{"NoStop01", allPassed}, {"NoStop02", std::string(60, 'f')}, {"NoStop03", allPassed}}, settings,
                     context(2))
                    .empty());
    ASSERT_EQ(settings.NoStop.size(), 2u);
    EXPECT_EQ(noStopText(settings.NoStop[0]), allPassed);
    EXPECT_EQ(noStopText(settings.NoStop[1]), std::string(60, 'F'));
}

TEST(Settings, MarginsReadUntilTheFirstErrorAndMayUseCommas) {
    UserSettings settings = startValues();
    EXPECT_TRUE(read({{"Margins", "2.0,1.5,0.5,1.0,"}}, settings).empty());
    EXPECT_EQ(settings.Margins, (std::array<double, 4>{2.0, 1.5, 0.5, 1.0}));
    EXPECT_EQ(read({{"Margins", "3 a 1 1"}}, settings).size(), 1u);
    EXPECT_EQ(settings.Margins, (std::array<double, 4>{3.0, 1.0, 1.0, 1.0}));
}

TEST(WindowValue, SixIntegersWithARectangle) {
    const auto placement = readWindowValue("    20    10   820   610     0     0");
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->left, 20);
    EXPECT_EQ(placement->bottom, 610);
    EXPECT_EQ(placement->showState, 5);  // a stored 0 shows the frame
    EXPECT_FALSE(readWindowValue("20 10 820 610 1"));
    EXPECT_FALSE(readWindowValue("20 10 820 610 1 0 7"));
    EXPECT_FALSE(readWindowValue("20 10 x 610 1 0"));
    EXPECT_FALSE(readWindowValue("820 10 20 610 1 0"));  // no width
    EXPECT_FALSE(readWindowValue(""));
}

struct PlacementCase {
    const char* what;
    FramePlacement stored;
    FramePlacement placed;
    bool offEveryScreen;
};

TEST(WindowValue, TheFrameIsMovedWhollyOntoTheScreens) {
    const std::vector<ScreenArea> screens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const PlacementCase cases[] = {
        {"on the first screen", {20, 10, 820, 610, 1, 0}, {20, 10, 820, 610, 1, 0}, false},
        {"negative left and top", {-30, -5, 770, 595, 1, 0}, {0, 0, 800, 600, 1, 0}, false},
        {"past the right edge", {1700, 100, 2500, 700, 1, 0}, {1920, 100, 2720, 700, 1, 0}, false},
        {"on the second screen", {2000, 50, 2800, 650, 1, 0}, {2000, 50, 2800, 650, 1, 0}, false},
        {"of a screen that is gone", {4000, 100, 4800, 700, 1, 0}, {1120, 100, 1920, 700, 1, 0}, true},
        {"far above every screen", {10, -5000, 810, -4400, 1, 0}, {10, 0, 810, 600, 1, 0}, true},
        {"larger than the screen", {-100, -100, 3000, 2000, 3, 0}, {0, 0, 1920, 1040, 3, 0}, false},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        FramePlacement placement = c.stored;
        EXPECT_EQ(placeOnScreens(placement, screens), c.offEveryScreen);
        EXPECT_EQ(placement.left, c.placed.left);
        EXPECT_EQ(placement.top, c.placed.top);
        EXPECT_EQ(placement.right, c.placed.right);
        EXPECT_EQ(placement.bottom, c.placed.bottom);
        EXPECT_EQ(placement.showState, c.placed.showState);
    }
}

}  // namespace
}  // namespace vurn
