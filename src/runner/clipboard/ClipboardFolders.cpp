#include "runner/clipboard/ClipboardFolders.h"

#include "runner/clipboard/PrivateFiles.h"

#include <QDir>

namespace zorvik {

ClipboardFolders ClipboardFolders::under(const QString& appDataDir) {
    if (appDataDir.isEmpty())
        return {};
    const QDir base(appDataDir);
    ClipboardFolders folders{base.filePath(QStringLiteral("clipboard_blobs")),
                             base.filePath(QStringLiteral("clipboard_thumbs")),
                             base.filePath(QStringLiteral("clipboard_icons"))};
    for (const QString& folder : {folders.blobs, folders.thumbs, folders.icons})
        PrivateFiles::makeFolder(folder);
    return folders;
}

QString ClipboardFolders::file(const QString& folder, const QString& name) {
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

} // namespace zorvik
