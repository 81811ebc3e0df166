#include "support/AppProcess.h"

#include "support/FutureWait.h"
#include "support/XvfbSession.h"

#include <QFile>

namespace zorvik::test {

AppProcess::AppProcess(QString executable) : executable_(std::move(executable)) {}

AppProcess::~AppProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10'000))
        process_.kill();
    process_.waitForFinished();
}

bool AppProcess::start(const QProcessEnvironment& extra) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.insert("HOME", home_.path());
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.insert("XDG_CONFIG_HOME", home_.filePath(".config"));
    environment.insert("XDG_DATA_HOME", home_.filePath(".local/share"));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(home_.filePath("app.log"));
    process_.start(executable_, {});
    if (!process_.waitForStarted())
        return false;
    return waitUntil([this] { return log().contains("[Startup] primer fotograma"); }, 30'000);
}

QString AppProcess::log() const {
    QFile file(home_.filePath("app.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool AppProcess::endsCleanly(int timeoutMs) {
    waitUntil([this] { return !isRunning(); }, timeoutMs);
    return !isRunning() && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == 0;
}

QStringList visibleWindows(const QString& title) {
    return XvfbSession::run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"})
        .split('\n', Qt::SkipEmptyParts);
}

} // namespace zorvik::test
