#pragma once

#include <QByteArray>
#include <QStringView>

namespace zorvik {

// The text in UTF-8, in a buffer of its own size. QString::toUtf8() reserves three bytes for
// every UTF-16 unit and keeps that room: texts held by the thousand (notes, a bundle's entries)
// would take three times their size. A copy rather than squeeze(), whose shrink in place leaves
// a hole beside every text.
inline QByteArray compactUtf8(QStringView text) {
    const QByteArray bytes = text.toUtf8();
    return QByteArray(bytes.constData(), bytes.size());
}

} // namespace zorvik
