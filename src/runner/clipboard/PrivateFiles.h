#pragma once

#include <QByteArray>
#include <QString>

namespace zorvik {

// Clipboard files hold what the user copied: folders 0700, files 0600, whatever the umask.
class PrivateFiles {
public:
    // Creates the folder and its missing parents; an existing folder is made private too.
    static bool makeFolder(const QString& path);
    // Replaces the file as a whole; false when it could not be written.
    static bool write(const QString& path, const QByteArray& bytes);
};

} // namespace zorvik
