/*
 * Builds a RawClipboardEvent from the host's map payload and checks the type of each field. Absent
 * or null values become empty optionals. A value of the wrong type, or a missing type or
 * copiedAtEpochMs, throws ClipboardEventFormatException naming the key, the expected type, the
 * received type and the value.
 */
#include "app/features/clipboard_history/domain/RawClipboardEvent.h"

#include "app/features/clipboard_history/domain/ClipboardEventFormatException.h"

namespace zorvik {
namespace {

bool isInteger(const QVariant& v) {
    // Either integer width is accepted; a Double, even 3.0, or a numeric string is refused.
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
}

// Names the received type for the exception message. Invalid and null both read Null, and a type
// not listed falls back to Qt's own type name.
QString typeName(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("Null");
    switch (v.typeId()) {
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
        return QString::fromLatin1(v.typeName());
    }
}

[[noreturn]] void wrongType(const QVariantMap& map, const QString& key, const char* expected) {
    const QVariant v = map.value(key);
    // The value is shown through toString(), which is empty for a list or map; null shows as null.
    const QString text = v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("null");
    throw ClipboardEventFormatException(
        QStringLiteral("RawClipboardEvent payload inválido: se esperaba %1 en \"%2\", se "
                       "recibió %3 (%4)")
            .arg(QLatin1String(expected), key, typeName(v), text));
}

std::optional<QString> optionalString(const QVariantMap& map, const QString& key) {
    const QVariant v = map.value(key);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.typeId() != QMetaType::QString)
        wrongType(map, key, "String");
    return v.toString();
}

std::optional<qint64> optionalInt(const QVariantMap& map, const QString& key) {
    const QVariant v = map.value(key);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (!isInteger(v))
        wrongType(map, key, "int");
    return v.toLongLong();
}

} // namespace

RawClipboardEvent RawClipboardEvent::fromMap(const QVariantMap& map) {
    RawClipboardEvent event;
    const std::optional<QString> type = optionalString(map, QStringLiteral("type"));
    // type is required; its absence throws the same wrong-type message, reporting Null.
    if (!type)
        wrongType(map, QStringLiteral("type"), "String");
    event.type = *type;
    event.text = optionalString(map, QStringLiteral("text"));
    event.filePath = optionalString(map, QStringLiteral("filePath"));
    event.imageBlobPath = optionalString(map, QStringLiteral("imageBlobPath"));
    event.thumbnailPath = optionalString(map, QStringLiteral("thumbnailPath"));
    event.byteSize = optionalInt(map, QStringLiteral("byteSize"));
    event.width = optionalInt(map, QStringLiteral("width"));
    event.height = optionalInt(map, QStringLiteral("height"));
    // The source application's name and bundle id fall back to an empty string instead of staying
    // optional.
    event.sourceAppName = optionalString(map, QStringLiteral("sourceAppName")).value_or(QString());
    event.sourceAppBundleId =
        optionalString(map, QStringLiteral("sourceAppBundleId")).value_or(QString());
    event.sourceAppIconPath = optionalString(map, QStringLiteral("sourceAppIconPath"));
    const std::optional<qint64> copiedAt = optionalInt(map, QStringLiteral("copiedAtEpochMs"));
    // copiedAtEpochMs is required; a missing or null one throws just like a wrong type.
    if (!copiedAt)
        wrongType(map, QStringLiteral("copiedAtEpochMs"), "int");
    event.copiedAtEpochMs = *copiedAt;
    return event;
}

} // namespace zorvik
