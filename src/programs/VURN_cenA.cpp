// VURN_cenA, the data-entry program; VURN_cenB, VURN_reg, VURN_regA and VURN_regB are the same
// program under other names (links beside it), each its own edition.
#include <QApplication>

#include "app/shell/start_up.h"
#include "platform/platform_setup.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    vurn::setUpPlatform();
    return vurn::runProgram(argc > 0 ? argv[0] : nullptr);
}
