#include "app/features/translate_shortcut/presentation/AiAuraRim.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>
#include <numbers>
#include <system_error>

namespace zorvik {

namespace {

constexpr qreal kLowest = 0.22;
constexpr qreal kHighest = 0.40;
const QColor kBlue(0x4F, 0x9C, 0xFF);
const QColor kViolet(0x9B, 0x5C, 0xFF);
const QColor kCyan(0x4F, 0xE0, 0xFF);

QPainterPath rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A blurred fill of the rounded rectangle as seen outside it: rings whose
// opacity follows a Gaussian of the distance from the edge.
void paintGlow(QPainter& painter, const QRectF& rect, qreal radius, QColor colour, qreal opacity,
               qreal sigma, qreal reach) {
    const int rings = int(reach / 2);
    for (int ring = rings; ring >= 0; --ring) {
        const qreal distance = ring * 2.0;
        const qreal weight = std::exp(-(distance * distance) / (2 * sigma * sigma));
        colour.setAlphaF(float(std::clamp(opacity * weight * 0.5, 0.0, 1.0)));
        painter.setPen(QPen(colour, 2.5));
        painter.drawPath(
            rounded(rect.adjusted(-distance, -distance, distance, distance), radius + distance));
    }
}

QRectF scaled(const QRectF& rect, qreal ratio) {
    return QRectF(rect.topLeft() * ratio, rect.size() * ratio);
}

} // namespace

// The two pictures and their pieces. The textures live as long as the pieces
// that show them.
class AiAuraRim::Node : public QSGNode {
public:
    Node() {
        appendChildNode(glow);
        appendChildNode(rim);
    }

