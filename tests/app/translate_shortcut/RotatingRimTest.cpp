#include "app/features/translate_shortcut/presentation/RotatingRim.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zorvik {
namespace {

const QList<QRgb> kSweep = {qRgb(0x4F, 0x9C, 0xFF), qRgb(0x9B, 0x5C, 0xFF), qRgb(0x4F, 0xE0, 0xFF),
                            qRgb(0x4F, 0x9C, 0xFF)};
const QRectF kRect(10, 10, 300, 120);
constexpr qreal kRadius = 17;
constexpr qreal kWidth = 2;
const QSize kArea(320, 140);

// The stroke as a painter draws it with the sweep gradient turned by turn.
QImage painted(qreal turn, qreal ratio) {
    QImage image(kArea * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QConicalGradient sweep(kRect.center(), -360.0 * turn);
    for (int i = 0; i < kSweep.size(); ++i)
        sweep.setColorAt(qreal(i) / (kSweep.size() - 1), QColor(kSweep[i]));
    painter.setPen(QPen(QBrush(sweep), kWidth));
    QPainterPath path;
    path.addRoundedRect(kRect, kRadius, kRadius);
    painter.drawPath(path);
    return image;
}

// The rim's pieces put back together.
QImage assembled(const RotatingRim& rim, qreal turn, qreal ratio) {
    QImage image(kArea * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QList<QRectF> targets = rim.targets();
    const QList<QImage> pictures = rim.pictures(turn);
    for (qsizetype i = 0; i < pictures.size(); ++i)
        painter.drawImage(targets[i].topLeft(), pictures[i]);
    return image;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((lineA[x] >> shift) & 0xFF) -
                                                     int((lineB[x] >> shift) & 0xFF)));
        }
    }
    return largest;
}

RotatingRim::Shape cardShape(qreal ratio) {
    RotatingRim::Shape shape;
    shape.rect = kRect;
    shape.radius = kRadius;
    shape.width = kWidth;
    shape.ratio = ratio;
    return shape;
}

// Turning the colours along the stroke drawn once looks as the stroke painted anew with the
// gradient turned, on every piece and at every pixel ratio.
TEST(RotatingRimTest, ATurnLooksAsTheStrokePaintedWithTheTurnedGradient) {
    for (const qreal ratio : {1.0, 2.0}) {
        RotatingRim rim(kSweep);
        RotatingRim::Shape shape = cardShape(ratio);
        // Pieces as the aura cuts them: corners, edges, with borders on half pixels.
        shape.pieces = {{0, 0, 40.5, 40.5},      {40.5, 0, 239, 40.5},     {279.5, 0, 40.5, 40.5},
                        {0, 40.5, 40.5, 59},     {279.5, 40.5, 40.5, 59},  {0, 99.5, 40.5, 40.5},
                        {40.5, 99.5, 239, 40.5}, {279.5, 99.5, 40.5, 40.5}};
        rim.reshape(shape);
        for (const qreal turn : {0.0, 0.1, 0.25, 0.6, 0.99}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", turn " << turn);
            const QImage turned = assembled(rim, turn, ratio);
            EXPECT_LE(largestDifference(turned, painted(turn, ratio)), 6);
            // The test would see a wrong way round or no turn at all.
            if (turn > 0.05 && turn < 0.95) {
                EXPECT_GT(largestDifference(turned, painted(0, ratio)), 40);
            }
        }
    }
}

bool hasInk(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

// Every step repaints whatever lies under the pieces, the card on the rim's inner side too: a
// piece reaching past the stroke costs that repaint for nothing. Cut generously, as the aura
// cuts them (strips a pixel wider than the stroke, into the card), each piece comes back with
// ink on each of its four borders.
TEST(RotatingRimTest, EachPieceShrinksToThePixelsTheStrokeCovers) {
    for (const qreal ratio : {1.0, 2.0}) {
        RotatingRim rim(kSweep);
        RotatingRim::Shape shape = cardShape(ratio);
        const qreal strip = kWidth + 1;
        shape.pieces = {{9, 9, 20, 20},
                        {29, 9, 262, strip},
                        {9, 29, strip, 82},
                        {311 - strip, 29, strip, 82},
                        {29, 131 - strip, 262, strip}};
        rim.reshape(shape);
        const QList<QImage> pictures = rim.pictures(0.3);
        const QList<QRectF> targets = rim.targets();
        ASSERT_EQ(pictures.size(), shape.pieces.size());
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", piece " << i);
            const QImage& picture = pictures[i];
            const QRect all = picture.rect();
            EXPECT_TRUE(hasInk(picture, QRect(all.left(), all.top(), all.width(), 1)));
            EXPECT_TRUE(hasInk(picture, QRect(all.left(), all.bottom(), all.width(), 1)));
            EXPECT_TRUE(hasInk(picture, QRect(all.left(), all.top(), 1, all.height())));
            EXPECT_TRUE(hasInk(picture, QRect(all.right(), all.top(), 1, all.height())));
            EXPECT_EQ(targets[i].size() * ratio, QSizeF(picture.size()));
        }
        // The straight strips are as wide as the stroke: it lies on whole pixels.
        EXPECT_EQ(targets[2].width(), kWidth);
        EXPECT_EQ(targets[1].height(), kWidth);
    }
}

} // namespace
} // namespace zorvik
