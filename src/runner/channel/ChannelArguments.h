#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zorvik {

// Lenient reader of a channel call's argument map: a missing key, a value of another type, or an
// argument that is not a map at all gives the caller's default.
class ChannelArguments {
public:
    explicit ChannelArguments(const QVariant& arguments);

    QString string(const QString& key, const QString& fallback = {}) const;
    // Integers arrive as 64-bit from the codec; plain ints from host code count too.
    qint64 integer(const QString& key, qint64 fallback = 0) const;

private:
    QVariantMap map_;
};

} // namespace zorvik
