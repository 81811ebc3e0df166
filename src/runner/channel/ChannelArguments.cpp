#include "runner/channel/ChannelArguments.h"

namespace zorvik {

ChannelArguments::ChannelArguments(const QVariant& arguments) {
    if (arguments.typeId() == QMetaType::QVariantMap)
        map_ = arguments.toMap();
}

QString ChannelArguments::string(const QString& key, const QString& fallback) const {
    const QVariant value = map_.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

std::optional<QString> ChannelArguments::optionalString(const QString& key) const {
    const QVariant value = map_.value(key);
    return value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt;
}

bool ChannelArguments::boolean(const QString& key, bool fallback) const {
    const QVariant value = map_.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

qint64 ChannelArguments::integer(const QString& key, qint64 fallback) const {
    const QVariant value = map_.value(key);
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int ? value.toLongLong() : fallback;
}

} // namespace zorvik
