#pragma once
// A real VURN program started as a process and driven through its windows by a scripted
// session: keys, typing and clicks reach it as a person's do (through the driver plugin loaded
// into it, see driver_protocol.h), and the session reads back what the windows show.
//
//   DrivenProgram program({.program = VURN_PROGRAM, .folder = folder, .configHome = settings});
//   ASSERT_TRUE(program.start()) << program.lastError();
//   program.click("c1019");                          // "&Brugerdata" on the start page
//   program.type("Anna Berg");
//   program.key("Alt+G");                            // "&Gem"
//   ASSERT_TRUE(program.waitForFocus("c2001"));
//
// No event loop is needed on the session's side: every call waits for its answer itself.
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace vurn::driver {

struct DrivenProgramSetup {
    QString program;                   // the executable
    QStringList arguments{};           // its command line after the program's name
    QString folder;                    // its working folder
    QString configHome;                // XDG_CONFIG_HOME: where its settings live
    QString platform = "offscreen";    // QT_QPA_PLATFORM
    QSize offscreenSize{};             // the offscreen screen's size; empty: the platform's own (800 x 600)
    QString pluginFolder = VURN_DRIVER_PLUGIN_FOLDER;  // holds generic/ with the driver plugin
};

class DrivenProgram {
public:
    explicit DrivenProgram(DrivenProgramSetup setup);
    // Ends the program when it still runs (see end()); virtual, as a session may hold a program
    // that owns more (its folder's copy) through a DrivenProgram pointer.
    virtual ~DrivenProgram();
    DrivenProgram(const DrivenProgram&) = delete;
    DrivenProgram& operator=(const DrivenProgram&) = delete;

    // Starts the program and waits until its driver is connected; false with lastError() when
    // it did not start or never connected.
    bool start();
    // One command and its answer ({"ok":false,"error":...} when there was none in time).
    QJsonObject ask(const QJsonObject& command);

    // Input, as a person gives it; false with lastError() when it could not be given.
    bool key(const QString& keys);                 // "Tab", "Alt+G", "Ctrl+Home", "F7"
    bool type(const QString& text);                // '\n' is Enter
    bool click(const QString& control, const QString& item = {});
    bool doubleClick(const QString& control, const QString& item);  // a row of a list
    bool clickButton(const QString& text);         // a button of the front window by its text

    // What the windows show.
    QJsonObject state();
    QJsonObject read(const QString& control, const QString& window = {});
    QString text(const QString& control, const QString& window = {});
    QString frontWindow();                         // object name of the window in front
    QString focusedControl();                      // object name of the focus widget
    // The message box in front, or an empty object when none is open.
    QJsonObject box();

    // Waits, asking again and again, until the condition holds; false after the timeout.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
    bool waitForWindow(const QString& name) { return waitFor([&] { return frontWindow() == name; }); }
    bool waitForFocus(const QString& control) { return waitFor([&] { return focusedControl() == control; }); }

    // Waits for the program's end; its exit code, and all it wrote to standard output and error.
    bool finished(int timeoutMs = 30000);
    // Kills the program when it still runs and waits until it is gone: a class that gives the
    // program its folder ends it so before it removes the folder.
    void end();
    int exitCode() const { return process_.exitCode(); }
    bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
    QString output() const;
    QString lastError() const { return lastError_; }

private:
    bool succeeded(const QJsonObject& answer);
    // QT_QPA_PLATFORM, with a screen of the size asked for written beside the socket.
    QString platformWithScreen();

    DrivenProgramSetup setup_;
    QTemporaryDir session_;  // the program's output and its screen, outside its folder
    QLocalServer server_;
    std::unique_ptr<QLocalSocket> agent_;
    QByteArray received_;
    QProcess process_;
    QString lastError_;
};

}  // namespace vurn::driver
