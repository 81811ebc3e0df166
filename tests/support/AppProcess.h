#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace zorvik::test {

// The whole app as a user starts it, on the test's X server, with a home and data folders of its
// own. Its log goes to a file the test can read.
class AppProcess {
public:
    // The app's executable (ZORVIK_EXECUTABLE in the suites that start it).
    explicit AppProcess(QString executable);
    ~AppProcess();

    // Starts it with these variables added, and waits for its main window's first frame.
    bool start(const QProcessEnvironment& extra = {});
    QString log() const;
    // Whether it ended by itself, normally and with exit code 0, within the time.
    bool endsCleanly(int timeoutMs);
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    QString homePath() const { return home_.path(); }

private:
    QString executable_;
    QTemporaryDir home_;
    QTemporaryDir runtime_;
    QProcess process_;
};

// The X ids of the visible windows of that exact title, as xdotool finds them.
QStringList visibleWindows(const QString& title);

} // namespace zorvik::test
