#include "app/core/model_runtime/DownloadPolicy.h"

#include <QStorageInfo>

namespace zorvik {

qint64 DownloadPolicy::defaultFreeBytes(const QString& folder) {
    return QStorageInfo(folder).bytesAvailable();
}

} // namespace zorvik
