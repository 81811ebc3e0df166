/*
 * Implements the strict payload reader. Each typed getter looks its key up in the map; when the
 * value is missing or of another type, it throws PayloadFormatException through wrongType. The
 * message names the payload, the key, the expected type, the received type and the value's text.
 * The static helpers check whole answers: an absent answer becomes an empty list or the fallback
 * map, and any other wrong type throws.
 */
#include "app/core/channels/PayloadReader.h"

#include "channel/ChannelArguments.h"
#include "channel/PayloadFormatException.h"
#include "channel/StrictChannelArguments.h"

#include <QStringList>

namespace zorvik {
namespace {

// Both an invalid variant, which is what map_.value returns for a missing key, and a null one
// count as absent.
bool isAbsent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

} // namespace

QString PayloadReader::textForm(const QVariant& value) {
    if (isAbsent(value))
        return QStringLiteral("null");
    // Bools print as true or false, and lists and maps recurse, so nested absent values also print
    // "null". For example, a list of 1 and an invalid variant gives "[1, null]".
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& item : value.toList())
            parts << textForm(item);
        return "[" + parts.join(", ") + "]";
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        const QVariantMap map = value.toMap();
        // QVariantMap iterates its keys in sorted order, so equal maps always give the same text.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + ": " + textForm(it.value());
        return "{" + parts.join(", ") + "}";
    }
    default:
        // Any other type uses QVariant's own string conversion, which is empty for types it cannot
        // convert.
        return value.toString();
    }
}

void PayloadReader::wrongType(const QString& key, const char* expected) const {
    const QVariant value = map_.value(key);
    throw PayloadFormatException(
        QStringLiteral("%1 payload inválido: se esperaba %2 en \"%3\", se recibió %4 (%5)")
            .arg(payloadName_, QLatin1String(expected), key,
                 StrictChannelArguments::typeName(value), textForm(value)));
}

qint64 PayloadReader::integer(const QString& key) const {
    // Which numeric variants count as int is decided by ChannelArguments::integerValue; a missing
    // key reaches it as an invalid variant.
    const std::optional<qint64> value = ChannelArguments::integerValue(map_.value(key));
    if (!value)
        wrongType(key, "int");
    return *value;
}

QString PayloadReader::string(const QString& key) const {
    const QVariant value = map_.value(key);
    // Only an exact QString type passes; numbers or byte arrays are not converted.
    if (value.typeId() != QMetaType::QString)
        wrongType(key, "String");
    return value.toString();
}

bool PayloadReader::boolean(const QString& key) const {
    const QVariant value = map_.value(key);
    if (value.typeId() != QMetaType::Bool)
        wrongType(key, "bool");
    return value.toBool();
}

QVariantList PayloadReader::listOrEmpty(const QVariant& answer, const QString& what) {
    if (isAbsent(answer))
        return {};
    if (answer.typeId() != QMetaType::QVariantList)
        throw PayloadFormatException(QStringLiteral("%1: se esperaba List, se recibió %2")
                                         .arg(what, StrictChannelArguments::typeName(answer)));
    return answer.toList();
}

QVariantMap PayloadReader::mapOr(const QVariant& answer, const QString& what,
                                 const QVariantMap& fallback) {
    if (isAbsent(answer))
        return fallback;
    if (answer.typeId() != QMetaType::QVariantMap)
        throw PayloadFormatException(QStringLiteral("%1: se esperaba Map, se recibió %2")
                                         .arg(what, StrictChannelArguments::typeName(answer)));
    return answer.toMap();
}

} // namespace zorvik
