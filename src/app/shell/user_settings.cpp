#include "app/shell/user_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/definition/separated_file.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr int kMinWinFontSize = 6;
constexpr int kMaxWinFontSize = 20;
constexpr int kMaxZoom = 5;
constexpr int kMaxGamma = 100;
constexpr int kMaxPrintFontSize = 72;
constexpr double kMaxMargin = 20.0;  // the print setup's spins reach 200 tenths of a centimetre
constexpr std::size_t kShownValueWidth = 60;

std::string twoDigitName(int n) { return (n < 10 ? "0" : "") + decimal(n); }

std::string noStopName(int group) { return "NoStop" + twoDigitName(group); }

std::string marginText(double margin) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%6.1f", margin);
    return buffer;
}

// A margin as it is stored: a decimal number, with or without a fraction.
std::optional<double> readMargin(std::string_view text) {
    const std::string item(trim(text));
    if (item.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(item.c_str(), &end);
    if (end != item.c_str() + item.size()) return std::nullopt;
    return value;
}

// The items of a list separated by blanks or commas.
std::vector<std::string_view> listItems(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
        if (end > i) items.push_back(text.substr(i, end - i));
        i = end;
    }
    return items;
}

std::optional<NoStopFlags> readNoStopValue(std::string_view text) {
    if (trimRight(text).size() != kNoStopFields) return std::nullopt;
    NoStopFlags flags;
    for (int f = 1; f <= kNoStopFields; ++f) {
        const char letter = text[static_cast<std::size_t>(f - 1)];
        if (letter == 'T' || letter == 't') {
            flags.at(f) = true;
        } else if (letter == 'F' || letter == 'f') {
            flags.at(f) = false;
        } else {
            return std::nullopt;
        }
    }
    return flags;
}

std::string noStopText(const NoStopFlags& flags) {
    std::string text;
    for (bool passed : flags) text += passed ? 'T' : 'F';
    return text;
}

// Reads one stored value with `take`, which answers false when the text cannot be used.
class ValueReader {
public:
    ValueReader(const StoredValue& stored, std::vector<std::string>& problems) : stored_(stored), problems_(problems) {}

    template <typename Take>
    void read(std::string_view name, Take take) {
        const std::optional<std::string> text = stored_(name);
        if (!text) return;
        const std::string value = text->substr(0, text->find('\0'));
        if (!take(value)) problems_.push_back(unusableSettingLine(name, value));
    }

private:
    const StoredValue& stored_;
    std::vector<std::string>& problems_;
};

// Takes a whole number within [low, high].
auto numberIn(int& target, int low, int high) {
    return [&target, low, high](const std::string& text) {
        const auto n = readInteger(text);
        if (!n || *n < low || *n > high) return false;
        target = *n;
        return true;
    };
}

}  // namespace

std::vector<std::string> readSettingsValues(const StoredValue& stored, const SettingsContext& context,
                                            UserSettings& settings) {
    std::vector<std::string> problems;
    ValueReader values(stored, problems);
    settings.FontName = kDefaultFontName;
    settings.FontSize = kDefaultFontSize;
    settings.Margins = kDefaultMargins;

    values.read("WinFontSize", numberIn(settings.WinFontSize, kMinWinFontSize, kMaxWinFontSize));
    values.read("Data_Path", [&](const std::string& text) {
        const std::string folder(trim(text));
        if (!folder.empty() && !(context.folderExists && context.folderExists(folder))) return false;
        settings.Data_Path = folder;
        return true;
    });
    values.read("AO_Root", [&](const std::string& text) {
        settings.AO_Root = std::string(trim(text));
        return true;
    });
    values.read("AO_Zoom", numberIn(settings.AO_Zoom, 1, kMaxZoom));
    values.read("AO_Gamma", numberIn(settings.AO_Gamma, 0, kMaxGamma));
    values.read("AO_Zoom_pct", [&](const std::string& text) {
        settings.AO_Zoom_pct = fixedWidth(text, 4);
        return true;
    });
    values.read("AO_Gamma_value", [&](const std::string& text) {
        settings.AO_Gamma_value = fixedWidth(text, 4);
        return true;
    });
    values.read("Doc_ID", [&](const std::string& text) {
        if (!sameText(fixedWidth(text, 16), context.projectBaseName)) settings.Doc_ID = fixedWidth(text, 8);
        return true;
    });
    values.read("User_ID", [&](const std::string& text) {
        settings.User_ID = fixedWidth(text, 6);
        return true;
    });
    values.read("Last_seq", [&](const std::string& text) {
        const std::vector<std::int32_t> numbers = readIntegerList(text);
        const std::size_t groups = std::min(numbers.size(), static_cast<std::size_t>(std::max(context.groupCount, 0)));
        if (settings.Last_seq.size() < groups) settings.Last_seq.resize(groups, 0);
        for (std::size_t g = 0; g < groups; ++g) {
            if (numbers[g] < 0) return false;
            settings.Last_seq[g] = numbers[g];
        }
        return true;
    });
    values.read("FontName", [&](const std::string& text) {
        const std::string name(trim(fixedWidth(text, 32)));
        if (name.empty()) return false;
        if (name != kDefaultFontName && !(context.fontKnown && context.fontKnown(name))) return false;
        settings.FontName = name;
        return true;
    });
    values.read("FontSize", [&](const std::string& text) {
        const std::string size = fixedWidth(text, 6);
        const auto n = readInteger(size);
        if (!n || *n < 1 || *n > kMaxPrintFontSize) return false;
        settings.FontSize = std::string(trim(size));
        return true;
    });
    values.read("Margins", [&](const std::string& text) {
        const std::string first30 = fixedWidth(text, 30);
        const std::vector<std::string_view> items = listItems(first30);
        for (std::size_t m = 0; m < settings.Margins.size() && m < items.size(); ++m) {
            const std::optional<double> margin = readMargin(items[m]);
            if (!margin || *margin < 0.0 || *margin > kMaxMargin) return false;
            settings.Margins[m] = *margin;
        }
        return true;
    });
    if (settings.NoStop.size() < static_cast<std::size_t>(std::max(context.groupCount, 0))) {
        settings.NoStop.resize(static_cast<std::size_t>(context.groupCount));
    }
    for (int g = 1; g <= context.groupCount; ++g) {
        values.read(noStopName(g), [&](const std::string& text) {
            const std::optional<NoStopFlags> flags = readNoStopValue(text);
            if (flags) settings.NoStop[static_cast<std::size_t>(g - 1)] = *flags;
            return flags.has_value();
        });
    }
    return problems;
}

