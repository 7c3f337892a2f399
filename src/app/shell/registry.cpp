#include "app/shell/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <cstdlib>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/system_path.h"
#include "entry/entry_state.h"
#include "imagestrip/image_strip_state.h"
#include "platform/qt_text.h"
#include "print/print_state.h"
#include "store/store_state.h"

namespace vurn {
namespace {

constexpr std::size_t kKeyWidth = 74;
constexpr int kValueNotFound = 2;  // the system's error number for a value that is not there

std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The settings of the owners, in their exchange form.
UserSettings gatherSettings(const StoreState& store) {
    const ShellState& shell = installed<ShellState>();
    const EntryState& entry = installed<EntryState>();
    const ImageStripState& strip = installed<ImageStripState>();
    const PrintState& print = installed<PrintState>();
    UserSettings settings;
    settings.WinFontSize = shell.WinFontSize;
    settings.Data_Path = entry.DataFolder;
    settings.AO_Root = strip.AO_Root;
    settings.AO_Zoom = strip.zoomLevel;
    settings.AO_Gamma = strip.gamma;
    settings.AO_Zoom_pct = strip.zoomText;
    settings.AO_Gamma_value = strip.gammaText;
    settings.Doc_ID = entry.TranscriptionNumber;
    settings.User_ID = entry.UserId;
    settings.FontName = print.FontName;
    settings.FontSize = print.FontSize;
    settings.Margins = print.Margins;
    for (int g = 1; g <= shell.definition.groupCount; ++g) {
        settings.Last_seq.push_back(store.cursors.at(g).seq);
        settings.NoStop.push_back(shell.NoStop.at(g));
    }
    return settings;
}

// Hands every setting to its owner.
void scatterSettings(StoreState& store, const UserSettings& settings) {
    ShellState& shell = installed<ShellState>();
    EntryState& entry = installed<EntryState>();
    ImageStripState& strip = installed<ImageStripState>();
    PrintState& print = installed<PrintState>();
    shell.WinFontSize = settings.WinFontSize;
    entry.DataFolder = withTrailingSlash(settings.Data_Path);
    strip.AO_Root = settings.AO_Root;
    strip.zoomLevel = settings.AO_Zoom;
    strip.gamma = settings.AO_Gamma;
    strip.zoomText = settings.AO_Zoom_pct;
    strip.gammaText = settings.AO_Gamma_value;
    entry.TranscriptionNumber = settings.Doc_ID;
    entry.UserId = settings.User_ID;
    print.FontName = settings.FontName;
    print.FontSize = settings.FontSize;
    print.Margins = settings.Margins;
    for (int g = 1; g <= shell.definition.groupCount; ++g) {
        store.cursors.at(g).seq = settings.Last_seq.at(static_cast<std::size_t>(g - 1));
        shell.NoStop.at(g) = settings.NoStop.at(static_cast<std::size_t>(g - 1));
    }
}

std::optional<std::string> storedText(const QSettings& settings, std::string_view name) {
    const QString key = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    if (!settings.contains(key)) return std::nullopt;
    const QVariant value = settings.value(key);
    // An INI value with commas and no quotes reads as a list.
    const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                  : value.toString();
    return fromQString(text);
}

std::vector<ScreenArea> availableScreens() {
    std::vector<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return screens;
}

void placeFrame(const QSettings& settings) {
    ShellState& shell = installed<ShellState>();
    const std::optional<std::string> text = storedText(settings, "Window");
    if (!text) {
        WARN("Registry problem with \"Window\" error: " + fixedWidth(decimal(kValueNotFound), 8));
        return;
    }
    std::optional<FramePlacement> placement = readWindowValue(*text);
    if (!placement) {
        shell.log.writeLine(unusableSettingLine("Window", *text));
        return;
    }
    if (placeOnScreens(*placement, availableScreens())) shell.log.writeLine(windowOffScreenLine(*text));
    QWidget* frame = widgetOf(shell.FrameWindow);
    if (frame == nullptr) return;
    frame->setGeometry(placement->left, placement->top, placement->right - placement->left,
                       placement->bottom - placement->top);
    if (placement->showState == kShowMaximized) frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
}

FramePlacement framePlacement() {
    FramePlacement placement;
    const QWidget* frame = widgetOf(installed<ShellState>().FrameWindow);
    if (frame == nullptr) return placement;
    const QRect normal = frame->normalGeometry().isValid() ? frame->normalGeometry() : frame->geometry();
    placement.left = normal.x();
    placement.top = normal.y();
    placement.right = normal.x() + normal.width();
    placement.bottom = normal.y() + normal.height();
    placement.showState = frame->isMaximized() ? kShowMaximized : (frame->isMinimized() ? 2 : 1);
    return placement;
}

}  // namespace

std::string registryKey(std::string_view programName) {
    return fixedWidth("Software\\PEXA\\" + std::string(trim(programName)), kKeyWidth);
}

std::string settingsFilePath(std::string_view key) {
    std::string path(trim(key));
    const std::string software = "Software\\";
    if (startsWith(path, software)) path.erase(0, software.size());
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (configHome != nullptr && configHome[0] == '/') {
        folder = pathFromSystem(configHome);
    } else {
        const char* home = std::getenv("HOME");
        folder = pathFromSystem(home != nullptr ? home : "") + "/.config";
    }
    return folder + "/" + path + ".ini";
}

void READREGISTRY(const std::string& key, bool windowPlacement) {
    const QString path = toQString(settingsFilePath(key));
    if (!QFileInfo::exists(path)) return;
    const QSettings settings(path, QSettings::IniFormat);
    if (windowPlacement) {
        placeFrame(settings);
        return;
    }
    ShellState& shell = installed<ShellState>();
    SettingsContext context;
    context.groupCount = shell.definition.groupCount;
    context.projectBaseName = installed<EntryState>().ProjectBaseName;
    context.folderExists = [](const std::string& folder) { return QFileInfo(toQString(folder)).isDir(); };
    context.fontKnown = [](const std::string& family) {
        return QFontDatabase::families().contains(toQString(family), Qt::CaseInsensitive);
    };
    StoreState& store = storeState();
    UserSettings values = gatherSettings(store);
    const StoredValue stored = [&settings](std::string_view name) { return storedText(settings, name); };
    for (const std::string& problem : readSettingsValues(stored, context, values)) shell.log.writeLine(problem);
    scatterSettings(store, values);
}

void WRITEREGISTRY(const std::string& key) {
    ShellState& shell = installed<ShellState>();
    const QString path = toQString(settingsFilePath(key));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    settings.clear();
    const int groupCount = shell.definition.groupCount;
    for (const SettingsValueText& value : settingsValueTexts(gatherSettings(storeState()), framePlacement(), groupCount)) {
        settings.setValue(QString::fromLatin1(value.name.c_str()), toQString(value.text));
    }
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        shell.log.writeLine("Indstillingerne kunne ikke gemmes i " + fromQString(path));
    }
}

}  // namespace vurn
