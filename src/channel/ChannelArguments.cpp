#include "channel/ChannelArguments.h"

namespace zorvik {

ChannelArguments::ChannelArguments(const QVariant& arguments)
    : isMap_(arguments.typeId() == QMetaType::QVariantMap) {
    if (isMap_)
        map_ = arguments.toMap();
}

std::optional<qint64> ChannelArguments::integerValue(const QVariant& value) {
    const int type = value.typeId();
    if (type == QMetaType::LongLong || type == QMetaType::Int)
        return value.toLongLong();
    return std::nullopt;
}

QString ChannelArguments::string(const QString& key, const QString& fallback) const {
    return optionalString(key).value_or(fallback);
}

std::optional<QString> ChannelArguments::optionalString(const QString& key) const {
    const QVariant value = map_.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

qint64 ChannelArguments::integer(const QString& key, qint64 fallback) const {
    return optionalInteger(key).value_or(fallback);
}

std::optional<qint64> ChannelArguments::optionalInteger(const QString& key) const {
    return integerValue(map_.value(key));
}

bool ChannelArguments::boolean(const QString& key, bool fallback) const {
    const QVariant value = map_.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

QVariantMap ChannelArguments::map(const QString& key) const {
    const QVariant value = map_.value(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace zorvik
