#include "app/core/markdown/MathImageProvider.h"

#include <QBuffer>
#include <QImageReader>

namespace zorvik {

MathImageProvider::MathImageProvider(std::shared_ptr<FormulaCache> cache)
    : QQuickImageProvider(QQuickImageProvider::Image), cache_(std::move(cache)) {}

QImage MathImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const std::optional<RenderedFormula> formula = cache_->find(id);
    if (!formula)
        return {};
    // Twice the shown size unless asked otherwise, so that formulas stay sharp when scaled.
    const QSize natural = (formula->size * 2).toSize();
    const QSize target =
        requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : natural;
    // Through Qt's SVG image plugin, which brings Qt Svg when the first formula is drawn rather
    // than at exec. It draws on a transparent picture of the size asked for.
    QByteArray svg = formula->svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (size)
        *size = target;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace zorvik
