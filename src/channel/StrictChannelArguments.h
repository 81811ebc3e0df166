#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// Strict reader of a payload map: a required key that is missing or null, or a value of the
// wrong type under any key, throws PayloadFormatException naming the payload, the key and what
// arrived. Integers follow ChannelArguments::integerValue.
class StrictChannelArguments {
public:
    // What a refusal tells of the value that arrived: only its type, since it may be clipboard
    // or note text, or also its text, for payloads that carry none (the settings' hot keys and
    // agents).
    enum class Refusal { NamesType, NamesTypeAndValue };

    StrictChannelArguments(QString payloadName, QVariantMap map,
                           Refusal refusal = Refusal::NamesType);

    QString requiredString(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    qint64 requiredInteger(const QString& key) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    bool requiredBoolean(const QString& key) const;

    // The list an answer must be; null gives an empty list.
    static QVariantList listOrEmpty(const QVariant& answer, const QString& what);
    // The map an answer must be; null gives the fallback.
    static QVariantMap mapOr(const QVariant& answer, const QString& what,
                             const QVariantMap& fallback = {});
    // A list whose every element must be a map.
    static QList<QVariantMap> maps(const QVariantList& list, const QString& what);

    // The type as the payload's producer names it ("Null" when absent).
    static QString typeName(const QVariant& value);
    // The value's text as the payload's producer writes it ("null" when absent).
    static QString textForm(const QVariant& value);

private:
    [[noreturn]] void wrongType(const QString& key, const char* expected) const;

    QString payloadName_;
    QVariantMap map_;
    Refusal refusal_;
};

} // namespace zorvik
