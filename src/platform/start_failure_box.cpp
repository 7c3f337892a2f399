#include "platform/start_failure_box.h"

#include <QMessageBox>

#include "platform/headless_prompter.h"
#include "platform/dialog_layer.h"
#include "platform/qt_text.h"

namespace vurn {

void showStartFailureBox(const std::string& text, QWidget* owner) {
    if (runsWithoutScreen()) {
        writeBoxToStandardError(kStartFailureTitle, text);
        return;
    }
    ModalScope modal;
    QMessageBox box(QMessageBox::NoIcon, toQString(kStartFailureTitle), toQString(text), QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace vurn
