#include "platform/headless_prompter.h"

#include <QGuiApplication>
#include <cstdio>

#include "core/cp1252.h"

namespace vurn {

bool runsWithoutScreen() {
    const QString platform = QGuiApplication::platformName();
    const bool showsNothing = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    return showsNothing && qEnvironmentVariableIsEmpty("QT_QPA_GENERIC_PLUGINS");
}

void writeBoxToStandardError(const std::string& title, const std::string& text) {
    std::string line = cp1252ToUtf8(title) + ": " + cp1252ToUtf8(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

BoxAnswer HeadlessPrompter::show(BoxKind kind, const std::string& text) {
    writeBoxToStandardError(boxTitle(kind), text);
    return BoxAnswer::NotShown;
}

}  // namespace vurn
