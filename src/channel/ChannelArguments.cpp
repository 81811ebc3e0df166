/*
 * Reads typed values out of a channel argument without ever throwing. The constructor keeps the
 * argument's map, or an empty map when the argument is no map, and every keyed getter passes
 * `map_.value(key)` through one static check. A missing key comes back from QVariantMap as an
 * invalid QVariant, so it fails the check like any wrong type and gives nullopt, and the fallback
 * getters then apply value_or. `numberValue` builds on `integerValue`, and `rectangleValue` reads
 * through a nested ChannelArguments, so frame numbers may be doubles or integers.
 */
#include "channel/ChannelArguments.h"

#include "channel/CardFrameKeys.h"

namespace zorvik {

// An empty map for a non-map argument lets every getter run unchanged; only isMap_ records the
// difference.
ChannelArguments::ChannelArguments(const QVariant& arguments) {
    const std::optional<QVariantMap> map = mapValue(arguments);
    isMap_ = map.has_value();
    map_ = map.value_or(QVariantMap());
}

// Only the LongLong and Int type ids count: a double 3.0, the string "3" or a UInt value all give
// nullopt.
std::optional<qint64> ChannelArguments::integerValue(const QVariant& value) {
    const int type = value.typeId();
    if (type == QMetaType::LongLong || type == QMetaType::Int)
        return value.toLongLong();
    return std::nullopt;
}

// Double is checked first; an integer such as 5 then becomes 5.0, and integers beyond 2^53 can
// lose precision in the conversion.
std::optional<double> ChannelArguments::numberValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Double)
        return value.toDouble();
    if (const std::optional<qint64> integer = integerValue(value))
        return double(*integer);
    return std::nullopt;
}

std::optional<QString> ChannelArguments::stringValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QVariantMap> ChannelArguments::mapValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

std::optional<bool> ChannelArguments::booleanValue(const QVariant& value) {
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

// A non-map value leaves the nested reader empty, so every key is absent and the result is
// nullopt. Example: {x:0, y:10, w:100.5, h:40} gives QRectF(0, 10, 100.5, 40), and dropping h
// gives nullopt.
std::optional<QRectF> ChannelArguments::rectangleValue(const QVariant& value) {
    const ChannelArguments rect(value);
    namespace Key = CardFrameKeys;
    const auto x = rect.optionalNumber(Key::kX), y = rect.optionalNumber(Key::kY),
               w = rect.optionalNumber(Key::kW), h = rect.optionalNumber(Key::kH);
    if (!x || !y || !w || !h)
        return std::nullopt;
    return QRectF(*x, *y, *w, *h);
}

QString ChannelArguments::string(const QString& key, const QString& fallback) const {
    return optionalString(key).value_or(fallback);
}

std::optional<QString> ChannelArguments::optionalString(const QString& key) const {
    return stringValue(map_.value(key));
}

qint64 ChannelArguments::integer(const QString& key, qint64 fallback) const {
    return optionalInteger(key).value_or(fallback);
}

std::optional<qint64> ChannelArguments::optionalInteger(const QString& key) const {
    return integerValue(map_.value(key));
}

bool ChannelArguments::boolean(const QString& key, bool fallback) const {
    return optionalBoolean(key).value_or(fallback);
}

std::optional<bool> ChannelArguments::optionalBoolean(const QString& key) const {
    return booleanValue(map_.value(key));
}

double ChannelArguments::number(const QString& key, double fallback) const {
    return optionalNumber(key).value_or(fallback);
}

std::optional<double> ChannelArguments::optionalNumber(const QString& key) const {
    return numberValue(map_.value(key));
}

QVariantMap ChannelArguments::map(const QString& key) const {
    return mapValue(map_.value(key)).value_or(QVariantMap());
}

// A missing key or any non-list value gives an empty list.
QVariantList ChannelArguments::list(const QString& key) const {
    const QVariant value = map_.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

// Positions stay aligned with the input: a third element that is no rectangle yields nullopt at
// index 2 instead of being skipped.
QList<std::optional<QRectF>> ChannelArguments::rectangles(const QString& key) const {
    QList<std::optional<QRectF>> result;
    for (const QVariant& element : list(key))
        result.append(rectangleValue(element));
    return result;
}

} // namespace zorvik
