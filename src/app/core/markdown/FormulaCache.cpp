/*
 * A formula's cache id is the hex SHA-1 of its TeX with its mode as a prefix, so the inline and
 * display forms of one TeX get different ids.
 */
#include "app/core/markdown/FormulaCache.h"

#include <QCryptographicHash>

namespace zorvik {

QString FormulaCache::idOf(const QString& tex, bool display) {
    const QByteArray key = (display ? "D:" : "I:") + tex.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

} // namespace zorvik
