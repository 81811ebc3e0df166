#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zorvik {

// Strict reader of one payload map that the App's settings read from the host: a missing key or
// a value of another type throws PayloadFormatException naming the payload, the key, and the
// received type and value. Only for payloads that carry no user text.
class PayloadReader {
public:
    PayloadReader(QString payloadName, QVariantMap map)
        : payloadName_(std::move(payloadName)), map_(std::move(map)) {}

    qint64 integer(const QString& key) const;
    QString string(const QString& key) const;
    bool boolean(const QString& key) const;

    // The list an answer must be; null gives an empty list.
    static QVariantList listOrEmpty(const QVariant& answer, const QString& what);
    // The map an answer must be; null gives the fallback.
    static QVariantMap mapOr(const QVariant& answer, const QString& what,
                             const QVariantMap& fallback = {});

    // The value's text as the payload's producer writes it ("null" when absent).
    static QString textForm(const QVariant& value);

private:
    [[noreturn]] void wrongType(const QString& key, const char* expected) const;

    QString payloadName_;
    QVariantMap map_;
};

} // namespace zorvik
