#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace zorvik {

// A JSON object that keeps its members in the order they were added, for stored and sent JSON
// whose member order is fixed (QJsonObject sorts its keys). Written as compact JSON.
class OrderedJsonObject {
public:
    OrderedJsonObject& insert(const QString& key, const QJsonValue& value);
    OrderedJsonObject& insert(const QString& key, const OrderedJsonObject& object);
    OrderedJsonObject& insert(const QString& key, const QList<OrderedJsonObject>& array);

    QByteArray toJson() const;
    static QByteArray arrayToJson(const QList<OrderedJsonObject>& array);

private:
    QList<QPair<QString, QByteArray>> members_;
};

} // namespace zorvik
