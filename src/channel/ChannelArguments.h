#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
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
    // Numbers where fractions make sense (coordinates, radii): a double or an integer.
    static std::optional<double> numberValue(const QVariant& value);
    // Bare values (an argument or an answer that is no map): the value when it has that type;
    // no other type is turned into one.
    static std::optional<QString> stringValue(const QVariant& value);
    static std::optional<QVariantMap> mapValue(const QVariant& value);
    static std::optional<bool> booleanValue(const QVariant& value);
    // A map of the four numbers of CardFrameKeys, as screens report their card frames.
    static std::optional<QRectF> rectangleValue(const QVariant& value);

    bool isMap() const { return isMap_; }
    bool contains(const QString& key) const { return map_.contains(key); }
    QString string(const QString& key, const QString& fallback = {}) const;
    std::optional<QString> optionalString(const QString& key) const;
    qint64 integer(const QString& key, qint64 fallback = 0) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    bool boolean(const QString& key, bool fallback = false) const;
    std::optional<bool> optionalBoolean(const QString& key) const;
    double number(const QString& key, double fallback = 0) const;
    std::optional<double> optionalNumber(const QString& key) const;
    QVariantMap map(const QString& key) const;
    QVariantList list(const QString& key) const;
    // One entry per element of the list under key, none where an element is no rectangle.
    QList<std::optional<QRectF>> rectangles(const QString& key) const;

private:
    QVariantMap map_;
    bool isMap_ = false;
};

} // namespace zorvik
