#pragma once

#include <QFuture>
#include <QString>

#include <optional>

namespace zorvik {

// Deletes the image and thumbnail files the host wrote for an entry. Application icons are a
// shared cache and never deleted here.
class ClipboardBlobStorage {
public:
    virtual ~ClipboardBlobStorage() = default;

    // Deletes each path that is set and names an existing file, image first. Fails with
    // ClipboardFileException when a file exists but cannot be deleted.
    virtual QFuture<void> deleteFiles(const std::optional<QString>& imagePath,
                                      const std::optional<QString>& thumbnailPath);
};

} // namespace zorvik
