// The main of every window test: Qt on the offscreen platform, a fixed font so that layout
// arithmetic is the same on every machine, the settings in a folder of the test's own, and a
// watchdog that closes modal windows nobody answers.
#include <QApplication>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/platform_setup.h"

namespace vurn::test {
void startModalWatchdog();
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir configHome;
    setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    // Qt takes the folder of its own settings (the file dialogs' QtProject.conf) once, at their
    // first use, for the whole process: taken here it is this folder, removed at the end, and not
    // the settings folder of the first program a test starts, which a file dialog of a later test
    // would make again after the program removed it.
    { const QSettings qtOwnSettings(QSettings::UserScope, QStringLiteral("QtProject")); }
    vurn::setUpPlatform();
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ::testing::InitGoogleTest(&argc, argv);
    vurn::test::startModalWatchdog();
    return RUN_ALL_TESTS();
}
