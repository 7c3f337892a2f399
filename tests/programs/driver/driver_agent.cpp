#include "driver_agent.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <cstdio>

#include "driver_protocol.h"

namespace vurn::driver {
namespace {

QString withoutMnemonic(QString text) {
    text.remove(QLatin1Char('&'));
    return text;
}

// The window a person sees in front and types into: an open popup, else the modal window, else
// the active window.
QWidget* frontWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// Where a key goes, as on the real keyboard: the popup's focus, else the focus widget, else the
// front window.
QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return frontWindow();
}

bool hasAncestorNamed(QWidget* widget, const QString& name) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->objectName() == name) return true;
    }
    return false;
}

enum class Reach { ToSee, ToTouch };

// The visible control of that name, the one in the front window first; within `window` when
// one is named. A control behind a modal window can be seen but not touched, as by a person.
QWidget* findControl(const QString& name, const QString& window, Reach reach, QString& why) {
    QWidget* front = frontWindow();
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != name || !w->isVisible()) continue;
        if (!window.isEmpty() && !hasAncestorNamed(w, window)) continue;
        if (w->window() == front) return w;
        if (found == nullptr) found = w;
    }
    if (found == nullptr) {
        why = QStringLiteral("no visible control %1%2").arg(name, window.isEmpty() ? QString() : " in " + window);
    } else if (reach == Reach::ToTouch && QApplication::activeModalWidget() != nullptr &&
               found->window() != QApplication::activeModalWidget()) {
        why = QStringLiteral("control %1 is behind the modal window").arg(name);
        found = nullptr;
    }
    return found;
}

QJsonObject failure(const QString& why) { return {{"ok", false}, {"error", why}}; }

QJsonObject describeWindow(QWidget* w) {
    if (w == nullptr) return {};
    QJsonObject d{{"name", w->objectName()}, {"title", w->windowTitle()}, {"class", w->metaObject()->className()}};
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        d["text"] = box->text();
        QJsonArray buttons;
        for (QAbstractButton* b : box->buttons()) buttons.append(withoutMnemonic(b->text()));
        d["buttons"] = buttons;
    }
    return d;
}

QString textOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return e->toPlainText();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<QTabBar*>(w)) return withoutMnemonic(t->tabText(t->currentIndex()));
    if (w->isWindow()) return w->windowTitle();
    return {};
}

// The rows of a list or table, each row's columns joined by tabs.
QJsonArray itemsOf(QWidget* w) {
    QJsonArray items;
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        const QAbstractItemModel* model = view->model();
        for (int r = 0; model != nullptr && r < model->rowCount(view->rootIndex()); ++r) {
            QStringList columns;
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                columns << model->index(r, c, view->rootIndex()).data().toString();
            }
            items.append(columns.join(QLatin1Char('\t')));
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) items.append(withoutMnemonic(tabs->tabText(i)));
    }
    return items;
}

QJsonObject describeControl(QWidget* w) {
    QJsonObject d{{"ok", true},
                  {"class", w->metaObject()->className()},
                  {"text", textOf(w)},
                  {"enabled", w->isEnabled()},
                  {"focused", w->hasFocus()},
                  {"window", w->window()->objectName()}};
    const QJsonArray items = itemsOf(w);
    if (!items.isEmpty()) d["items"] = items;
    if (auto* b = qobject_cast<QAbstractButton*>(w); b != nullptr && b->isCheckable()) d["checked"] = b->isChecked();
    return d;
}

// A click planned before it is made: the widget that receives it, where, and whether it is the
// double click that opens a list's row.
struct PlannedClick {
    QWidget* widget = nullptr;
    QPoint at;
    bool twice = false;
};

// Where a person clicks a control: a radio button or a check box on its indicator (its middle
// may lie beyond its text, where the click does nothing), any other control in its middle.
QPoint clickPoint(QWidget* control) {
    if (qobject_cast<QRadioButton*>(control) != nullptr || qobject_cast<QCheckBox*>(control) != nullptr) {
        QStyleOptionButton option;
        option.initFrom(control);
        const QStyle::SubElement indicator = qobject_cast<QRadioButton*>(control) != nullptr
                                                 ? QStyle::SE_RadioButtonIndicator
                                                 : QStyle::SE_CheckBoxIndicator;
        return control->style()->subElementRect(indicator, &option, control).center();
    }
    return control->rect().center();
}

