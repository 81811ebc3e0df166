#include "app/core/markdown/MathRenderer.h"

#include "app/core/markdown/MathJax.h"

#include <QRegularExpression>

namespace zorvik {

MathRenderer::MathRenderer(QString bundlePath, double fontPixels, QColor colour)
    : fontPixels_(fontPixels), colour_(std::move(colour)),
      mathJax_(std::make_unique<MathJax>(std::move(bundlePath))) {}

MathRenderer::~MathRenderer() {
    // The running formula ends; the engine goes on the thread it was made on.
    worker_.stop([this] { mathJax_.reset(); });
}

void MathRenderer::request(const QString& tex, bool display) {
    const QString id = FormulaCache::idOf(tex, display);
    if (requested_.contains(id))
        return;
    requested_.insert(id);
    emit renderRequested(id, tex, display);
    worker_.post([this, id, tex, display] {
        const QString svg = mathJax_->render(tex, display);
        worker_.deliver([this, id, svg, load = mathJax_->takeLoad()] {
            if (load)
                emit loadFinished(load->ok, load->milliseconds);
            onRendered(id, svg);
        });
    });
}

std::optional<RenderedFormula> MathRenderer::find(const QString& tex, bool display) const {
    return cache_->find(FormulaCache::idOf(tex, display));
}

void MathRenderer::onRendered(const QString& id, const QString& svg) {
    if (svg.isEmpty())
        return;
    QString coloured = svg;
    coloured.replace(QStringLiteral("currentColor"), colour_.name());
    const QByteArray bytes = coloured.toUtf8();
    const QSizeF size = sizeOf(bytes, fontPixels_);
    if (size.isEmpty())
        return;
    cache_->insert(
        id, RenderedFormula{QStringLiteral("image://") + kProviderName + u'/' + id, size, bytes});
    emit formulaReady();
}

QSizeF MathRenderer::sizeOf(const QByteArray& svg, double fontPixels) {
    static const QRegularExpression viewBox(QStringLiteral(
        "viewBox=\"\\s*(-?[\\d.]+)[\\s,]+(-?[\\d.]+)[\\s,]+([\\d.]+)[\\s,]+([\\d.]+)"));
    const QRegularExpressionMatch match = viewBox.match(QString::fromUtf8(svg.left(2000)));
    if (!match.hasMatch())
        return {};
    return {match.captured(3).toDouble() / 1000.0 * fontPixels,
            match.captured(4).toDouble() / 1000.0 * fontPixels};
}

} // namespace zorvik
