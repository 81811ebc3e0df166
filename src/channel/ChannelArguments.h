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

    // The one integer rule of the channel: the codec gives 64-bit integers, host code may hand
    // over plain ints; nothing else (no double, no numeric string) is an integer.
    static std::optional<qint64> integerValue(const QVariant& value);

    bool isMap() const { return isMap_; }
    bool contains(const QString& key) const { return map_.contains(key); }
    QString string(const QString& key, const QString& fallback = {}) const;
    std::optional<QString> optionalString(const QString& key) const;
    qint64 integer(const QString& key, qint64 fallback = 0) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    bool boolean(const QString& key, bool fallback = false) const;
    QVariantMap map(const QString& key) const;

private:
    QVariantMap map_;
    bool isMap_ = false;
};

} // namespace zorvik
