// The floor of the start-up bench: a bare Qt window that draws one caption and ends once drawn.
#include <QApplication>
#include <QLabel>

#include "first_paint.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    vurn::bench::quitAfterFirstPaint();
    QLabel caption("VURN_cenA");
    caption.show();
    return QApplication::exec();
}
