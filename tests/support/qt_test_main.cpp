// The main of every window test: Qt on the offscreen platform, a fixed font so that layout
// arithmetic is the same on every machine, the settings in a folder of the test's own, and a
// watchdog that closes modal windows nobody answers.
#include <QApplication>
#include <QFont>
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
    vurn::setUpPlatform();
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    ::testing::InitGoogleTest(&argc, argv);
    vurn::test::startModalWatchdog();
    return RUN_ALL_TESTS();
}
