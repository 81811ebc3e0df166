#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace zorvik::test {

XvfbSession::XvfbSession() = default;

XvfbSession::~XvfbSession() {
    for (QProcess* p : {windowManager_.get(), server_.get()}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(1000);
        }
    }
}

bool XvfbSession::start(bool withWindowManager) {
    for (int number = 90 + int(QCoreApplication::applicationPid() % 400); number < 1000; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        server_ = std::make_unique<QProcess>();
        server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_->start(QStringLiteral("Xvfb"),
                       {QStringLiteral(":%1").arg(number), "-screen", "0", "1920x1080x24",
                        "-nolisten", "tcp", "+extension", "XTEST", "-noreset"});
        if (!server_->waitForStarted(3000))
            return false;
        QDeadlineTimer deadline(5000);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        while (!QFile::exists(socket) && !deadline.hasExpired() &&
               server_->state() == QProcess::Running)
            QThread::msleep(20);
        if (server_->state() != QProcess::Running)
            continue; // lost a race for this display number
        display_ = QStringLiteral(":%1").arg(number);
        qputenv("DISPLAY", display_.toUtf8());
        break;
    }
    if (display_.isEmpty())
        return false;
    if (withWindowManager) {
        windowManager_ = std::make_unique<QProcess>();
        windowManager_->start(QStringLiteral("openbox"), {});
        if (!windowManager_->waitForStarted(3000))
            return false;
        QDeadlineTimer deadline(5000);
        int code = 1;
        while (!deadline.hasExpired()) {
            const QString out = run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, &code);
            if (code == 0 && out.contains("window id"))
                break;
            QThread::msleep(50);
        }
    }
    return true;
}

QString XvfbSession::run(const QString& program, const QStringList& args, int* exitCode,
                         int timeoutMs) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

quint32 XvfbSession::windowOfProcess(qint64 pid) {
    // A search that meets a window being destroyed (another client's) ends at once with
    // nothing found: ask again.
    const QDeadlineTimer deadline(10000);
    do {
        const quint32 window = run("xdotool", {"search", "--sync", "--pid", QString::number(pid)})
                                   .trimmed()
                                   .section('\n', 0, 0)
                                   .toUInt();
        if (window != 0)
            return window;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return 0;
}

} // namespace zorvik::test