PlannedClick planClick(const QJsonObject& command, QString& why) {
    const QString controlName = command.value("control").toString();
    const QString item = command.value("item").toString();
    if (controlName.isEmpty()) {
        // a button of the front window by its text, as on a message box
        QWidget* front = frontWindow();
        if (front == nullptr) {
            why = QStringLiteral("no window in front");
            return {};
        }
        for (QAbstractButton* b : front->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && withoutMnemonic(b->text()) == item) return {b, clickPoint(b)};
        }
        why = QStringLiteral("no button \"%1\" in the front window").arg(item);
        return {};
    }
    QWidget* control = findControl(controlName, command.value("window").toString(), Reach::ToTouch, why);
    if (control == nullptr) return {};
    if (item.isEmpty()) return {control, clickPoint(control)};
    if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (withoutMnemonic(tabs->tabText(i)) == item) return {tabs, tabs->tabRect(i).center()};
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        const QAbstractItemModel* model = view->model();
        for (int r = 0; model != nullptr && r < model->rowCount(view->rootIndex()); ++r) {
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                const QModelIndex index = model->index(r, c, view->rootIndex());
                if (index.data().toString().trimmed() != item) continue;
                view->scrollTo(index);
                return {view->viewport(), view->visualRect(index).center(), command.value("double").toBool()};
            }
        }
    }
    why = QStringLiteral("no item \"%1\" in %2").arg(item, controlName);
    return {};
}

void deliverClick(const PlannedClick& click) {
    QWidget* window = click.widget->window();
    if (QApplication::activeWindow() != window && QApplication::activeModalWidget() == nullptr) {
        window->activateWindow();
    }
    QTest::mouseClick(click.widget, Qt::LeftButton, Qt::NoModifier, click.at);
    if (click.twice) QTest::mouseDClick(click.widget, Qt::LeftButton, Qt::NoModifier, click.at);
}

void deliverCharacter(QChar c) {
    QWidget* target = keyTarget();
    if (target == nullptr) return;
    if (c == QLatin1Char('\n')) {
        QTest::keyClick(target, Qt::Key_Return);
    } else if (c.unicode() < 256) {
        QTest::keyClick(target, static_cast<char>(c.unicode()));
    } else {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void deliverKeys(const QKeySequence& keys) {
    for (int i = 0; i < keys.count(); ++i) {
        QWidget* target = keyTarget();
        if (target == nullptr) return;
        QTest::keyClick(target, keys[i].key(), keys[i].keyboardModifiers());
    }
}

QJsonObject state() {
    QJsonObject reply{{"ok", true}, {"front", describeWindow(frontWindow())}};
    if (QWidget* modal = QApplication::activeModalWidget()) reply["modal"] = describeWindow(modal);
    if (QWidget* focus = QApplication::focusWidget()) {
        reply["focus"] = QJsonObject{{"name", focus->objectName()},
                                     {"class", focus->metaObject()->className()},
                                     {"text", textOf(focus)},
                                     {"window", focus->window()->objectName()},
                                     {"visible", focus->isVisible()}};
    }
    QJsonArray windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) windows.append(describeWindow(w));
    }
    reply["windows"] = windows;
    return reply;
}

QJsonObject shot(const QJsonObject& command) {
    const QString file = command.value("file").toString();
    const QString window = command.value("window").toString();
    QPixmap picture;
    if (window.isEmpty()) {
        // the screen where the program's windows are, without the empty desktop around them
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) return failure(QStringLiteral("no screen"));
        QRect shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) shown |= w->frameGeometry();
        }
        shown &= screen->geometry();
        if (shown.isEmpty()) shown = screen->geometry();
        picture = screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height());
    } else {
        QString why;
        QWidget* w = findControl(window, {}, Reach::ToSee, why);
        if (w == nullptr) return failure(why);
        picture = w->grab();
    }
    if (picture.isNull() || !picture.save(file, "PNG")) return failure("cannot write " + file);
    return {{"ok", true}};
}

// The dialog a control belongs to: its nearest ancestor named "d<id>" ("" for none).
QString dialogOf(QWidget* control) {
    static const QRegularExpression dialogName(QStringLiteral("^d\\d+$"));
    for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (dialogName.match(w->objectName()).hasMatch()) return w->objectName();
    }
    return {};
}

// The buttons of the front window that are shown and enabled, as a person sees them there, with
// the dialog each belongs to (the frame holds the pages of several):
// {"window":{...},"buttons":[{"control":"c4","dialog":"d196","text":"Default Eksport","class":"QPushButton"},...]}.
// A button without an object name (a message box's) is named by its text alone.
QJsonObject pressableButtons() {
    QWidget* front = frontWindow();
    if (front == nullptr) return failure(QStringLiteral("no window in front"));
    QJsonArray buttons;
    for (QAbstractButton* b : front->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(front) || !b->isEnabled() || b->window() != front) continue;
        buttons.append(QJsonObject{{"control", b->objectName()},
                                   {"dialog", dialogOf(b)},
                                   {"text", withoutMnemonic(b->text())},
                                   {"class", b->metaObject()->className()}});
    }
    return {{"ok", true}, {"window", describeWindow(front)}, {"buttons", buttons}};
}

}  // namespace

