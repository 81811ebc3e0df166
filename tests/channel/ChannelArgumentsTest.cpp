/*
 * Exercises two argument readers for channel payloads. ChannelArguments is lenient: each accessor
 * returns its default when the key is missing, when the argument is not a map, or when the value
 * has another type. StrictChannelArguments instead throws PayloadFormatException, with a message
 * that names the payload, the key, the expected type and the received type, and optionally the
 * received value. Rectangle lists are read element by element, and an unreadable entry is kept as
 * nullopt.
 */
#include "channel/ChannelArguments.h"
#include "channel/PayloadFormatException.h"
#include "channel/StrictChannelArguments.h"

#include <QByteArray>
#include <QVariantList>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace zorvik;

namespace {

// One table row: a value stored under "key" and what each typed reader must return for it, given
// the fallbacks named in the field comments.
struct ValueCase {
    const char* name;
    QVariant value;
    QString expectedString; // with the default "fallback"
    qint64 expectedInteger; // with the default -1
    double expectedNumber;  // with the default -1
    std::optional<bool> expectedBoolean;
};

} // namespace

TEST(ChannelArgumentsTest, AValueOfAnotherTypeTakesTheDefault) {
    // The rows pin the type rules. integer accepts int and 64-bit int but never a double, not even
    // 3.0. number accepts ints and doubles. string accepts empty and numeric strings but not
    // bytes. boolean accepts only a bool. No reader converts across types.
    const ValueCase cases[] = {
        {"string", QStringLiteral("hola"), "hola", -1, -1, std::nullopt},
        {"empty string", QString(), "", -1, -1, std::nullopt},
        {"64-bit int", QVariant(qint64(1) << 40), "fallback", qint64(1) << 40, double(1LL << 40),
         std::nullopt},
        {"int", QVariant(7), "fallback", 7, 7, std::nullopt},
        {"double", QVariant(3.0), "fallback", -1, 3.0, std::nullopt},
        {"fraction", QVariant(2.5), "fallback", -1, 2.5, std::nullopt},
        {"bool", QVariant(true), "fallback", -1, -1, true},
        {"null", QVariant(), "fallback", -1, -1, std::nullopt},
        {"bytes", QVariant(QByteArray("hola")), "fallback", -1, -1, std::nullopt},
        {"numeric string", QStringLiteral("12"), "12", -1, -1, std::nullopt},
        {"list", QVariantList{1, 2}, "fallback", -1, -1, std::nullopt},
        {"map", QVariantMap{{"k", 1}}, "fallback", -1, -1, std::nullopt},
    };
    for (const ValueCase& c : cases) {
        const ChannelArguments args(QVariantMap{{"key", c.value}});
        EXPECT_EQ(args.string("key", "fallback"), c.expectedString) << c.name;
        EXPECT_EQ(args.integer("key", -1), c.expectedInteger) << c.name;
        EXPECT_EQ(args.number("key", -1), c.expectedNumber) << c.name;
        EXPECT_EQ(args.optionalBoolean("key"), c.expectedBoolean) << c.name;
        // A bare argument follows the same rules as a value in the map.
        EXPECT_EQ(ChannelArguments::stringValue(c.value).value_or("fallback"), c.expectedString)
            << c.name;
        // Only the "map" row holds a QVariantMap, so the row name decides which answer mapValue
        // and map() must give.
        const bool isMap = std::string_view(c.name) == "map";
        EXPECT_EQ(ChannelArguments::mapValue(c.value).has_value(), isMap) << c.name;
        EXPECT_EQ(ChannelArguments::booleanValue(c.value), c.expectedBoolean) << c.name;
        // For any value that is not a map, map() gives an empty map instead of nullopt.
        EXPECT_EQ(args.map("key").isEmpty(), !isMap) << c.name;
    }
}

TEST(ChannelArgumentsTest, AMissingKeyOrAnArgumentThatIsNoMapGivesEveryDefault) {
    // The arguments are a map without the key, null, a string, a number, and a list whose element
    // is a map holding the key; the last shows that the key is not looked up inside a list.
    const QVariant arguments[] = {QVariantMap{{"other", "x"}}, QVariant(), QStringLiteral("text"),
                                  QVariant(qint64(5)), QVariantList{QVariantMap{{"key", "x"}}}};
    for (const QVariant& argument : arguments) {
        // Every typed reader, list and boolean included, must return the default it was given.
        const ChannelArguments args(argument);
        EXPECT_EQ(args.string("key", "fallback"), "fallback") << argument.typeName();
        EXPECT_EQ(args.integer("key", 9), 9) << argument.typeName();
        EXPECT_EQ(args.number("key", 9.5), 9.5) << argument.typeName();
        EXPECT_TRUE(args.list("key").isEmpty()) << argument.typeName();
        EXPECT_TRUE(args.boolean("key", true)) << argument.typeName();
    }
}

TEST(ChannelArgumentsTest, RectanglesNeedFourNumericCoordinates) {
    // The coordinates may be int, qint64 or double, and mixing them within one rectangle is
    // accepted.
    const QVariantMap whole{{"x", 1}, {"y", qint64(2)}, {"w", 3.5}, {"h", 4.0}};
    QVariantMap textual = whole;
    textual["y"] = "2";
    QVariantMap missing = whole;
    missing.remove("h");
    const ChannelArguments args(
        QVariantMap{{"rects", QVariantList{whole, textual, missing, QVariantList{1, 2, 3, 4}, 7}},
                    {"one", whole}});
    // Each list element maps to one result slot. A string coordinate, a missing "h", a plain list
    // and a bare number each give nullopt, so positions still line up with the input.
    EXPECT_EQ(args.rectangles("rects"),
              (QList<std::optional<QRectF>>{QRectF(1, 2, 3.5, 4), std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt}));
    // A single map under the key is not a list and gives an empty result, the same as a missing
    // key.
    EXPECT_TRUE(args.rectangles("one").isEmpty());
    EXPECT_TRUE(args.rectangles("missing").isEmpty());
}

