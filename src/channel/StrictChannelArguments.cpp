#include "channel/StrictChannelArguments.h"

#include "channel/ChannelArguments.h"
#include "channel/PayloadFormatException.h"

namespace zorvik {
namespace {

bool isAbsent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

} // namespace

StrictChannelArguments::StrictChannelArguments(QString payloadName, QVariantMap map)
    : payloadName_(std::move(payloadName)), map_(std::move(map)) {}

QString StrictChannelArguments::typeName(const QVariant& value) {
    if (isAbsent(value))
        return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::QString:
        return QStringLiteral("String");
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QStringLiteral("int");
    case QMetaType::Double:
        return QStringLiteral("double");
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::QVariantList:
        return QStringLiteral("List");
    case QMetaType::QVariantMap:
        return QStringLiteral("Map");
    default:
        return QString::fromLatin1(value.typeName());
    }
}

void StrictChannelArguments::wrongType(const QString& key, const char* expected) const {
    const QVariant value = map_.value(key);
    // Only the type is named: the value may be clipboard text.
    throw PayloadFormatException(
        QStringLiteral("%1 payload inválido: se esperaba %2 en \"%3\", se recibió %4")
            .arg(payloadName_, QLatin1String(expected), key, typeName(value)));
}

std::optional<QString> StrictChannelArguments::optionalString(const QString& key) const {
    const QVariant value = map_.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        wrongType(key, "String");
    return value.toString();
}

QString StrictChannelArguments::requiredString(const QString& key) const {
    const std::optional<QString> value = optionalString(key);
    if (!value)
        wrongType(key, "String");
    return *value;
}

std::optional<qint64> StrictChannelArguments::optionalInteger(const QString& key) const {
    const QVariant value = map_.value(key);
    if (isAbsent(value))
        return std::nullopt;
    const std::optional<qint64> integer = ChannelArguments::integerValue(value);
    if (!integer)
        wrongType(key, "int");
    return integer;
}

qint64 StrictChannelArguments::requiredInteger(const QString& key) const {
    const std::optional<qint64> value = optionalInteger(key);
    if (!value)
        wrongType(key, "int");
    return *value;
}

} // namespace zorvik
