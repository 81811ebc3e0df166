#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace zorvik::test {

// A private X server (Xvfb) with the openbox window manager, for tests of the X11 layer.
class XvfbSession {
public:
    XvfbSession();
    ~XvfbSession();

    // Starts the server on a free display number and exports DISPLAY; false when it failed.
    bool start(bool withWindowManager = true);
    QString display() const { return display_; }

    // Runs an X client (xdotool, xclip, xprop, ...) on this display and returns its stdout.
    static QString run(const QString& program, const QStringList& args, int* exitCode = nullptr,
                       int timeoutMs = 10000);
    // The first window of the process pid on this display, 0 when none appears in time.
    static quint32 windowOfProcess(qint64 pid);

private:
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
    QString display_;
};

} // namespace zorvik::test
