#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zorvik::test {

// A temporary folder standing in for /proc or /sys: files written by relative path.
class FixtureTree {
public:
    QString path() const { return dir_.path(); }

    void write(const QString& relative, const QByteArray& content) const {
        const QString full = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

    void remove(const QString& relative) const { QFile::remove(dir_.filePath(relative)); }

private:
    QTemporaryDir dir_;
};

} // namespace zorvik::test
