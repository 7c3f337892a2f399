#include "driven_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QThread>

#include "driver_protocol.h"

namespace vurn::driver {
namespace {

constexpr int kStartTimeoutMs = 30000;
// A reply comes at once (input is answered before it is delivered); only a program busy with a
// long piece of work (a backup, a check) makes it wait.
constexpr int kReplyTimeoutMs = 60000;
constexpr int kPollIntervalMs = 15;

}  // namespace

DrivenProgram::DrivenProgram(DrivenProgramSetup setup) : setup_(std::move(setup)) {}

DrivenProgram::~DrivenProgram() { end(); }

void DrivenProgram::end() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

QString DrivenProgram::platformWithScreen() {
    if (setup_.platform != QLatin1String("offscreen") || setup_.offscreenSize.isEmpty()) return setup_.platform;
    const QJsonObject screen{{"name", "OffscreenScreen"}, {"x", 0}, {"y", 0}, {"width", setup_.offscreenSize.width()},
                             {"height", setup_.offscreenSize.height()}, {"logicalDpiX", 96}, {"logicalDpiY", 96},
                             {"logicalBaseDpi", 96}, {"dpr", 1}};
    const QString configFile = session_.filePath(QStringLiteral("screen.json"));
    QFile config(configFile);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson()) < 0) {
        return setup_.platform;  // the platform's own screen: the session then sees what a small screen shows
    }
    // Qt reads the platform's arguments as Latin-1: a path with other letters (a temporary folder
    // under "æblegrød") would name no file. The path from the program's working folder names the
    // same file in the letters the two paths do not share, which are the session's own.
    return setup_.platform + ":configfile=" + QDir(setup_.folder).relativeFilePath(configFile);
}

bool DrivenProgram::start() {
    // A name in the abstract namespace, not a file in the session's folder: a socket's path has
    // room for some 107 bytes, which a clone in a deep folder leaves no room for, and a name of
    // this process and this program alone meets no other session's.
    static int sessions = 0;
    const QString socketPath =
        QStringLiteral("vurn-driver-%1-%2").arg(QCoreApplication::applicationPid()).arg(++sessions);
    server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server_.listen(socketPath)) {
        lastError_ = "cannot listen on " + socketPath + ": " + server_.errorString();
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platformWithScreen());
    environment.insert("XDG_CONFIG_HOME", setup_.configHome);
    environment.insert("QT_PLUGIN_PATH", setup_.pluginFolder);
    environment.insert("QT_QPA_GENERIC_PLUGINS", QString(kPluginKey) + ":" + socketPath);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(setup_.folder);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(session_.filePath(QStringLiteral("output.txt")));
    process_.start(setup_.program, setup_.arguments);
    if (!process_.waitForStarted(kStartTimeoutMs)) {
        lastError_ = "cannot start " + setup_.program + ": " + process_.errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (!server_.hasPendingConnections()) {
        if (process_.state() == QProcess::NotRunning || waited.elapsed() > kStartTimeoutMs) {
            lastError_ = "the program never connected its driver; it wrote: " + output();
            return false;
        }
        server_.waitForNewConnection(kPollIntervalMs);
        process_.waitForFinished(0);
    }
    agent_.reset(server_.nextPendingConnection());
    agent_->setParent(nullptr);
    return true;
}

QJsonObject DrivenProgram::ask(const QJsonObject& command) {
    if (agent_ == nullptr || agent_->state() != QLocalSocket::ConnectedState) {
        return {{"ok", false}, {"error", "the program is not connected"}};
    }
    agent_->write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    agent_->waitForBytesWritten(kReplyTimeoutMs);
    QElapsedTimer waited;
    waited.start();
    while (!received_.contains('\n')) {
        if (waited.elapsed() > kReplyTimeoutMs || agent_->state() != QLocalSocket::ConnectedState) {
            return {{"ok", false}, {"error", "no answer to " + QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact))}};
        }
        agent_->waitForReadyRead(kPollIntervalMs);
        received_ += agent_->readAll();
    }
    const qsizetype end = received_.indexOf('\n');
    const QJsonObject answer = QJsonDocument::fromJson(received_.left(end)).object();
    received_.remove(0, end + 1);
    return answer;
}

bool DrivenProgram::succeeded(const QJsonObject& answer) {
    if (answer.value("ok").toBool()) return true;
    lastError_ = answer.value("error").toString();
    return false;
}

bool DrivenProgram::key(const QString& keys) { return succeeded(ask({{kDo, kKey}, {"keys", keys}})); }
bool DrivenProgram::type(const QString& text) { return succeeded(ask({{kDo, kType}, {"text", text}})); }

bool DrivenProgram::click(const QString& control, const QString& item) {
    return succeeded(ask({{kDo, kClick}, {"control", control}, {"item", item}}));
}

bool DrivenProgram::doubleClick(const QString& control, const QString& item) {
    return succeeded(ask({{kDo, kClick}, {"control", control}, {"item", item}, {"double", true}}));
}

bool DrivenProgram::clickButton(const QString& text) { return succeeded(ask({{kDo, kClick}, {"item", text}})); }

QJsonObject DrivenProgram::state() { return ask({{kDo, kState}}); }

QJsonObject DrivenProgram::read(const QString& control, const QString& window) {
    return ask({{kDo, kRead}, {"control", control}, {"window", window}});
}

QString DrivenProgram::text(const QString& control, const QString& window) {
    return read(control, window).value("text").toString();
}

QString DrivenProgram::frontWindow() { return state().value("front").toObject().value("name").toString(); }
QString DrivenProgram::focusedControl() { return state().value("focus").toObject().value("name").toString(); }

QJsonObject DrivenProgram::box() {
    const QJsonObject modal = state().value("modal").toObject();
    return modal.value("class").toString() == QLatin1String("QMessageBox") ? modal : QJsonObject{};
}

bool DrivenProgram::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs) return false;
        QThread::msleep(kPollIntervalMs);
    }
    return true;
}

bool DrivenProgram::finished(int timeoutMs) {
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
}

QString DrivenProgram::output() const {
    QFile file(session_.filePath(QStringLiteral("output.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace vurn::driver
