#pragma once

#include "platform/AppDirectories.h"

#include <QDir>
#include <QTemporaryDir>

namespace zorvik {

// Folders inside a temporary directory that is removed with the object.
class TempAppDirectories : public AppDirectories {
public:
    QString appDataDir() const override {
        const QString dir = root.path() + "/data";
        QDir().mkpath(dir);
        return dir;
    }
    QString configDir() const override {
        const QString dir = root.path() + "/config";
        QDir().mkpath(dir);
        return dir;
    }

    QTemporaryDir root;
};

} // namespace zorvik
