/*
 * Reads a payload map strictly: each getter looks its key up in the stored map, accepts an absent
 * value only where the getter is optional, and for any other mismatch calls wrongType, which
 * always throws PayloadFormatException. The static helpers check answers that are not keyed maps
 * and label a failure with the caller's text instead of a key. typeName and textForm render values
 * for these messages and for lenient readers elsewhere.
 */
#include "channel/StrictChannelArguments.h"

#include "channel/ChannelArguments.h"
#include "channel/PayloadFormatException.h"

#include <QStringList>

namespace zorvik {
namespace {

// Both an invalid QVariant, as a missing key gives, and a null one count as absent.
bool isAbsent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

} // namespace

StrictChannelArguments::StrictChannelArguments(QString payloadName, QVariantMap map,
                                               Refusal refusal)
    : payloadName_(std::move(payloadName)), map_(std::move(map)), refusal_(refusal) {}

// Names follow the payload's producer, so an int and a qint64 both print "int"; any other type
// falls back to Qt's own type name.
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

// Lists and maps are rendered recursively: a list of true and null becomes "[true, null]", and a
// map's entries appear in key order as "key: value".
QString StrictChannelArguments::textForm(const QVariant& value) {
    if (isAbsent(value))
        return QStringLiteral("null");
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
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + ": " + textForm(it.value());
        return "{" + parts.join(", ") + "}";
    }
    default:
        return value.toString();
    }
}

// The message names the payload, the expected type, the key and the type that arrived, e.g.
// expecting int under "id" and getting a string gives "... se esperaba int en \"id\", se recibió
// String"; the value's text is appended only under NamesTypeAndValue.
void StrictChannelArguments::wrongType(const QString& key, const char* expected) const {
    const QVariant value = map_.value(key);
    QString message = QStringLiteral("%1 payload inválido: se esperaba %2 en \"%3\", se recibió %4")
                          .arg(payloadName_, QLatin1String(expected), key, typeName(value));
    if (refusal_ == Refusal::NamesTypeAndValue)
        message += QStringLiteral(" (%1)").arg(textForm(value));
    throw PayloadFormatException(message);
}

std::optional<QString> StrictChannelArguments::optionalString(const QString& key) const {
    const QVariant value = map_.value(key);
    if (isAbsent(value))
        return std::nullopt;
    // A present value that is not a string, such as the int 5, throws rather than being converted.
    if (value.typeId() != QMetaType::QString)
        wrongType(key, "String");
    return value.toString();
}

QString StrictChannelArguments::requiredString(const QString& key) const {
    const std::optional<QString> value = optionalString(key);
    // An absent required key also reaches wrongType, whose message then names "Null" as what
    // arrived.
    if (!value)
        wrongType(key, "String");
    return *value;
}

std::optional<qint64> StrictChannelArguments::optionalInteger(const QString& key) const {
    const QVariant value = map_.value(key);
    if (isAbsent(value))
        return std::nullopt;
    // A present value that ChannelArguments::integerValue does not accept is refused, not read as
    // none.
    const std::optional<qint64> integer = ChannelArguments::integerValue(value);
    if (!integer)
        wrongType(key, "int");
    return integer;
}

bool StrictChannelArguments::requiredBoolean(const QString& key) const {
    const QVariant value = map_.value(key);
    // There is no absent case, so a missing key is refused like a wrong type.
    if (value.typeId() != QMetaType::Bool)
        wrongType(key, "bool");
    return value.toBool();
}

qint64 StrictChannelArguments::requiredInteger(const QString& key) const {
    const std::optional<qint64> value = optionalInteger(key);
    if (!value)
        wrongType(key, "int");
    return *value;
}

// These helpers have no payload name, so the caller's what labels the message, and only the type
// that arrived is named.
QVariantList StrictChannelArguments::listOrEmpty(const QVariant& answer, const QString& what) {
    if (isAbsent(answer))
        return {};
    if (answer.typeId() != QMetaType::QVariantList)
        throw PayloadFormatException(
            QStringLiteral("%1: se esperaba List, se recibió %2").arg(what, typeName(answer)));
    return answer.toList();
}

QVariantMap StrictChannelArguments::mapOr(const QVariant& answer, const QString& what,
                                          const QVariantMap& fallback) {
    if (isAbsent(answer))
        return fallback;
    if (answer.typeId() != QMetaType::QVariantMap)
        throw PayloadFormatException(
            QStringLiteral("%1: se esperaba Map, se recibió %2").arg(what, typeName(answer)));
    return answer.toMap();
}

QList<QVariantMap> StrictChannelArguments::maps(const QVariantList& list, const QString& what) {
    QList<QVariantMap> result;
    for (const QVariant& element : list) {
        // The first element that is not a map, a null one included, stops the whole conversion.
        if (element.typeId() != QMetaType::QVariantMap)
            throw PayloadFormatException(
                QStringLiteral("%1: se esperaba Map en la lista, se recibió %2")
                    .arg(what, typeName(element)));
        result.append(element.toMap());
    }
    return result;
}

} // namespace zorvik
