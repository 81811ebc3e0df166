#include "runner/channel/ChannelArguments.h"

#include <QByteArray>
#include <QVariantList>
#include <gtest/gtest.h>

using namespace zorvik;

namespace {

struct ValueCase {
    const char* name;
    QVariant value;
    QString expectedString; // with the default "fallback"
    qint64 expectedInteger; // with the default -1
};

} // namespace

TEST(ChannelArgumentsTest, AValueOfAnotherTypeTakesTheDefault) {
    const ValueCase cases[] = {
        {"string", QStringLiteral("hola"), "hola", -1},
        {"empty string", QString(), "", -1},
        {"64-bit int", QVariant(qint64(1) << 40), "fallback", qint64(1) << 40},
        {"int", QVariant(7), "fallback", 7},
        {"double", QVariant(3.0), "fallback", -1},
        {"bool", QVariant(true), "fallback", -1},
        {"null", QVariant(), "fallback", -1},
        {"bytes", QVariant(QByteArray("hola")), "fallback", -1},
        {"numeric string", QStringLiteral("12"), "12", -1},
        {"list", QVariantList{1, 2}, "fallback", -1},
        {"map", QVariantMap{{"k", 1}}, "fallback", -1},
    };
    for (const ValueCase& c : cases) {
        const ChannelArguments args(QVariantMap{{"key", c.value}});
        EXPECT_EQ(args.string("key", "fallback"), c.expectedString) << c.name;
        EXPECT_EQ(args.integer("key", -1), c.expectedInteger) << c.name;
    }
}

TEST(ChannelArgumentsTest, AMissingKeyOrAnArgumentThatIsNoMapGivesEveryDefault) {
    const QVariant arguments[] = {QVariantMap{{"other", "x"}}, QVariant(), QStringLiteral("text"),
                                  QVariant(qint64(5)), QVariantList{QVariantMap{{"key", "x"}}}};
    for (const QVariant& argument : arguments) {
        const ChannelArguments args(argument);
        EXPECT_EQ(args.string("key", "fallback"), "fallback") << argument.typeName();
        EXPECT_EQ(args.integer("key", 9), 9) << argument.typeName();
    }
}
