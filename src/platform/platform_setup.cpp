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

}  // namespace

void setUpPlatform() {
    loadQtDanishTexts();
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    qApp->installEventFilter(new ImmediateButtonShortcuts(qApp));
}

}  // namespace vurn
