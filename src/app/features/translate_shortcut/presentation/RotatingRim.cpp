#include "app/features/translate_shortcut/presentation/RotatingRim.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace zorvik {

RotatingRim::RotatingRim(const QList<QRgb>& colours) {
    // Evenly spaced stops, the last back at the first colour's place.
    const int spans = int(colours.size()) - 1;
    for (int i = 0; i < kTableSize; ++i) {
        const qreal at = (i + 0.5) / kTableSize * spans;
        const int from = std::min(int(at), spans - 1);
        const qreal share = at - from;
        const QRgb a = colours[from];
        const QRgb b = colours[from + 1];
        const auto mix = [&](int x, int y) { return int(std::lround(x + (y - x) * share)); };
        table_[i] = qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
    }
}

void RotatingRim::reshape(const Shape& shape) {
    ratio_ = shape.ratio;
    const QRectF area = shape.rect.adjusted(-shape.width, -shape.width, shape.width, shape.width);
    const QRect bounds(QPoint(0, 0), (area.bottomRight() * ratio_).toPoint() + QPoint(2, 2));
    // The coverage of the stroke, as a solid pen leaves it.
    QImage coverage(bounds.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio_, ratio_);
        painter.setPen(QPen(Qt::black, shape.width));
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.addRoundedRect(shape.rect, shape.radius, shape.radius);
        painter.drawPath(path);
    }

    const QPointF centre = shape.rect.center();
    const auto device = [&](qreal logical) { return int(std::lround(logical * ratio_)); };
    pieces_.clear();
    for (const QRectF& piece : shape.pieces)
        pieces_.push_back(cut(coverage,
                              QRect(QPoint(device(piece.left()), device(piece.top())),
                                    QPoint(device(piece.right()) - 1, device(piece.bottom()) - 1)),
                              centre));
}

// The piece shrinks to the pixels the stroke covers in it: a piece that reaches past the stroke
// would repaint whatever lies there (the card, on the rim's inner side) on every step.
RotatingRim::Piece RotatingRim::cut(const QImage& coverage, const QRect& area,
                                    const QPointF& centre) const {
    const QRect inside = area.intersected(coverage.rect());
    QRect covered;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* line = coverage.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (line[x] != 0)
                covered |= QRect(x, y, 1, 1);
        }
    }
    Piece piece;
    piece.device = covered;
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        const uchar* line = coverage.constScanLine(y);
        for (int x = covered.left(); x <= covered.right(); ++x) {
            if (line[x] == 0)
                continue;
            // Where the gradient puts the pixel's centre, measured as a conical gradient
            // measures it.
            const qreal dx = (x + 0.5) / ratio_ - centre.x();
            const qreal dy = (y + 0.5) / ratio_ - centre.y();
            const qreal place = 1 - std::atan2(dy, dx) / (2 * std::numbers::pi);
            piece.pixels.push_back(
                {qsizetype(y - covered.top()) * covered.width() + (x - covered.left()), line[x],
                 float(place - std::floor(place))});
        }
    }
    return piece;
}

QList<QRectF> RotatingRim::targets() const {
    QList<QRectF> rects;
    for (const Piece& piece : pieces_)
        rects.append(
            QRectF(QPointF(piece.device.topLeft()) / ratio_, QSizeF(piece.device.size()) / ratio_));
    return rects;
}

QRgb RotatingRim::colourAt(float place, uchar coverage) const {
    const QRgb colour = table_[int(place * kTableSize) & (kTableSize - 1)];
    return qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), coverage));
}

QList<QImage> RotatingRim::pictures(qreal turn) const {
    const float shift = float(turn - std::floor(turn));
    QList<QImage> images;
    for (const Piece& piece : pieces_) {
        QImage image(piece.device.size().expandedTo(QSize(1, 1)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(ratio_);
        auto* bits = reinterpret_cast<QRgb*>(image.bits());
        for (const Pixel& pixel : piece.pixels) {
            const float place = pixel.place + shift;
            bits[pixel.offset] = colourAt(place - std::floor(place), pixel.coverage);
        }
        images.append(image);
    }
    return images;
}

} // namespace zorvik