TEST(StrictChannelArgumentsTest, ReadsPresentValuesAndRefusesMissingOrMistypedOnes) {
    // The payload name "Payload" opens every refusal message below.
    const StrictChannelArguments args("Payload", {{"s", "x"},
                                                  {"i", 7},
                                                  {"l", qint64(1) << 40},
                                                  {"null", QVariant()},
                                                  {"d", 1.5},
                                                  {"n", "12"},
                                                  {"b", true},
                                                  {"list", QVariantList{}}});
    // Values of the right type are returned as they are; 1 << 40 shows that requiredInteger
    // accepts 64-bit values.
    EXPECT_EQ(args.requiredString("s"), "x");
    EXPECT_EQ(args.requiredInteger("i"), 7);
    EXPECT_EQ(args.requiredInteger("l"), qint64(1) << 40);
    EXPECT_TRUE(args.requiredBoolean("b"));
    // The optional readers return nullopt for a null value or a missing key instead of throwing.
    EXPECT_EQ(args.optionalString("null"), std::nullopt);
    EXPECT_EQ(args.optionalInteger("missing"), std::nullopt);

    // Each row names a key, the reader to call and the exact message it must throw. A missing key
    // and an explicit null are both reported as Null, and a numeric string or a double is still
    // refused as int.
    const struct {
        const char* key;
        char reader; // 's'tring, 'i'nteger or 'b'oolean
        const char* message;
    } refused[] = {
        {"missing", 's',
         "Payload payload inválido: se esperaba String en \"missing\", se recibió Null"},
        {"null", 'i', "Payload payload inválido: se esperaba int en \"null\", se recibió Null"},
        {"i", 's', "Payload payload inválido: se esperaba String en \"i\", se recibió int"},
        {"d", 'i', "Payload payload inválido: se esperaba int en \"d\", se recibió double"},
        {"n", 'i', "Payload payload inválido: se esperaba int en \"n\", se recibió String"},
        {"b", 'i', "Payload payload inválido: se esperaba int en \"b\", se recibió bool"},
        {"list", 's', "Payload payload inválido: se esperaba String en \"list\", se recibió List"},
        {"i", 'b', "Payload payload inválido: se esperaba bool en \"i\", se recibió int"},
        {"missing", 'b',
         "Payload payload inválido: se esperaba bool en \"missing\", se recibió Null"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.key);
        try {
            if (c.reader == 's')
                args.requiredString(c.key);
            else if (c.reader == 'i')
                args.requiredInteger(c.key);
            else
                args.requiredBoolean(c.key);
            // Reaching this line means the reader returned instead of throwing, which fails the
            // row.
            ADD_FAILURE() << "accepted";
        } catch (const PayloadFormatException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Payloads without user text name the value too; answers that must be a list or a map refuse
// anything else, and null takes the fallback.
TEST(StrictChannelArgumentsTest, SettingsPayloadsNameTheValueAndAnswersMustHaveTheirShape) {
    // Refusal::NamesTypeAndValue appends the received value in parentheses, as in String (12) and
    // List ([1, true, null]).
    const StrictChannelArguments args("Hotkey",
                                      {{"n", "12"}, {"l", QVariantList{1, true, QVariant()}}},
                                      StrictChannelArguments::Refusal::NamesTypeAndValue);
    // Runs one read and returns the exception text, or "accepted" if nothing was thrown, so each
    // expectation compares a single string.
    const auto messageOf = [](const std::function<void()>& read) -> std::string {
        try {
            read();
        } catch (const PayloadFormatException& e) {
            return e.what();
        }
        return "accepted";
    };
    EXPECT_EQ(messageOf([&] { args.requiredInteger("n"); }),
              "Hotkey payload inválido: se esperaba int en \"n\", se recibió String (12)");
    EXPECT_EQ(messageOf([&] { args.requiredString("l"); }),
              "Hotkey payload inválido: se esperaba String en \"l\", se recibió List "
              "([1, true, null])");
    EXPECT_EQ(messageOf([&] { args.requiredBoolean("missing"); }),
              "Hotkey payload inválido: se esperaba bool en \"missing\", se recibió Null (null)");

    using S = StrictChannelArguments;
    // Each static shape check takes a context word, which heads its refusal message.
    EXPECT_TRUE(S::listOrEmpty(QVariant(), "get").isEmpty());
    EXPECT_EQ(S::listOrEmpty(QVariantList{1}, "get"), QVariantList{1});
    EXPECT_EQ(S::mapOr(QVariant(), "set", {{"cancelled", true}}),
              (QVariantMap{{"cancelled", true}}));
    // maps returns a list of maps as QList<QVariantMap>.
    EXPECT_EQ(S::maps({QVariantMap{{"a", 1}}}, "Model"), (QList<QVariantMap>{{{"a", 1}}}));
    // A value of the wrong shape throws a message of the form "context: se esperaba X, se recibió
    // Y", with no payload name or key.
    EXPECT_EQ(messageOf([] { S::listOrEmpty(QVariantMap{}, "get"); }),
              "get: se esperaba List, se recibió Map");
    EXPECT_EQ(messageOf([] { S::mapOr(QStringLiteral("x"), "set"); }),
              "set: se esperaba Map, se recibió String");
    // maps refuses the list because of its non-map element, the int 3, even though the element
    // before it is a valid empty map.
    EXPECT_EQ(messageOf([] {
                  S::maps({QVariantMap{}, 3}, "Model");
              }),
              "Model: se esperaba Map en la lista, se recibió int");
}
