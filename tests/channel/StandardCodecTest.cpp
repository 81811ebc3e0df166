/*
 * Tests StandardCodec, the binary encoding of QVariant values and of method-call and result
 * envelopes. decode returns a Decoded that holds either a value or an error text, while encode
 * throws std::invalid_argument for types it cannot carry. The tests pin which types come back
 * widened or converted, that special doubles keep their value, and that each kind of malformed
 * input is rejected with a message.
 */
#include "channel/StandardCodec.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zorvik;

namespace {

// If the bytes do not read back, this fails the current test with the decode error and returns
// null, so the comparisons after it still run.
QVariant roundTrip(const QVariant& value) {
    const auto decoded = StandardCodec::decode(StandardCodec::encode(value));
    EXPECT_TRUE(decoded) << decoded.error.toStdString();
    return decoded ? *decoded.value : QVariant();
}

} // namespace

TEST(StandardCodecTest, ValuesSurviveARoundTrip) {
    // Containers are converted at every level, so the int 1 inside the nested list must come back
    // as qint64.
    const QVariantMap nested{{"list", QVariantList{1, "two", QVariant(), true}},
                             {"map", QVariantMap{{"ñ", 2.5}}}};
    // Every int comes back as qint64, a null QString as an empty string, and a QStringList as a
    // plain QVariantList, while doubles, -0.0 included, keep their type.
    const struct {
        const char* name;
        QVariant value;
        QVariant expected;
    } cases[] = {
        {"null", QVariant(), QVariant()},
        {"true", true, true},
        {"false", false, false},
        {"zero", 0, qint64(0)},
        {"int widens", -7, qint64(-7)},
        {"int64 max", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        {"int64 min", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
        {"double", 3.25, 3.25},
        {"negative zero", -0.0, -0.0},
        {"empty string", QString(), QString("")},
        {"unicode string", QString("héllo ✓ 😀"), QString("héllo ✓ 😀")},
        {"bytes", QByteArray("\0\1\2", 3), QByteArray("\0\1\2", 3)},
        {"empty list", QVariantList{}, QVariantList{}},
        {"string list", QStringList{"a", "b"}, QVariantList{"a", "b"}},
        {"nested map", nested,
         QVariantMap{{"list", QVariantList{qint64(1), "two", QVariant(), true}},
                     {"map", QVariantMap{{"ñ", 2.5}}}}},
    };
    for (const auto& c : cases) {
        const QVariant back = roundTrip(c.value);
        // Comparing typeId as well catches a value that is equal after conversion but came back as
        // another type, such as int instead of qint64.
        EXPECT_EQ(back.typeId(), c.expected.typeId()) << c.name;
        EXPECT_EQ(back, c.expected) << c.name;
    }
}

TEST(StandardCodecTest, NaNAndInfinitiesKeepTheirBits) {
    // NaN never compares equal with ==, so isnan is used to check it.
    EXPECT_TRUE(std::isnan(roundTrip(std::nan("")).toDouble()));
    EXPECT_EQ(roundTrip(std::numeric_limits<double>::infinity()).toDouble(),
              std::numeric_limits<double>::infinity());
}

TEST(StandardCodecTest, UnsupportedTypesAreRefusedWhenEncoding) {
    // A QDateTime has no encoding, and the quint64 maximum is rejected as well.
    EXPECT_THROW(StandardCodec::encode(QDateTime::currentDateTime()), std::invalid_argument);
    EXPECT_THROW(StandardCodec::encode(QVariant::fromValue(std::numeric_limits<quint64>::max())),
                 std::invalid_argument);
}

TEST(StandardCodecTest, MalformedBytesAreRejected) {
    QByteArray deep;
    // The loop appends the same two bytes kMaxDepth + 2 times, and then a single zero byte is
    // added, to build the case named nested too deeply.
    for (int i = 0; i <= StandardCodec::kMaxDepth + 1; ++i)
        deep.append("\x07\x01", 2);
    deep.append('\0');
    // Each case is invalid in one way, and decode must fail with a non-empty error for every one
    // of them.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"unknown tag", QByteArray("\x09", 1)},
        {"truncated int", QByteArray("\x03\x01\x02", 3)},
        {"truncated double", QByteArray("\x04\x00", 2)},
        {"string longer than message", QByteArray("\x05\x05"
                                                  "ab",
                                                  4)},
        {"huge length", QByteArray("\x06\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11)},
        {"endless length field",
         QByteArray("\x06\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12)},
        {"invalid utf-8", QByteArray("\x05\x02\xc3\x28", 4)},
        {"list missing elements", QByteArray("\x07\x03\x00", 3)},
        {"map key without value", QByteArray("\x08\x01\x01k", 4)},
        {"trailing bytes", QByteArray("\x00\x00", 2)},
        {"nested too deeply", deep},
    };
    for (const auto& c : cases) {
        const auto decoded = StandardCodec::decode(c.bytes);
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_FALSE(decoded.error.isEmpty()) << c.name;
    }
}

TEST(StandardCodecTest, EnvelopesRoundTrip) {
    // A call envelope keeps the method name and the arguments, and the int id comes back as
    // qint64.
    const auto call = StandardCodec::decodeMethodCall(
        StandardCodec::encodeMethodCall({"hotkeySet", QVariantMap{{"id", 3}}}));
    ASSERT_TRUE(call);
    EXPECT_EQ(call.value->method, "hotkeySet");
    EXPECT_EQ(call.value->arguments, QVariant(QVariantMap{{"id", qint64(3)}}));

    // An error result keeps its code, message and details, and details 3 comes back as qint64.
    const auto error = StandardCodec::decodeResult(StandardCodec::encodeResult(
        MethodResult::error("duplicate", "Ese combo ya está asignado a otro atajo.", 3)));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error.value->isError());
    EXPECT_EQ(error.value->errorCode, "duplicate");
    EXPECT_EQ(error.value->errorMessage, QVariant("Ese combo ya está asignado a otro atajo."));
    EXPECT_EQ(error.value->errorDetails, QVariant(qint64(3)));

    // A not-implemented result carries no value, so after decoding its value is an invalid
    // QVariant.
    const auto missing =
        StandardCodec::decodeResult(StandardCodec::encodeResult(MethodResult::notImplemented()));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing.value->isNotImplemented());
    EXPECT_FALSE(missing.value->value.isValid());

    const auto success =
        StandardCodec::decodeResult(StandardCodec::encodeResult(MethodResult::success("ok")));
    ASSERT_TRUE(success);
    EXPECT_TRUE(success.value->isSuccess());
    EXPECT_EQ(success.value->value, QVariant("ok"));

    // Short byte strings that are not valid envelopes must be refused by both envelope decoders.
    EXPECT_FALSE(StandardCodec::decodeResult(QByteArray("\x03", 1)));
    EXPECT_FALSE(StandardCodec::decodeMethodCall(QByteArray("\x02m", 2)));
}
