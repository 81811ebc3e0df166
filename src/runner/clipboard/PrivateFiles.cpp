#include "runner/clipboard/PrivateFiles.h"

#include <QDir>
#include <QSaveFile>

namespace zorvik {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;

} // namespace

bool PrivateFiles::makeFolder(const QString& path) {
    return !path.isEmpty() && QDir().mkpath(path) && QFile::setPermissions(path, kOwnerFolder);
}

bool PrivateFiles::write(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    // The temporary file gets the permissions before any byte is in it.
    return file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerOnly) &&
           file.write(bytes) == bytes.size() && file.commit();
}

} // namespace zorvik
