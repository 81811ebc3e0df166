/*
 * Checks that OrderedJsonObject writes members in insertion order, in nested objects and lists
 * too, and escapes strings as Qt does. A QJsonObject value is still written with its keys sorted,
 * and the output must parse without error.
 */
#include "app/core/utils/OrderedJsonObject.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace zorvik;

TEST(OrderedJsonObjectTest, KeepsMemberOrderAndEscapesLikeQt) {
    OrderedJsonObject inner;
    // insert returns the object, so calls chain; a default QJsonValue is written as null.
    inner.insert("z", 1).insert("a", QJsonValue());
    OrderedJsonObject object;
    object.insert("zeta", "quote \" and \\ and \n and ñ")
        .insert("alpha", true)
        .insert("inner", inner)
        .insert("list", QList<OrderedJsonObject>{inner, OrderedJsonObject()})
        .insert("sorted", QJsonObject{{"b", 2}, {"a", 1.5}});
    const QByteArray json = object.toJson();
    EXPECT_EQ(json, "{\"zeta\":\"quote \\\" and \\\\ and \\n and ñ\",\"alpha\":true,"
                    "\"inner\":{\"z\":1,\"a\":null},\"list\":[{\"z\":1,\"a\":null},{}],"
                    "\"sorted\":{\"a\":1.5,\"b\":2}}");
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
}
