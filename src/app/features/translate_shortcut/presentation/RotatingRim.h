#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QRgb>

#include <array>
#include <vector>

namespace zorvik {

// The aura's rim: a rounded rectangle stroked with a sweep gradient that turns. Its shape is
// drawn once; a turn of the gradient only moves the colours along the pixels the stroke
// covers, each of which keeps its coverage and its place on the gradient. The pictures are cut
// into pieces that lie where the rim has pixels, so that nothing around it is drawn again: each
// piece is cut down to the pixels the stroke covers in it.
class RotatingRim {
public:
    struct Shape {
        QRectF rect; // the stroked rounded rectangle, in logical pixels
        qreal radius = 0;
        qreal width = 0;      // of the stroke
        qreal ratio = 1;      // device pixels per logical pixel
        QList<QRectF> pieces; // where the pictures go, in logical pixels; they do not overlap
    };

    // The gradient's colours from its start all the way round.
    explicit RotatingRim(const QList<QRgb>& colours);

    // Draws the stroke of the new shape.
    void reshape(const Shape& shape);
    // Where each piece's picture goes: its place rounded to whole device pixels.
    QList<QRectF> targets() const;
    // The pictures of the pieces with the gradient turned by turn (a share of a full turn), in
    // the order of the shape's pieces.
    QList<QImage> pictures(qreal turn) const;

private:
    static constexpr int kTableSize = 1024;

    struct Pixel {
        qsizetype offset; // in the piece's picture, in pixels
        uchar coverage;
        float place; // on the gradient at no turn, 0 to 1
    };
    struct Piece {
        QRect device; // in device pixels of the whole item
        std::vector<Pixel> pixels;
    };

    Piece cut(const QImage& coverage, const QRect& area, const QPointF& centre) const;
    QRgb colourAt(float place, uchar coverage) const;

    std::array<QRgb, kTableSize> table_{};
    qreal ratio_ = 1;
    std::vector<Piece> pieces_;
};

} // namespace zorvik
