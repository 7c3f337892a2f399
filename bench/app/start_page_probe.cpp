// VURN_cenA as its main starts it, ending once the first window is drawn: the start-up bench
// runs it under the edition's name to time the start to the shown start page.
#include <QApplication>

#include "app/shell/start_up.h"
#include "first_paint.h"
#include "platform/platform_setup.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    vurn::setUpPlatform();
    vurn::bench::quitAfterFirstPaint();
    return vurn::runProgram(argc > 0 ? argv[0] : nullptr);
}