DriverAgent::DriverAgent(const QString& socketPath) {
    QCoreApplication::instance()->installEventFilter(this);
    connect(&socket_, &QLocalSocket::readyRead, this, &DriverAgent::readCommands);
    socket_.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket_.connectToServer(socketPath);
    if (!socket_.waitForConnected(10000)) {
        std::fprintf(stderr, "driver: cannot reach %s\n", qPrintable(socketPath));
    }
}

bool DriverAgent::eventFilter(QObject* watched, QEvent* event) {
    // Like a window manager, the driver activates a window when it is shown, and the frontmost
    // one when the active one goes; a window that asks to be shown without activation (the
    // image strip floating over the form) never takes the keyboard that way.
    auto* window = qobject_cast<QWidget*>(watched);
    const bool managed = window != nullptr && window->isWindow() && window->windowType() != Qt::Popup &&
                         window->windowType() != Qt::ToolTip && window->windowType() != Qt::SplashScreen &&
                         !window->testAttribute(Qt::WA_ShowWithoutActivating);
    if (managed && event->type() == QEvent::Show) {
        shownWindows_.removeAll(window);
        shownWindows_.append(window);
        QMetaObject::invokeMethod(this, &DriverAgent::activateFrontmostShown, Qt::QueuedConnection);
    } else if (managed && event->type() == QEvent::Hide) {
        shownWindows_.removeAll(window);
        QMetaObject::invokeMethod(this, &DriverAgent::activateFrontmostShown, Qt::QueuedConnection);
    } else if (managed && event->type() == QEvent::WindowDeactivate) {
        // a window that came and went at once can take the activation with it when it goes
        QMetaObject::invokeMethod(this, &DriverAgent::activateFrontmostShown, Qt::QueuedConnection);
    }
    return false;
}

void DriverAgent::activateFrontmostShown() {
    shownWindows_.removeAll(nullptr);
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* frontmost = modal != nullptr ? modal : shownWindows_.isEmpty() ? nullptr : shownWindows_.last().data();
    if (frontmost != nullptr && frontmost->isVisible() && QApplication::activeWindow() != frontmost) {
        frontmost->activateWindow();
    }
}

void DriverAgent::readCommands() {
    received_ += socket_.readAll();
    for (qsizetype end = received_.indexOf('\n'); end >= 0; end = received_.indexOf('\n')) {
        waiting_.append(QJsonDocument::fromJson(received_.left(end)).object());
        received_.remove(0, end + 1);
        // Served from the event loop, never from inside this slot: a command that opens a modal
        // window must not keep the socket from reading the commands that answer it.
        QMetaObject::invokeMethod(this, &DriverAgent::serveNextCommand, Qt::QueuedConnection);
    }
}

void DriverAgent::typeNextCharacter() {
    const QChar c = typing_.front();
    typing_.remove(0, 1);
    deliverCharacter(c);
    // The rest of the text, and every command after it, from the next turn of the event loop.
    QMetaObject::invokeMethod(this, &DriverAgent::serveNextCommand, Qt::QueuedConnection);
}

void DriverAgent::reply(const QJsonObject& answer) {
    socket_.write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    socket_.flush();
}

void DriverAgent::serveNextCommand() {
    if (!typing_.isEmpty()) return typeNextCharacter();
    if (waiting_.isEmpty()) return;
    const QJsonObject command = waiting_.takeFirst();
    const QString what = command.value(kDo).toString();
    QString why;
    if (what == kKey) {
        const QKeySequence keys = QKeySequence::fromString(command.value("keys").toString(), QKeySequence::PortableText);
        if (keys.isEmpty() || keyTarget() == nullptr) return reply(failure("cannot press " + command.value("keys").toString()));
        reply({{"ok", true}});
        deliverKeys(keys);
    } else if (what == kType) {
        if (keyTarget() == nullptr) return reply(failure(QStringLiteral("nothing to type into")));
        reply({{"ok", true}});
        typing_ = command.value("text").toString();
        if (!typing_.isEmpty()) typeNextCharacter();
    } else if (what == kClick) {
        const PlannedClick click = planClick(command, why);
        if (click.widget == nullptr) return reply(failure(why));
        reply({{"ok", true}});
        deliverClick(click);
    } else if (what == kState) {
        reply(state());
    } else if (what == kRead) {
        QWidget* control = findControl(command.value("control").toString(), command.value("window").toString(),
                                          Reach::ToSee, why);
        reply(control != nullptr ? describeControl(control) : failure(why));
    } else if (what == kShot) {
        reply(shot(command));
    } else if (what == kButtons) {
        reply(pressableButtons());
    } else {
        reply(failure("unknown command " + what));
    }
}

}  // namespace vurn::driver
