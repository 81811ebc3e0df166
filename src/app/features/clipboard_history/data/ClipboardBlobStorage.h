#pragma once

#include "ground/async/SerialWorker.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvik {

// Deletes the image and thumbnail files the host wrote for an entry, and the ones no entry
// names. Application icons are a shared cache and never deleted here. The files go on a worker,
// in the order asked; the futures finish on the caller's thread.
class ClipboardBlobStorage {
public:
    // How old a file no entry names must be before a sweep after a capture takes it: younger
    // ones may belong to a capture still on its way.
    static constexpr qint64 kOrphanAgeSeconds = 60;

    // sweptFolders: where the host writes images and thumbnails.
    explicit ClipboardBlobStorage(QStringList sweptFolders = {})
        : sweptFolders_(std::move(sweptFolders)) {}
    virtual ~ClipboardBlobStorage() = default;

    // Deletes each path that is set and names an existing file, image first. Fails with
    // ClipboardFileException when a file exists but cannot be deleted.
    virtual QFuture<void> deleteFiles(const std::optional<QString>& imagePath,
                                      const std::optional<QString>& thumbnailPath);
    // Deletes the files of the swept folders that are not in `named` and were last written
    // before `writtenBefore`; the number deleted.
    virtual QFuture<int> deleteOrphans(const std::vector<QString>& named,
                                       const QDateTime& writtenBefore);

private:
    QStringList sweptFolders_;
    SerialWorker worker_{QStringLiteral("clipboard-files")};
};

} // namespace zorvik
