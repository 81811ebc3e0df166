#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace zorvik {

// Which model file the runtime installs: one setting.
struct ModelDescriptor {
    QString fileName;
    QUrl downloadUrl;
    // 0: the size the server announces, recorded at install and checked from then on.
    qint64 expectedSize = 0;
    // Lower-case hex; empty when not checked.
    QByteArray sha256;
};

} // namespace zorvik
