#pragma once
// The in-program end of a scripted session: connects to the session's local socket when the
// program's QGuiApplication loads the plugin, and serves its commands (driver_protocol.h) with
// real key and mouse events, which pass the program's application filters exactly as a user's
// keys and clicks do. It also does what a desktop's window manager does on a screen: a window
// that appears is made the active one, and when the active window goes the one shown before it
// becomes active again.
#include <QByteArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QStringList>

namespace vurn::driver {

class DriverAgent : public QObject {
    Q_OBJECT
public:
    explicit DriverAgent(const QString& socketPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activateFrontmostShown();
    void readCommands();
    void serveNextCommand();
    // One character of the text being typed. A keyboard gives the program one key per turn of
    // its event loop, so whatever a key posts (a file dialog's completer updating its list, the
    // folder contents it asked for) is done before the next key comes; the text's keys all sent
    // in one turn leave a file dialog's completer behind the text, and its Enter then takes the
    // completer's stale state instead of the typed name.
    void typeNextCharacter();
    void reply(const QJsonObject& answer);

    QLocalSocket socket_;
    QByteArray received_;
    QList<QJsonObject> waiting_;
    QString typing_;  // the characters of a "type" command not yet given; commands wait behind them
    QList<QPointer<QWidget>> shownWindows_;  // top-level windows in the order they appeared
};

}  // namespace vurn::driver
