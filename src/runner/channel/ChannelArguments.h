#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// Lenient reader of a channel call's argument map: a missing key, a value of another type, or an
// argument that is not a map at all gives the caller's default.
class ChannelArguments {
public:
    explicit ChannelArguments(const QVariant& arguments);

    QString string(const QString& key, const QString& fallback = {}) const;
    // None when the key is missing or holds no string.
    std::optional<QString> optionalString(const QString& key) const;
    bool boolean(const QString& key, bool fallback = false) const;
    // Integers arrive as 64-bit from the codec; plain ints from host code count too.
    qint64 integer(const QString& key, qint64 fallback = 0) const;

private:
    QVariantMap map_;
};

} // namespace zorvik
