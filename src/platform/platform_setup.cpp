#include "platform/platform_setup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QShortcutEvent>
#include <QTranslator>

namespace vurn {
namespace {

class ImmediateButtonShortcuts : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // an ambiguous letter only moves the focus between its buttons, as Qt does it
        if (button == nullptr || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
        button->click();
        return true;
    }
};

void loadQtDanishTexts() {
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Danish, QLocale::Denmark), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

// Qt's own windows (message boxes, file dialogs, menus) and every widget before its dialog's
// font reaches it speak in the dialogs' family at the size the desktop chose. Beside looking
// like the rest of the program, this spares the start a second font family: each line edit lays
// out its empty text in the application font when it is made, so a desktop default of another
// family (DejaVu Sans here) would be looked up, matched and opened for nothing.
void useTheDialogFontFamilyEverywhere() {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("MS Sans Serif")});
    QApplication::setFont(font);
}

}  // namespace

void setUpPlatform() {
    loadQtDanishTexts();
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    useTheDialogFontFamilyEverywhere();
    qApp->installEventFilter(new ImmediateButtonShortcuts(qApp));
}

}  // namespace vurn
