#pragma once

#include <QString>

namespace zorvik {

// What the runtime knows about its active model file.
struct ModelInstallRecord {
    QString fileName;
    QString path;
    // True for a file the runtime downloaded (and so owns), false for a registered local file.
    bool downloaded = false;
    // The size the file had when it was installed, in bytes.
    qint64 size = 0;
};

} // namespace zorvik