    QSGNode* glow = new QSGNode;
    QSGNode* rim = new QSGNode;
    std::unique_ptr<QSGTexture> glowTexture;
    int glowLevel = -1;
    std::vector<std::unique_ptr<QSGTexture>> rimTextures;
    QSizeF size;
    int rimStep = -1;
};

// The sweep's colours all the way round, back to where it starts.
AiAuraRim::AiAuraRim(QQuickItem* parent)
    : QQuickItem(parent), rim_({kBlue.rgb(), kViolet.rgb(), kCyan.rgb(), kBlue.rgb()}) {
    setFlag(ItemHasContents);
}

qreal AiAuraRim::intensityAt(qreal progress) {
    return 0.31 + 0.09 * std::sin(progress * 2 * std::numbers::pi);
}

int AiAuraRim::rimStep() const {
    return int(std::floor(progress_ * kRimSteps)) % kRimSteps;
}

// Taken at the rim's step, so that the glow changes only on the rim's frames.
int AiAuraRim::glowLevel() const {
    const qreal stepped = qreal(rimStep()) / kRimSteps;
    const qreal level = (intensityAt(stepped) - kLowest) / (kHighest - kLowest) * kGlowLevels;
    return std::clamp(int(std::lround(level)), 0, kGlowLevels);
}

void AiAuraRim::setProgress(qreal progress) {
    if (qFuzzyCompare(progress_, progress))
        return;
    const int step = rimStep();
    progress_ = progress;
    emit progressChanged();
    if (rimStep() != step)
        update();
}

void AiAuraRim::step() {
    setProgress(qreal((rimStep() + 1) % kRimSteps) / kRimSteps);
}

void AiAuraRim::setCornerRadius(qreal radius) {
    if (qFuzzyCompare(cornerRadius_, radius))
        return;
    cornerRadius_ = radius;
    emit cornerRadiusChanged();
    update();
}

void AiAuraRim::setRimWidth(qreal width) {
    if (qFuzzyCompare(rimWidth_, width))
        return;
    rimWidth_ = width;
    emit rimWidthChanged();
    update();
}

void AiAuraRim::setGlowMargin(qreal margin) {
    if (qFuzzyCompare(glowMargin_, margin))
        return;
    glowMargin_ = margin;
    emit glowMarginChanged();
    update();
}

void AiAuraRim::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QRectF AiAuraRim::rimRect() const {
    return QRectF(0, 0, width(), height())
        .adjusted(glowMargin_, glowMargin_, -glowMargin_, -glowMargin_);
}

qreal AiAuraRim::cornerSpan() const {
    return glowShape(1).cornerSpan();
}

AiAuraRim::GlowShape AiAuraRim::glowShape(qreal ratio) const {
    return {glowMargin_, cornerRadius_, rimWidth_, ratio};
}

// The glow of a card just big enough for its corners, drawn at the highest
// intensity: outside the corners the glow does not change along an edge, so the
// pieces stretch its middle.
QImage AiAuraRim::drawGlow(const GlowShape& shape) {
    const qreal margin = shape.glowMargin;
    const qreal span = shape.cornerSpan();
    const QSizeF size(2 * span + 1, 2 * span + 1);
    QImage image((size * shape.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(shape.ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(margin, margin, -margin, -margin);
    const qreal radius = shape.cornerRadius + shape.rimWidth;
    // Only outside the card: the glows never cover it.
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(QRectF(QPointF(0, 0), size));
    outside.addPath(rounded(r, radius));
    painter.setClipPath(outside);
    paintGlow(painter, r.adjusted(-1, -1, 1, 1), radius + 1, kBlue, 0.7 * kHighest, 20, margin);
    paintGlow(painter, r.adjusted(-3, -3, 3, 3), radius + 3, kViolet, kHighest, 30, margin);
    return image;
}

void AiAuraRim::prepare() {
    if (!window())
        return;
    const GlowShape shape = glowShape(window()->effectiveDevicePixelRatio());
    if (drawnShape_ == shape || (prepared_ && prepared_->shape == shape))
        return;
    try {
        prepared_ = PreparedGlow{
            shape, std::async(std::launch::async, [shape] { return drawGlow(shape); })};
    } catch (const std::system_error&) {
        // No thread to be had: the first frame draws the glow itself.
    }
}

QImage AiAuraRim::takeGlow(const GlowShape& shape) {
    std::optional<PreparedGlow> prepared = std::exchange(prepared_, std::nullopt);
    if (prepared && prepared->shape == shape)
        return prepared->picture.get();
    return drawGlow(shape);
}

QImage AiAuraRim::fadedGlow(int level) const {
    const qreal intensity = kLowest + (kHighest - kLowest) * level / kGlowLevels;
    QImage faded(glow_.size(), QImage::Format_ARGB32_Premultiplied);
    faded.setDevicePixelRatio(glow_.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(intensity / kHighest);
    painter.drawImage(0, 0, glow_);
    return faded;
}

void AiAuraRim::reshapeRim(qreal ratio) {
    RotatingRim::Shape shape;
    shape.rect = rimRect().adjusted(1, 1, -1, -1);
    shape.radius = cornerRadius_ + rimWidth_ - 1;
    shape.width = rimWidth_;
    shape.ratio = ratio;
    shape.pieces = rimPieces();
    rim_.reshape(shape);
}

// Where the glows have pixels: four corner squares and the four bands between
// them, each shown from the same place of the small glow picture (target,
// source).
QList<std::pair<QRectF, QRectF>> AiAuraRim::glowPieces() const {
    const qreal s = cornerSpan();
    const qreal m = glowMargin_;
    const qreal w = width();
    const qreal h = height();
    const qreal far = s + 1; // where the far corners start in the small picture
    return {
        {{0, 0, s, s}, {0, 0, s, s}},         {{w - s, 0, s, s}, {far, 0, s, s}},
        {{0, h - s, s, s}, {0, far, s, s}},   {{w - s, h - s, s, s}, {far, far, s, s}},
        {{s, 0, w - 2 * s, m}, {s, 0, 1, m}}, {{s, h - m, w - 2 * s, m}, {s, far + s - m, 1, m}},
        {{0, s, m, h - 2 * s}, {0, s, m, 1}}, {{w - m, s, m, h - 2 * s}, {far + s - m, s, m, 1}},
    };
}

// Where the rim has pixels: the card's corners and thin strips along its edges.
QList<QRectF> AiAuraRim::rimPieces() const {
    const qreal s = cornerSpan();
    const qreal m = glowMargin_;
    const qreal w = width();
    const qreal h = height();
    const qreal strip = rimWidth_ + 1;
    return {
        {m, m, s - m, s - m},     {w - s, m, s - m, s - m},
        {m, h - s, s - m, s - m}, {w - s, h - s, s - m, s - m},
        {s, m, w - 2 * s, strip}, {s, h - m - strip, w - 2 * s, strip},
        {m, s, strip, h - 2 * s}, {w - m - strip, s, strip, h - 2 * s},
    };
}

// The pieces are made once with the node and only changed afterwards: the software scene
// graph places a node added under one already shown as if its item stood at the window's corner.
QSGNode* AiAuraRim::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<Node*>(old);
    if (width() <= 2 * cornerSpan() || height() <= 2 * cornerSpan() || !window()) {
        delete node;
        return nullptr;
    }
    const bool fresh = !node;
    if (fresh)
        node = new Node;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const auto show = [&](QSGNode* parent, QSGNode*& at, QSGTexture* texture, const QRectF& target,
                          const QRectF& source) {
        auto* image = static_cast<QSGImageNode*>(at);
        if (!image) {
            image = window()->createImageNode();
            image->setFiltering(QSGTexture::Nearest);
            parent->appendChildNode(image);
        }
        image->setTexture(texture);
        image->setRect(target);
        image->setSourceRect(scaled(source, ratio));
        at = image->nextSibling();
    };

    const GlowShape shape = glowShape(ratio);
    if (drawnShape_ != shape) {
        glow_ = takeGlow(shape);
        drawnShape_ = shape;
        node->glowLevel = -1;
        node->size = QSizeF();
    }
    const int step = rimStep();
    const bool resized = node->size != size();
    const int level = glowLevel();
    if (resized || level != node->glowLevel) {
        std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(fadedGlow(level)));
        QSGNode* at = node->glow->firstChild();
        for (const auto& [target, source] : glowPieces())
            show(node->glow, at, texture.get(), target, source);
        node->glowTexture = std::move(texture);
        node->glowLevel = level;
    }
    if (resized) {
        reshapeRim(ratio);
        node->size = size();
    }
    if (resized || step != node->rimStep) {
        const QList<QRectF> targets = rim_.targets();
        const QList<QImage> pictures = rim_.pictures(qreal(step) / kRimSteps);
        // The pieces change over before the old pictures go.
        std::vector<std::unique_ptr<QSGTexture>> textures;
        QSGNode* at = node->rim->firstChild();
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            textures.emplace_back(window()->createTextureFromImage(pictures[i]));
            show(node->rim, at, textures.back().get(), targets[i],
                 QRectF(QPointF(0, 0), targets[i].size()));
        }
        node->rimTextures = std::move(textures);
        node->rimStep = step;
        ++paintCount_;
    }
    return node;
}

} // namespace zorvik
