#pragma once

#include <QCoreApplication>
#include <QString>

namespace zorvik {

// The application of the active window at one moment.
struct FrontmostApplicationInfo {
    quint32 window = 0; // the X window id
    qint64 pid = 0;     // 0 when the window does not tell
    QString name;       // empty when not known
    QString id;         // the application's identifier (its window class); empty when not known

    bool isThisApplication() const { return pid != 0 && pid == QCoreApplication::applicationPid(); }
};

} // namespace zorvik
