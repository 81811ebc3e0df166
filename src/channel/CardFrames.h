#pragma once

#include <QList>
#include <QRectF>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// Where a panel's cards are, so that the host draws its backdrop behind them:
// "clipboardUpdateCardFrames" and "translateUpdateCardFrames" (keys in CardFrameKeys.h).
// Rectangles are in the panel's content, origin at the top left.
struct CardFrames {
    // The cards' corners, as the screens draw them and the host rounds its backdrop.
    static constexpr double kClipboardCornerRadius = 14.0;
    static constexpr double kTranslateCornerRadius = 16.0;

    // None where an element is no rectangle; it is sent as null.
    QList<std::optional<QRectF>> rects;
    double cornerRadius = 0;

    QVariantMap toMap() const;
    // Lenient: a missing list is empty, an element without four numbers none, and a missing or
    // mistyped radius the panel's default.
    static CardFrames fromMap(const QVariant& arguments, double defaultCornerRadius);

    bool operator==(const CardFrames&) const = default;
};

} // namespace zorvik
