#include "app/core/utils/OrderedJsonObject.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zorvik {
namespace {

// Qt writes values only inside a document: wrap in an array and take the brackets off.
QByteArray compact(const QJsonValue& value) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value) {
    members_.append({key, compact(value)});
    return *this;
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonObject& object) {
    members_.append({key, object.toJson()});
    return *this;
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key,
                                             const QList<OrderedJsonObject>& array) {
    members_.append({key, arrayToJson(array)});
    return *this;
}

QByteArray OrderedJsonObject::toJson() const {
    QByteArray out = "{";
    for (qsizetype i = 0; i < members_.size(); ++i) {
        if (i > 0)
            out += ',';
        out += compact(members_[i].first);
        out += ':';
        out += members_[i].second;
    }
    return out + '}';
}

QByteArray OrderedJsonObject::arrayToJson(const QList<OrderedJsonObject>& array) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (i > 0)
            out += ',';
        out += array[i].toJson();
    }
    return out + ']';
}

} // namespace zorvik
