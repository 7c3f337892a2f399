#include "platform/qt_prompter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <utility>

#include "platform/dialog_layer.h"
#include "platform/qt_text.h"

namespace vurn {
namespace {

// Message texts use CR or CR LF for a line break; a box shows "\n".
QString boxText(const std::string& text) {
    QString s = toQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace

BoxAnswer QtPrompter::show(BoxKind kind, const std::string& text) {
    ModalScope modal;
    QMessageBox box;
    box.setWindowTitle(toQString(boxTitle(kind)));
    box.setText(boxText(text));
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    switch (kind) {
        case BoxKind::Warn:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case BoxKind::WarnCancel:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case BoxKind::Tell:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case BoxKind::AskYesNo:
        case BoxKind::AskYesNoDefaultNo:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(kind == BoxKind::AskYesNo ? QMessageBox::Yes : QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        case BoxKind::AskYesNoCancel:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
    }
    // the buttons speak the language of the program, as the system's boxes do on a Danish desktop
    for (const auto& [button, caption] : {std::pair{QMessageBox::Yes, "&Ja"}, std::pair{QMessageBox::No, "&Nej"},
                                          std::pair{QMessageBox::Cancel, "Annuller"}}) {
        if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf8(caption));
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    switch (box.standardButton(clicked)) {
        case QMessageBox::Ok: return BoxAnswer::Ok;
        case QMessageBox::Yes: return BoxAnswer::Yes;
        case QMessageBox::No: return BoxAnswer::No;
        case QMessageBox::Cancel: return BoxAnswer::Cancel;
        default: return kind == BoxKind::Warn || kind == BoxKind::Tell ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
}

}  // namespace vurn
