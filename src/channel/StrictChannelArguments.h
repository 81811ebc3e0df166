#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// Strict reader of a payload map: a required key that is missing or null, or a value of the
// wrong type under any key, throws PayloadFormatException naming the payload, the key and what
// arrived. Integers follow ChannelArguments::integerValue.
class StrictChannelArguments {
public:
    StrictChannelArguments(QString payloadName, QVariantMap map);

    QString requiredString(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    qint64 requiredInteger(const QString& key) const;
    std::optional<qint64> optionalInteger(const QString& key) const;

    // The type as the payload's producer names it ("Null" when absent).
    static QString typeName(const QVariant& value);

private:
    [[noreturn]] void wrongType(const QString& key, const char* expected) const;

    QString payloadName_;
    QVariantMap map_;
};

} // namespace zorvik
