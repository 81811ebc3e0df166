#include "runner/panels/CardBackdrop.h"

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

QVariantMap rect(double x, double y, double w, double h) {
    return {{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

QVariantMap report(const QVariantList& rects, const QVariant& radius = 14.0) {
    return {{"rects", rects}, {"cornerRadius", radius}};
}

QList<QRectF> shown(const CardBackdrop& backdrop) {
    QList<QRectF> frames;
    for (const CardBackdrop::Card& card : backdrop.cards()) {
        if (card.visible)
            frames.append(card.frame);
    }
    return frames;
}

} // namespace

TEST(CardBackdropTest, CardsFollowTheReportedFramesWithTheirTopLeftOrigin) {
    CardBackdrop backdrop;
    backdrop.update(report({rect(0, 0, 10, 10), rect(0, 20, 10, 10), rect(0, 40, 10, 10),
                            rect(0, 60, 10, 10), rect(0, 80, 10, 10)}));
    backdrop.update(
        report({rect(16, 20, 528, 60), rect(16, 92, 528, 60), rect(16, 164, 528, 60)}, qint64(9)));
    EXPECT_EQ(backdrop.cards().size(), 5);
    EXPECT_EQ(shown(backdrop), (QList<QRectF>{QRectF(16, 20, 528, 60), QRectF(16, 92, 528, 60),
                                              QRectF(16, 164, 528, 60)}));
    EXPECT_EQ(backdrop.cards()[0].cornerRadius, 9.0);
}

TEST(CardBackdropTest, MalformedReportsAreReadLeniently) {
    CardBackdrop backdrop;
    backdrop.update(report({rect(1, 2, 3, 4), rect(5, 6, 7, 8)}));

    // A rect with a missing or non-numeric coordinate keeps its card as it was.
    QVariantMap broken = rect(50, 50, 50, 50);
    broken["y"] = "high";
    backdrop.update(report({broken, rect(9, 9, 9, 9)}, "round"));
    EXPECT_EQ(shown(backdrop), (QList<QRectF>{QRectF(1, 2, 3, 4), QRectF(9, 9, 9, 9)}));
    EXPECT_EQ(backdrop.cards()[1].cornerRadius, CardBackdrop::kDefaultCornerRadius);

    for (const QVariant& arguments :
         {QVariant(), QVariant(QVariantMap{{"rects", "none"}}), QVariant(QVariantList{1})}) {
        backdrop.update(report({rect(1, 2, 3, 4)}));
        backdrop.update(arguments);
        EXPECT_TRUE(shown(backdrop).isEmpty());
        EXPECT_EQ(backdrop.cards().size(), 2);
    }
}
