#pragma once

#include <QCryptographicHash>
#include <QString>

namespace zorvik {

class ContentHasher {
public:
    // SHA-256 of the UTF-8 bytes, as 64 lower-case hex digits.
    QString hashText(const QString& text) const {
        return QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
    }
};

} // namespace zorvik
