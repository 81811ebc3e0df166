#include "app/core/markdown/MathImageProvider.h"

#include <QPainter>
#include <QSvgRenderer>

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
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(formula->svg);
    QPainter painter(&image);
    renderer.render(&painter);
    if (size)
        *size = target;
    return image;
}

} // namespace zorvik
