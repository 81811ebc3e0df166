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

qint64 ChannelArguments::integer(const QString& key, qint64 fallback) const {
    const QVariant value = map_.value(key);
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int ? value.toLongLong() : fallback;
}

} // namespace zorvik
