// VURNlens, the database inspection and repair tool: VURNlens [database file].
#include <QApplication>

#include "lens/lens_program.h"
#include "platform/platform_setup.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    vurn::setUpPlatform();
    return vurn::runLens(argc, argv);
}
