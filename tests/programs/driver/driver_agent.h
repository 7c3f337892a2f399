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
    void reply(const QJsonObject& answer);

    QLocalSocket socket_;
    QByteArray received_;
    QList<QJsonObject> waiting_;
    QList<QPointer<QWidget>> shownWindows_;  // top-level windows in the order they appeared
};

}  // namespace vurn::driver
