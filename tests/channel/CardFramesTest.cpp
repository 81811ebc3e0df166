/*
 * Checks that a card-frames report, which is a list of optional rectangles plus a corner radius,
 * passes through toMap, the standard codec and fromMap unchanged. It also checks how fromMap reads
 * malformed fields. The second argument of fromMap is the fallback radius, used when the map gives
 * no radius or a wrong one.
 */
#include "channel/CardFrames.h"
#include "channel/StandardCodec.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(CardFramesTest, AReportCrossesTheCodecUnchanged) {
    const CardFrames reports[] = {
        {{QRectF(16, 16, 328.5, 44), std::nullopt, QRectF(0, -2, 1, 1)},
         CardFrames::kClipboardCornerRadius},
        {{QRectF(50, 40, 460, 120)}, CardFrames::kTranslateCornerRadius},
        {{}, 3},
    };
    // SCOPED_TRACE with the rect count (3, 1 and 0) tells the three reports apart in failure
    // output.
    for (const CardFrames& report : reports) {
        SCOPED_TRACE(report.rects.size());
        const Decoded<QVariant> decoded =
            StandardCodec::decode(StandardCodec::encode(report.toMap()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(CardFrames::fromMap(*decoded.value, 1), report);
    }
    // Pins the wire shape: each rectangle is a map of doubles under x, y, w and h, and the radius
    // is a double, so kTranslateCornerRadius reads back as 16.0.
    EXPECT_EQ(reports[1].toMap(),
              (QVariantMap{{"rects", QVariantList{QVariantMap{
                                         {"x", 50.0}, {"y", 40.0}, {"w", 460.0}, {"h", 120.0}}}},
                           {"cornerRadius", 16.0}}));
}

TEST(CardFramesTest, WrongFieldsTakeThePanelsDefaults) {
    // A rectangle with a string coordinate and a bare number both become nullopt but keep their
    // list slots, and a non-numeric radius takes the passed default.
    const CardFrames read = CardFrames::fromMap(
        QVariantMap{
            {"rects", QVariantList{QVariantMap{{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}},
                                   QVariantMap{{"x", "1"}, {"y", 2}, {"w", 3}, {"h", 4}}, 7}},
            {"cornerRadius", "round"}},
        CardFrames::kTranslateCornerRadius);
    EXPECT_EQ(read, (CardFrames{{QRectF(1, 2, 3, 4), std::nullopt, std::nullopt}, 16.0}));
    // An argument that is not a map gives no rects and the fallback radius, which is 14.0 for
    // kClipboardCornerRadius.
    EXPECT_EQ(CardFrames::fromMap(QStringLiteral("x"), CardFrames::kClipboardCornerRadius),
              (CardFrames{{}, 14.0}));
}
