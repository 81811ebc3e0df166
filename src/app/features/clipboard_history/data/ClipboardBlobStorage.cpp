#include "app/features/clipboard_history/data/ClipboardBlobStorage.h"

#include "app/features/clipboard_history/domain/ClipboardFileException.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

namespace zorvik {
namespace {

void deleteIfPresent(const std::optional<QString>& path) {
    if (!path || path->isEmpty())
        return;
    const QFileInfo info(*path);
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(*path);
    if (!file.remove())
        throw ClipboardFileException(
            QStringLiteral("No se pudo borrar %1: %2").arg(*path, file.errorString()));
}

} // namespace

QFuture<void> ClipboardBlobStorage::deleteFiles(const std::optional<QString>& imagePath,
                                                const std::optional<QString>& thumbnailPath) {
    return QtConcurrent::run([imagePath, thumbnailPath] {
        deleteIfPresent(imagePath);
        deleteIfPresent(thumbnailPath);
    });
}

} // namespace zorvik
