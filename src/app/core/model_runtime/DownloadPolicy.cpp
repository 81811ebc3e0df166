#include "app/core/model_runtime/DownloadPolicy.h"

#include <QFile>
#include <QHostInfo>

#include <sys/statvfs.h>

namespace zorvik {

// statvfs rather than QStorageInfo: it is asked before every write, and QStorageInfo reads the
// mount table each time.
qint64 DownloadPolicy::defaultFreeBytes(const QString& folder) {
    struct statvfs info {};
    if (statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

void DownloadPolicy::defaultLookUpHost(const QString& host, QObject* context,
                                       std::function<void(bool found)> answer) {
    QHostInfo::lookupHost(host, context, [answer = std::move(answer)](const QHostInfo& info) {
        answer(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
    });
}

} // namespace zorvik