std::optional<FramePlacement> readWindowValue(std::string_view text) {
    std::vector<int> numbers;
    for (std::string_view item : listItems(text)) {
        const auto n = readInteger(item);
        if (!n) return std::nullopt;
        numbers.push_back(*n);
    }
    if (numbers.size() != 6) return std::nullopt;
    FramePlacement placement{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
    if (placement.right <= placement.left || placement.bottom <= placement.top) return std::nullopt;
    if (placement.showState == 0) placement.showState = 5;
    return placement;
}

bool placeOnScreens(FramePlacement& placement, const std::vector<ScreenArea>& screens) {
    if (screens.empty()) return false;
    const long long width = static_cast<long long>(placement.right) - placement.left;
    const long long height = static_cast<long long>(placement.bottom) - placement.top;
    const ScreenArea* best = &screens.front();
    long long bestOverlap = 0;
    for (const ScreenArea& screen : screens) {
        const long long w = std::min<long long>(placement.right, static_cast<long long>(screen.left) + screen.width) -
                            std::max(placement.left, screen.left);
        const long long h = std::min<long long>(placement.bottom, static_cast<long long>(screen.top) + screen.height) -
                            std::max(placement.top, screen.top);
        const long long overlap = w > 0 && h > 0 ? w * h : 0;
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &screen;
        }
    }
    const int w = static_cast<int>(std::min<long long>(width, best->width));
    const int h = static_cast<int>(std::min<long long>(height, best->height));
    placement.left = std::clamp(placement.left, best->left, best->left + best->width - w);
    placement.top = std::clamp(placement.top, best->top, best->top + best->height - h);
    placement.right = placement.left + w;
    placement.bottom = placement.top + h;
    return bestOverlap == 0;
}

std::string unusableSettingLine(std::string_view name, std::string_view storedText) {
    const std::string shown(trimRight(fixedWidth(storedText, kShownValueWidth)));
    return "Indstillingen " + std::string(name) + " = \"" + shown + "\" kan ikke bruges og er sprunget over";
}

std::string windowOffScreenLine(std::string_view storedText) {
    return "Indstillingen Window = \"" + std::string(trim(storedText)) +
           "\" ligger uden for sk\xE6rmen - vinduet er flyttet ind p\xE5 sk\xE6rmen";
}

std::vector<SettingsValueText> settingsValueTexts(const UserSettings& settings, const FramePlacement& window,
                                                  int groupCount) {
    std::vector<SettingsValueText> values;
    auto add = [&](std::string name, std::string text) { values.push_back({std::move(name), std::move(text)}); };
    add("WinFontSize", twoDigitName(settings.WinFontSize % 100) + " ");
    add("Data_Path", std::string(trim(settings.Data_Path)));
    add("AO_Root", std::string(trim(settings.AO_Root)));
    add("AO_Zoom", decimal(settings.AO_Zoom));
    add("AO_Zoom_pct", std::string(trim(settings.AO_Zoom_pct)));
    add("AO_Gamma", fixedWidth(decimal(settings.AO_Gamma), 3));
    add("AO_Gamma_value", std::string(trim(settings.AO_Gamma_value)));
    add("Doc_ID", std::string(trim(settings.Doc_ID)));
    add("User_ID", std::string(trim(settings.User_ID)));
    add("FontName", std::string(trim(settings.FontName)));
    add("FontSize", std::string(trim(settings.FontSize)));
    std::string margins;
    for (double margin : settings.Margins) margins += marginText(margin);
    add("Margins", margins);
    std::string placement;
    for (int n : {window.left, window.top, window.right, window.bottom, window.showState, window.flags}) {
        placement += rightAligned(n, 6);
    }
    add("Window", placement);
    for (int g = 1; g <= groupCount && static_cast<std::size_t>(g) <= settings.NoStop.size(); ++g) {
        add(noStopName(g), noStopText(settings.NoStop[static_cast<std::size_t>(g - 1)]));
    }
    std::string lastSeq;
    for (int g = 1; g <= groupCount && static_cast<std::size_t>(g) <= settings.Last_seq.size(); ++g) {
        lastSeq += " " + decimal(settings.Last_seq[static_cast<std::size_t>(g - 1)]);
    }
    add("Last_seq", lastSeq);
    return values;
}

}  // namespace vurn
