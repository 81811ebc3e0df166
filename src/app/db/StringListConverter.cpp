#include "app/db/StringListConverter.h"

#include "app/db/DatabaseException.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace zorvik {

std::optional<QString> StringListConverter::toSql(const std::optional<QStringList>& list) {
    if (!list)
        return std::nullopt;
    const QJsonDocument document(QJsonArray::fromStringList(*list));
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

std::optional<QStringList> StringListConverter::fromSql(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw DatabaseException(QStringLiteral("Tags are not valid JSON: ") + error.errorString());
    if (!document.isArray())
        throw DatabaseException(QStringLiteral("Tags are not a JSON array"));
    QStringList list;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            throw DatabaseException(QStringLiteral("Tags hold a value that is not a string"));
        list << value.toString();
    }
    return list;
}

} // namespace zorvik
